#pragma once

#include "Prompts/PromptRequest.h"
#include "Prompts/PromptResult.h"

#include <QString>
#include <QStringList>

class KelvoStore;

// Builds a complete prompt from a request and the project memory, offline: no network,
// no AI. Everything written into the prompt is English; only the memory kinds listed in
// `contextUsed` are display titles of the interface language. Stateless.
class LocalPromptEngine
{
public:
    LocalPromptEngine() = delete;

    // Without a store (the memory could not be opened) the result uses no memory. Throws
    // only what the store throws; no partial result.
    static PromptResult generate(const PromptRequest &request, const KelvoStore *store);

    // The search words of a text: fully lower-cased runs of user-perceived characters
    // that start with a letter or a number, longer than 2, no stopwords, each once, in
    // order of first appearance.
    static QStringList keywords(const QString &text);
};

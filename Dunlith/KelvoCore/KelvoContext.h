#pragma once

#include "KelvoCore/KelvoNode.h"
#include "KelvoCore/KelvoProject.h"

#include <QString>

#include <optional>

class KelvoStore;

// A project's memory as one Markdown document for an AI client, within a budget of
// estimated tokens. Within each kind, memories matching the focus come first, then the
// more reliable, then the most recently updated. Reads only; keeps no state.
class KelvoContext
{
public:
    KelvoContext() = delete;

    struct Result
    {
        QString markdown {};
        // estimateTokens(markdown)
        qint64 estimatedTokens = 0;
        // Memories rendered into the document.
        qint64 includedNodes = 0;
        // Memories left out because they did not fit the budget.
        qint64 omittedNodes = 0;
        bool operator==(const Result &) const = default;
    };

    // Without a budget the store's context budget is used; a given one is used as it is.
    // Throws the store's errors; no partial result.
    static Result build(const KelvoStore &store, const KelvoProject &project,
                        const std::optional<QString> &focus = std::nullopt,
                        const std::optional<qint64> &maxTokens = std::nullopt);

    // What build() without a focus gives as estimatedTokens, from the project's unarchived
    // memories as the caller has read them (nodes() of the project alone, newest first),
    // without writing the document. Throws the store's errors.
    static qint64 estimatedTokens(const KelvoStore &store, const KelvoProject &project,
                                  const QList<KelvoNode> &nodes, qint64 maxTokens);

    // One memory as a Markdown list item: title, tags, short id, indented body.
    static QString render(const KelvoNode &node);

    // A quarter of the text's length in user-perceived characters, rounded up.
    static qint64 estimateTokens(const QString &text);
};

#pragma once

#include "Prompts/ClaudeModel.h"
#include "Prompts/PromptFields.h"
#include "Prompts/PromptRequest.h"
#include "Prompts/PromptResult.h"

#include <QDateTime>
#include <QFuture>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkAccessManager;

// Refines the local draft of a prompt with one call of the Anthropic Messages API. Also
// owns what both AI prompt engines share: the system prompt, the user message and the
// merge of the answer into the draft. Make one per generation, on the thread it is used
// on (the main thread). The key is sent only in its header: never logged, never shown.
class AnthropicPromptEngine : public QObject
{
    Q_OBJECT

public:
    using Model = ClaudeModel;
    using Fields = PromptFields;
    using Clock = std::function<QDateTime()>;

    static constexpr std::chrono::milliseconds timeLimit = std::chrono::seconds(300);
    static constexpr int answerBudget = 16000;
    static QUrl defaultBaseAddress();

    // The request goes to `baseAddress` followed by /v1/messages.
    AnthropicPromptEngine(QString apiKey, Model model, QUrl baseAddress = defaultBaseAddress(), Clock clock = {},
                          QObject *parent = nullptr);

    // The refined result. Fails with AnthropicEngineError, or with KelvoError carrying the
    // transport's reason when no answer arrived. An empty key fails at once, sending
    // nothing.
    QFuture<PromptResult> generate(const PromptRequest &request, const PromptResult &draft);

    QUrl endpoint() const;
    QNetworkRequest makeRequest() const;
    QByteArray body(const PromptRequest &request, const PromptResult &draft) const;

    // The system prompt of both AI prompt engines.
    static QString system();
    // English whatever the interface language: the model reads it.
    static QString userMessage(const PromptRequest &request, const PromptResult &draft, const QDateTime &now);
    // The draft with the six answer fields, the engine label and the new prompt's estimate.
    static PromptResult apply(const Fields &fields, const PromptResult &draft, const QString &engine);

private:
    PromptResult readAnswer(int status, const QByteArray &answer, const PromptResult &draft) const;

    QString m_apiKey;
    Model m_model;
    QUrl m_baseAddress;
    Clock m_clock;
    QNetworkAccessManager *m_network;
};

/*
 * Turns a request and a locally made draft into a finished prompt with one call to the Anthropic
 * Messages API. generate() posts the JSON from body() with the headers from makeRequest() and
 * returns a future. When the reply ends, readAnswer() checks it and decodes its fields, and
 * apply() lays them over the draft. Failures along this path, from a missing key to an unreadable
 * answer, arrive as exceptions in the future rather than being thrown at the caller.
 */
#include "Prompts/AnthropicPromptEngine.h"

#include "KelvoCore/KelvoContext.h"
#include "Prompts/AnthropicEngineError.h"
#include "Prompts/HttpReasonPhrase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>

#include <memory>

namespace {

const QString messagesPath = QStringLiteral("/v1/messages");

// The answer may name another model than the one requested, so the label follows the answer. An id
// that is not in the enum is shown as it stands, and the requested model's title serves only when
// no id came back.
QString modelLabel(const QJsonValue &answered, ClaudeModel requested)
{
    if (!answered.isString())
        return title(requested);
    const QString id = answered.toString();
    const auto known = fromRaw<ClaudeModel>(id);
    return known ? title(*known) : id;
}

// Joins the text blocks without a separator, so JSON split over two blocks, such as {"a": and 1},
// becomes whole again. Blocks of other types are skipped. Missing content gives an empty text,
// which is left to Fields::decode() to judge.
QString answerText(const QJsonObject &answer)
{
    QString text;
    const QJsonArray blocks = answer.value(QLatin1String("content")).toArray();
    for (const QJsonValue &block : blocks) {
        const QJsonObject object = block.toObject();
        const QJsonValue part = object.value(QLatin1String("text"));
        if (object.value(QLatin1String("type")) == QJsonValue(QStringLiteral("text")) && part.isString())
            text += part.toString();
    }
    return text;
}

} // namespace

QUrl AnthropicPromptEngine::defaultBaseAddress()
{
    return QUrl(QStringLiteral("https://api.anthropic.com"));
}

// An empty clock is replaced by the system's UTC time, so m_clock can be called without a check. A
// caller that passes its own clock fixes the date written into the message.
AnthropicPromptEngine::AnthropicPromptEngine(QString apiKey, Model model, QUrl baseAddress, Clock clock,
                                             QObject *parent)
    : QObject(parent)
    , m_apiKey(std::move(apiKey))
    , m_model(model)
    , m_baseAddress(std::move(baseAddress))
    , m_clock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTimeUtc))
    , m_network(new QNetworkAccessManager(this))
{
}

QUrl AnthropicPromptEngine::endpoint() const
{
    QUrl url = m_baseAddress;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + messagesPath);
    return url;
}

QNetworkRequest AnthropicPromptEngine::makeRequest() const
{
    QNetworkRequest request(endpoint());
    request.setTransferTimeout(int(timeLimit.count()));
    request.setRawHeader("content-type", "application/json");
    request.setRawHeader("x-api-key", m_apiKey.toUtf8());
    request.setRawHeader("anthropic-version", "2026-10-21");
    // This header and the "fallbacks" field in body() depend on the same condition, so change both
    // together.
    if (m_model != Model::haiku)
        request.setRawHeader("anthropic-beta", "server-side-fallback-2026-07-01");
    return request;
}

// The fixed instructions go in "system" and all that varies with the request in the single user
// message. The schema sent here and the decoding in readAnswer() both come from Fields, which
// keeps the two sides in step.
QByteArray AnthropicPromptEngine::body(const PromptRequest &request, const PromptResult &draft) const
{
    QJsonObject body {
        {QStringLiteral("model"), toRaw(m_model)},
        {QStringLiteral("max_tokens"), answerBudget},
        {QStringLiteral("system"), system()},
        {QStringLiteral("output_config"),
         QJsonObject {{QStringLiteral("effort"), QStringLiteral("medium")},
                      {QStringLiteral("format"),
                       QJsonObject {{QStringLiteral("type"), QStringLiteral("json_schema")},
                                    {QStringLiteral("schema"), Fields::schema()}}}}},
        {QStringLiteral("messages"),
         QJsonArray {QJsonObject {{QStringLiteral("role"), QStringLiteral("user")},
                                  {QStringLiteral("content"), userMessage(request, draft, m_clock())}}}},
    };
    if (m_model != Model::haiku)
        body.insert(QStringLiteral("fallbacks"), QStringLiteral("default"));
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// The promise is shared because QPromise can only be moved, while the slot's lambda has to be
// copyable. The draft is captured by value, as the caller's may be gone when the reply ends. If
// the engine is destroyed first, the connection goes with it and the future ends canceled, without
// a result.
QFuture<PromptResult> AnthropicPromptEngine::generate(const PromptRequest &request, const PromptResult &draft)
{
    if (m_apiKey.isEmpty())
        return QtFuture::makeExceptionalFuture<PromptResult>(AnthropicEngineError::missingKey());

    QNetworkReply *reply = m_network->post(makeRequest(), body(request, draft));
    auto promise = std::make_shared<QPromise<PromptResult>>();
    promise->start();
    connect(reply, &QNetworkReply::finished, this, [this, reply, promise, draft] {
        reply->deleteLater();
        const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Without an HTTP answer the attribute is invalid and the status becomes 0, which the test
        // below relies on to tell a transport failure from an API error.
        const int status = code.isValid() ? code.toInt() : 0;
        try {
            // Qt reports answers of 4xx and 5xx as errors too: only a missing answer is
            // a failure of the transport.
            if (status == 0 && reply->error() != QNetworkReply::NoError)
                throw KelvoError(reply->errorString());
            promise->addResult(readAnswer(status, reply->readAll(), draft));
        } catch (const KelvoError &error) {
            // setException() clones the error through its virtual clone(), so an
            // AnthropicEngineError keeps its kind and status although it is caught as a
            // KelvoError.
            promise->setException(error);
        }
        // Both paths come through here, since neither adding a result nor setting an exception
        // finishes the future.
        promise->finish();
    });
    return promise->future();
}

// Checks from the outside in: status, JSON, stop reason, then fields, so the error names the
// earliest cause. Parsing comes before the status test because error answers carry their message
// in JSON too.
PromptResult AnthropicPromptEngine::readAnswer(int status, const QByteArray &answer, const PromptResult &draft) const
{
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    const std::optional<QJsonObject> parsed =
        document.isObject() ? std::optional(document.object()) : std::nullopt;
    if (status != 200) {
        // A body without a JSON "error.message", such as an HTML page from a gateway, leaves this
        // undefined, and the standard phrase for the status is used instead.
        const QJsonValue message = parsed ? parsed->value(QLatin1String("error")).toObject().value(QLatin1String("message"))
                                          : QJsonValue();
        throw AnthropicEngineError::http(status, message.isString() ? message.toString() : httpReasonPhrase(status));
    }
    if (!parsed)
        throw AnthropicEngineError::unreadable(QStringLiteral("not JSON"));
    // Tested before the fields are decoded: an answer cut off at the token limit is usually broken
    // JSON and would otherwise be reported as unreadable, hiding the real cause.
    const QJsonValue stopReason = parsed->value(QLatin1String("stop_reason"));
    if (stopReason == QJsonValue(QStringLiteral("refusal")))
        throw AnthropicEngineError::refused();
    if (stopReason == QJsonValue(QStringLiteral("max_tokens")))
        throw AnthropicEngineError::truncated();

    QString problem;
    const std::optional<Fields> fields = Fields::decode(answerText(*parsed).toUtf8(), &problem);
    if (!fields)
        throw AnthropicEngineError::unreadable(problem);
    return apply(*fields, draft, modelLabel(parsed->value(QLatin1String("model")), m_model));
}

// The tags keep the user's words apart from the draft. The date is the UTC one, so at 20:00 on 1
// May in a UTC-5 zone the message says 2 May.
QString AnthropicPromptEngine::userMessage(const PromptRequest &request, const PromptResult &draft,
                                           const QDateTime &now)
{
    return QStringLiteral("Target AI: ") + title(request.target) + QStringLiteral("\nMode: ")
           + englishTitle(request.mode) + QStringLiteral(" \u2014 ") + englishSummary(request.mode)
           + QStringLiteral("\nToday: ") + now.toUTC().date().toString(Qt::ISODate)
           + QStringLiteral("\n\n<request>\n") + request.text + QStringLiteral("\n</request>\n\n<draft>\n")
           + draft.prompt + QStringLiteral("\n</draft>");
}

// Starts from the draft so that whatever the model does not return is carried over. Of the token
// counts only the optimized one is computed again, because only the final prompt has changed.
PromptResult AnthropicPromptEngine::apply(const Fields &fields, const PromptResult &draft, const QString &engine)
{
    PromptResult result = draft;
    result.objective = fields.objective;
    result.constraints = fields.constraints;
    result.steps = fields.steps;
    result.validation = fields.validation;
    result.questions = fields.questions;
    result.prompt = fields.prompt;
    result.engine = engine;
    result.tokens.optimized = KelvoContext::estimateTokens(fields.prompt);
    return result;
}

// Refers to "prompt" and "questions" by name, so these must match the fields of the schema sent
// along with it. The text is the same for every call; the project facts it speaks of reach the
// model through the draft in userMessage().
QString AnthropicPromptEngine::system()
{
    return QStringLiteral(
        "You are an expert prompt engineer for software projects. You receive a developer's raw "
        "request, often short, vague or full of typos, and a draft prompt that Kelvo AI built "
        "from the project's stored memory (project summary, relevant memory, work in progress, "
        "decisions, known issues, files). Turn them into the prompt that gets the best result "
        "from the target AI.\n\n"
        "The objective is the heart of the prompt: never copy the request as is. Rewrite it into "
        "a precise, complete objective: fix spelling, state what is implicit, name the real "
        "files, modules and features from the memory, and resolve vague references with the "
        "memory (for \"what I had started\", name the matching work in progress). When the request "
        "asks several things, split them into numbered sub-goals, in the order they should be "
        "done. Turn dates and amounts into exact values when the request gives them.\n\n"
        "Steps and validation must be specific to this request and this project, not generic "
        "advice: which code to read first, what to change, what to check, and how to prove each "
        "sub-goal is done.\n\n"
        "Rules: keep every project fact from the draft and invent none (no file, function, "
        "library or behaviour that is not in the request or the draft); keep the (inferred) and "
        "(needs review) markers; keep the file list as given; put in \"questions\" only what "
        "neither the request nor the memory answers, and say there which assumption to make if "
        "nobody answers. Write in the same language as the request.\n\n"
        "\"prompt\" is the complete final prompt in Markdown, ready to paste: the rewritten "
        "objective with its sub-goals first, then the useful context, constraints, steps, the "
        "\"done when\" checks and the open questions. Return the fields of the JSON schema only.");
}

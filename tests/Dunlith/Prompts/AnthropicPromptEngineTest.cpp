// The Anthropic engine against a loopback server standing in for the Messages API.
#include "Prompts/AnthropicEngineError.h"
#include "Prompts/AnthropicPromptEngine.h"
#include "LoopbackHttpServer/LoopbackHttpServer.h"
#include "Common/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

constexpr int waitMs = 20000;
const QString key = "sk-ant-api03-test-key-4f9c";

QDateTime fixedNow()
{
    // Late evening in New York is already the next day in UTC.
    return QDateTime::fromString("2026-03-04T23:30:00-05:00", Qt::ISODate);
}

PromptRequest sampleRequest()
{
    return {.text = "fix teh login  crash\n", .mode = PromptMode::bugFix, .target = PromptTarget::claudeDesktop,
            .projectId = std::nullopt, .mcpAvailable = false};
}

PromptResult draft()
{
    return {.objective = "fix teh login crash",
            .contextUsed = {{"Auth", "Module", Reliability::Verified}},
            .files = {"src/login.cpp"},
            .constraints = {"c"},
            .steps = {"s"},
            .validation = {"v"},
            .questions = {"q"},
            .prompt = "## Goal\nfix teh login crash",
            .engine = "Local",
            .tokens = {3, 5, 7, 11, 2}};
}

QByteArray fieldsJson(const QString &prompt = "Refined")
{
    return QJsonDocument(QJsonObject {{"objective", "Fix the login crash"},
                                      {"constraints", QJsonArray {"Keep the API"}},
                                      {"steps", QJsonArray {"Reproduce", "Fix"}},
                                      {"validation", QJsonArray {"Test passes"}},
                                      {"questions", QJsonArray {}},
                                      {"prompt", prompt}})
        .toJson(QJsonDocument::Compact);
}

// A 200 answer whose text blocks hold `text`, split in two with a tool block between.
QByteArray answer(const QByteArray &text, const QJsonValue &model = "claude-sonnet-5-5",
                  const QString &stopReason = "end_turn")
{
    const qsizetype half = text.size() / 2;
    QJsonObject body {{"content", QJsonArray {QJsonObject {{"type", "text"}, {"text", QString(text.left(half))}},
                                              QJsonObject {{"type", "tool_use"}, {"text", "ignored"}},
                                              QJsonObject {{"type", "text"}, {"text", QString(text.mid(half))}}}},
                      {"stop_reason", stopReason}};
    if (!model.isUndefined())
        body.insert("model", model);
    return QJsonDocument(body).toJson();
}

struct Outcome
{
    std::optional<PromptResult> result;
    QString error;
};

Outcome run(AnthropicPromptEngine &engine, const PromptRequest &request = sampleRequest())
{
    QFuture<PromptResult> future = engine.generate(request, draft());
    EXPECT_TRUE(QTest::qWaitFor([&future] { return future.isFinished(); }, waitMs));
    try {
        return {future.result(), {}};
    } catch (const KelvoError &error) {
        return {std::nullopt, error.description()};
    }
}

class AnthropicEngineTest : public ::testing::Test
{
protected:
    AnthropicPromptEngine engine(ClaudeModel model = ClaudeModel::sonnet, const QString &apiKey = key)
    {
        return {apiKey, model, server.address(), fixedNow};
    }

    LoopbackHttpServer server;
};

} // namespace

TEST(AnthropicPromptEngine, TheSystemPromptAndTheUserMessage)
{
    const QString system = AnthropicPromptEngine::system();
    EXPECT_EQ(system.size(), 1706);
    EXPECT_EQ(system.count("\n\n"), 4);
    EXPECT_TRUE(system.startsWith("You are an expert prompt engineer"));
    EXPECT_TRUE(system.endsWith("Return the fields of the JSON schema only."));

    const QString expected = "Target AI: Claude Desktop\n"
                             "Mode: Bug Fix \u2014 Reproduce, find the root cause, fix it once, prove it with a test.\n"
                             "Today: 2026-03-05\n\n"
                             "<request>\nfix teh login  crash\n\n</request>\n\n"
                             "<draft>\n## Goal\nfix teh login crash\n</draft>";
    EXPECT_EQ(AnthropicPromptEngine::userMessage(sampleRequest(), draft(), fixedNow()), expected);

    // Installed French texts change what the user reads, never what Claude reads.
    QTranslator french;
    ASSERT_TRUE(french.load(":/i18n/kelvo_prompts_fr.qm"));
    QCoreApplication::installTranslator(&french);
    EXPECT_NE(title(PromptMode::bugFix), "Bug Fix");
    EXPECT_EQ(AnthropicPromptEngine::userMessage(sampleRequest(), draft(), fixedNow()), expected);
    QCoreApplication::removeTranslator(&french);
}

TEST_F(AnthropicEngineTest, HeadersAndBodyPerModel)
{
    for (const ClaudeModel model : {ClaudeModel::opus, ClaudeModel::sonnet, ClaudeModel::haiku}) {
        server.answers.append(LoopbackHttpServer::http(200, answer(fieldsJson())));
        auto sender = engine(model);
        ASSERT_TRUE(run(sender).result);
        const QByteArray head = server.requests.last().toLower();
        EXPECT_TRUE(head.startsWith("post /v1/messages http/1.1"));
        EXPECT_TRUE(head.contains("\r\ncontent-type: application/json"));
        EXPECT_TRUE(head.contains("\r\nx-api-key: " + key.toLower().toUtf8()));
        EXPECT_TRUE(head.contains("\r\nanthropic-version: 2026-10-21"));
        const bool fallback = model != ClaudeModel::haiku;
        EXPECT_EQ(head.contains("\r\nanthropic-beta: server-side-fallback-2026-07-01"), fallback);

        const QJsonObject body = QJsonDocument::fromJson(server.bodies.last()).object();
        EXPECT_EQ(body["model"], toRaw(model));
        EXPECT_EQ(body["max_tokens"], 16000);
        EXPECT_EQ(body["system"], AnthropicPromptEngine::system());
        EXPECT_EQ(body["output_config"]["effort"], "medium");
        EXPECT_EQ(body["output_config"]["format"]["type"], "json_schema");
        EXPECT_EQ(body["output_config"]["format"]["schema"], PromptFields::schema());
        EXPECT_EQ(body["messages"].toArray().size(), 1);
        EXPECT_EQ(body["messages"][0]["role"], "user");
        EXPECT_EQ(body["messages"][0]["content"],
                  AnthropicPromptEngine::userMessage(sampleRequest(), draft(), fixedNow()));
        EXPECT_EQ(body.contains("fallbacks"), fallback);
        if (fallback) {
            EXPECT_EQ(body["fallbacks"], "default");
        }
        EXPECT_EQ(server.bodies.last(), QJsonDocument(body).toJson(QJsonDocument::Compact)) << "compact JSON";
    }
}

TEST_F(AnthropicEngineTest, AnswersBecomeResultsOrTheirDescriptions)
{
    const struct
    {
        const char *why;
        QByteArray reply;
        QString outcome;
    } cases[] = {
        {"rejected key", LoopbackHttpServer::http(401, R"({"error":{"message":"invalid x-api-key"}})"),
         "The Anthropic API rejected the key. Check it in console.anthropic.com."},
        {"rate limit", LoopbackHttpServer::http(429, "busy"),
         "Rate limited by the Anthropic API. Wait a moment and try again."},
        {"error message", LoopbackHttpServer::http(404, R"({"error":{"type":"x","message":"model not found"}})"),
         "Anthropic API error 404: model not found"},
        {"bare 529", LoopbackHttpServer::http(529, ""), "The Anthropic API is unavailable (529). server error"},
        {"200 not JSON", LoopbackHttpServer::http(200, "<html>"), "The answer could not be read: not JSON"},
        {"refusal beats text", LoopbackHttpServer::http(200, answer(fieldsJson(), "claude-sonnet-5-5", "refusal")),
         "Claude declined this request."},
        {"max tokens", LoopbackHttpServer::http(200, answer(fieldsJson(), "claude-sonnet-5-5", "max_tokens")),
         "The answer was cut off before it was complete. Try again."},
        {"no text block", LoopbackHttpServer::http(200, R"({"content":[{"type":"tool_use"}]})"),
         "The answer could not be read: The answer is empty."},
        {"no questions",
         LoopbackHttpServer::http(200, answer(R"({"objective":"o","constraints":[],"steps":[],"validation":[],"prompt":"p"})")),
         "The answer could not be read: \u201cquestions\u201d is missing or has the wrong type."},
        {"split blocks, known model", LoopbackHttpServer::http(200, answer(fieldsJson())), "Claude Sonnet 5.5"},
        {"dated model", LoopbackHttpServer::http(200, answer(fieldsJson(), "claude-sonnet-5-5-20261001")),
         "claude-sonnet-5-5-20261001"},
        {"no model", LoopbackHttpServer::http(200, answer(fieldsJson(), QJsonValue::Undefined)), "Claude Opus 5.5"},
    };
    for (const auto &c : cases) {
        server.answers.append(c.reply);
        auto sender = engine(ClaudeModel::opus);
        const Outcome outcome = run(sender);
        EXPECT_EQ(outcome.result ? outcome.result->engine : outcome.error, c.outcome) << c.why;
    }
}

TEST_F(AnthropicEngineTest, TheAnswerReplacesSixFieldsAndThePromptEstimate)
{
    for (const auto &[prompt, tokens] : {std::pair {QString(), 0}, {"abcd", 1}, {"abcde", 2}}) {
        server.answers.append(LoopbackHttpServer::http(200, answer(fieldsJson(prompt))));
        auto sender = engine();
        const Outcome outcome = run(sender);
        ASSERT_TRUE(outcome.result) << outcome.error.toStdString();
        PromptResult expected = draft();
        expected.objective = "Fix the login crash";
        expected.constraints = {"Keep the API"};
        expected.steps = {"Reproduce", "Fix"};
        expected.validation = {"Test passes"};
        expected.questions = {};
        expected.prompt = prompt;
        expected.engine = "Claude Sonnet 5.5";
        expected.tokens.optimized = tokens;
        EXPECT_EQ(*outcome.result, expected);
    }
}

TEST_F(AnthropicEngineTest, AnEmptyKeySendsNothing)
{
    auto withoutKey = engine(ClaudeModel::sonnet, "");
    QFuture<PromptResult> future = withoutKey.generate(sampleRequest(), draft());
    ASSERT_TRUE(future.isFinished()) << "fails before anything is sent";
    EXPECT_THROW(future.waitForFinished(), AnthropicEngineError);

    server.answers.append(LoopbackHttpServer::http(200, answer(fieldsJson())));
    auto spaces = engine(ClaudeModel::sonnet, "   ");
    EXPECT_TRUE(run(spaces).result) << "a key of spaces is sent as it is";
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(AnthropicEngineTest, NoLogLineEverHoldsTheKey)
{
    static QStringList messages;
    messages.clear();
    QLoggingCategory::setFilterRules("*=true");
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { messages << message; });

    server.answers = {LoopbackHttpServer::http(200, answer(fieldsJson())),
                      LoopbackHttpServer::http(401, R"({"error":{"message":"bad key )" + key.toUtf8() + "\"}}")};
    auto first = engine();
    const Outcome success = run(first);
    auto second = engine();
    const Outcome rejected = run(second);

    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    ASSERT_TRUE(success.result);
    EXPECT_FALSE(rejected.error.contains(key)) << "the 401 text never repeats what the server said";
    for (const QString &message : messages)
        EXPECT_FALSE(message.contains(key)) << message.toStdString();
}

TEST(AnthropicPromptEngine, ATransportFailureIsPassedOn)
{
    AnthropicPromptEngine engine(key, ClaudeModel::sonnet, QUrl("http://127.0.0.1:1"), fixedNow);
    const Outcome outcome = run(engine);
    EXPECT_FALSE(outcome.result);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_FALSE(outcome.error.contains(key));
}

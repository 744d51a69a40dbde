// Generation: the local draft, the AI engines and what the notice says when they fail.
#include "PromptEngineerFixture.h"

#include "FakeClaudeTool/FakeClaudeTool.h"
#include "Keyring/KeyringSession.h"
#include "LoopbackHttpServer/LoopbackHttpServer.h"
#include "MemoryHub/StoreReader.h"
#include "Platform/QueuedResult.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSemaphore>
#include <QTimer>

namespace {

QByteArray anthropicAnswer(const QString &prompt)
{
    const QJsonObject fields {{"objective", "o"}, {"constraints", QJsonArray {}}, {"steps", QJsonArray {}},
                              {"validation", QJsonArray {}}, {"questions", QJsonArray {}}, {"prompt", prompt}};
    const QJsonObject answer {
        {"content", QJsonArray {QJsonObject {{"type", "text"},
                                             {"text", QString(QJsonDocument(fields).toJson(QJsonDocument::Compact))}}}},
        {"model", "claude-sonnet-5-5"}};
    return LoopbackHttpServer::http(200, QJsonDocument(answer).toJson());
}

class GenerationTest : public PromptEngineerFixture
{
protected:
    // A model whose API calls go to the loopback server, with `key` saved in the test's
    // keyring when one is given.
    std::unique_ptr<PromptEngineerModel> modelOnServer(const std::optional<QString> &key = std::nullopt)
    {
        PromptEngineerModel::Seams onServer = seams();
        onServer.anthropicBaseAddress = server.address();
        onServer.apiKeyItem = KeychainItemStore("ai.kelvo.KelvoAI.test", "api-key");
        auto model = std::make_unique<PromptEngineerModel>(environment, onServer);
        loadAndWait(*model);
        model->setText("Speed up the cart checkout");
        if (key) {
            EXPECT_TRUE(keyring.isReady()) << keyring.error().toStdString();
            model->setKeyDraft(*key);
            model->saveKey();
            EXPECT_TRUE(QTest::qWaitFor([&] { return model->apiKey() == *key; }, 20000));
        }
        return model;
    }

    static bool settles(const PromptEngineerModel &model)
    {
        return QTest::qWaitFor([&model] { return !model.working(); }, 60000);
    }

    KelvoTest::KeyringSession keyring;
    LoopbackHttpServer server;
};

} // namespace

TEST_F(GenerationTest, ALocalRunKeepsAnEarlierNoticeAnAiSuccessClearsIt)
{
    const auto model = modelOnServer("sk-ant-test");
    const PromptNotice earlier {"Earlier", std::nullopt, KelvoTone::error};
    model->setToast(earlier);
    generateAndWait(*model);
    ASSERT_TRUE(model->result());
    EXPECT_EQ(model->result()->engine, "Local");
    EXPECT_FALSE(model->working());
    EXPECT_EQ(model->toast(), earlier);

    settings.setEngine(PromptEngineChoice::anthropic);
    server.answers.append(anthropicAnswer("Refined"));
    model->generate();
    EXPECT_TRUE(model->working());
    EXPECT_EQ(model->result()->engine, "Local") << "the earlier result stays until replaced";
    ASSERT_TRUE(settles(*model));
    EXPECT_EQ(model->result()->prompt, "Refined");
    EXPECT_EQ(model->toast(), std::nullopt);
    EXPECT_EQ(model->lastRequest()->text, "Speed up the cart checkout");
}

TEST_F(GenerationTest, TheApiWithoutKeyShowsTheLocalDraft)
{
    settings.setEngine(PromptEngineChoice::anthropic);
    const auto model = modelOnServer();
    model->generate();
    ASSERT_TRUE(settles(*model));
    EXPECT_EQ(model->result()->engine, "Local");
    EXPECT_EQ(model->toast(), (PromptNotice {"Claude API: Add an Anthropic API key to use this engine.",
                                             "Showing the local result instead.", KelvoTone::warning}));
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(GenerationTest, AnAnthropicLimitTextNeverRefreshesTheAccounts)
{
    int statusReads = 0;
    ClaudeAccountsModel::Services services;
    services.readStatus = [&statusReads](const std::optional<QString> &) {
        ++statusReads;
        return QtFuture::makeReadyFuture(ClaudeCodeStatus {});
    };
    ClaudeAccountsModel counted(services);
    environment.claudeAccounts = &counted;
    settings.setEngine(PromptEngineChoice::anthropic);
    server.answers.append(LoopbackHttpServer::http(404, R"({"error":{"message":"You've hit your usage limit"}})"));
    const auto model = modelOnServer("sk-ant-test");
    model->generate();
    ASSERT_TRUE(settles(*model));
    EXPECT_EQ(model->toast()->message, "Showing the local result instead.");
    EXPECT_EQ(statusReads, 0);
}

TEST_F(GenerationTest, AUsageLimitSuggestsAnotherSignedInAccount)
{
    installFakeClaudeTool(home);
    makeExecutable(home.home() + "/.local/bin/claude");
    qputenv("FAKE_OUT", R"({"is_error":true,"result":"You've hit your session limit"})");
    const Profile limited = addAccount(*manager, "Limited", AIProvider::claudeCode);
    const Profile other = addAccount(*manager, "Other", AIProvider::claudeCode);
    // An account folder that exists, as one that has been used.
    for (const ClaudeCodeAccount &account : ClaudeCodeAccount::all(manager->profiles(), manager->store())) {
        if (account.configDirectory)
            QDir().mkpath(*account.configDirectory);
    }

    for (const bool otherSignedIn : {true, false}) {
        ClaudeAccountsModel::Services services;
        services.readStatus = [&](const std::optional<QString> &folder) {
            const bool isOther = folder && folder->contains(other.id.toString(QUuid::WithoutBraces).toUpper());
            ClaudeCodeStatus status;
            status.loggedIn = isOther && otherSignedIn;
            status.email = QString("other@example.com");
            return QtFuture::makeReadyFuture(status);
        };
        services.fetchUsage = [](const std::optional<QString> &) { return QtFuture::makeReadyFuture(ClaudeUsage {}); };
        ClaudeAccountsModel claudeAccounts(services);
        environment.claudeAccounts = &claudeAccounts;
        settings.setEngine(PromptEngineChoice::claudeCode);
        settings.setAccountId(limited.id.toString(QUuid::WithoutBraces).toUpper());

        const auto model = modelOnServer();
        model->generate();
        ASSERT_TRUE(settles(*model));
        ASSERT_TRUE(model->toast());
        EXPECT_EQ(model->toast()->title, "Claude (subscription): You've hit your session limit");
        const QString expected = otherSignedIn ? "Showing the local result instead.\n"
                                                 "Switch to other@example.com in Claude account, then try again."
                                               : "Showing the local result instead.";
        EXPECT_EQ(model->toast()->message, expected);
        EXPECT_EQ(model->result()->engine, "Local");
    }
    qunsetenv("FAKE_OUT");
}

TEST_F(GenerationTest, ClosingThePageMidRunIsSafe)
{
    settings.setEngine(PromptEngineChoice::anthropic);
    auto model = modelOnServer("sk-ant-test");
    // Never answered before the model goes away: the server holds the connection.
    server.answers.append(QByteArray());
    model->generate();
    EXPECT_TRUE(model->working());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests.isEmpty(); }, 20000)) << "the AI step runs";
    model.reset();
    // A later request on the same server is answered: the earlier one has been handled.
    auto next = modelOnServer("sk-ant-test");
    server.answers = {anthropicAnswer("After")};
    next->generate();
    ASSERT_TRUE(settles(*next));
    EXPECT_EQ(next->result()->prompt, "After");
}

// The local draft reads the project's whole memory: it is made away from the window's thread,
// whose event loop answers meanwhile, and shows when it arrives. A second Generate meanwhile
// starts nothing, and a page left meanwhile is shown nothing.
TEST_F(GenerationTest, TheLocalDraftIsMadeWhileTheWindowAnswers)
{
    settings.setEngine(PromptEngineChoice::local);
    const auto model = modelOnServer();
    model->setProjectID(shop);
    // The memory's reader reads one thing after the other: while it is held, so is the draft.
    QSemaphore held;
    hub->reader()->read([&held](const KelvoStore &) { held.acquire(); });
    QSignalSpy shown(model.get(), &PromptEngineerModel::resultChanged);
    model->generate();
    EXPECT_TRUE(model->working());
    bool answered = false;
    QTimer::singleShot(0, model.get(), [&answered] { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&answered] { return answered; }));
    EXPECT_FALSE(model->result()) << "the window's thread answered before the draft was made";
    model->generate();

    held.release();
    ASSERT_TRUE(shown.wait());
    EXPECT_EQ(model->result()->engine, "Local");
    EXPECT_FALSE(model->result()->contextUsed.isEmpty()) << "read from the project memory";
    EXPECT_FALSE(model->working());
    auto left = modelOnServer();
    hub->reader()->read([&held](const KelvoStore &) { held.acquire(); });
    left->generate();
    left.reset();
    held.release();
    // Whatever the reader was asked before this has been handed back when this is.
    bool caughtUp = false;
    whenFinished(model.get(), hub->reader()->read([](const KelvoStore &) { return 0; }),
                 [&caughtUp](QFuture<int>) { caughtUp = true; });
    ASSERT_TRUE(QTest::qWaitFor([&caughtUp] { return caughtUp; }));
    EXPECT_EQ(shown.count(), 1) << "the second Generate started nothing";
}


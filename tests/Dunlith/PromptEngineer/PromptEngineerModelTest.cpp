// The prompt engineer's state: loading, the form's derived values, the engine settings.
#include "PromptEngineerFixture.h"
#include "Platform/Preferences.h"

#include "Keyring/KeyringSession.h"

using ModelTest = PromptEngineerFixture;

TEST_F(ModelTest, UnsetPreferencesGiveTheLocalEngineAndSonnetAndFollowChangesMadeElsewhere)
{
    const auto model = makeModel();
    EXPECT_EQ(title(model->engine()), "Local (offline)");
    EXPECT_EQ(title(model->model()), "Claude Sonnet 5.5");

    QSignalSpy engine(model.get(), &PromptEngineerModel::engineChanged);
    std::unique_ptr<QSettings> own = Preferences::open();
    PromptEngineSettings elsewhere {*own};
    settings.setEngine(PromptEngineChoice::claudeCode);
    EXPECT_EQ(engine.count(), 1);
    EXPECT_EQ(model->engine(), PromptEngineChoice::claudeCode);
    EXPECT_EQ(elsewhere.engine(), PromptEngineChoice::claudeCode);
}

TEST_F(ModelTest, LoadSelectsTheAskedProjectOnceElseTheCurrentElseTheNewest)
{
    const struct
    {
        const char *why;
        std::optional<QString> current;
        std::optional<QString> asked;
        std::optional<QString> selected;
    } cases[] = {
        {"nothing: the most recently active", std::nullopt, std::nullopt, shop},
        {"asked by another page", std::nullopt, older, older},
        {"asked wins over the current", shop, older, older},
        {"an unknown ask is ignored", older, QString("gone"), older},
        {"an unknown ask with nothing selected", std::nullopt, QString("gone"), shop},
    };
    for (const auto &c : cases) {
        const auto model = makeModel();
        model->setProjectID(c.current);
        shell.setPromptProjectID(c.asked);
        loadAndWait(*model);
        EXPECT_EQ(model->projectID(), c.selected) << c.why;
        EXPECT_EQ(shell.promptProjectID(), std::nullopt) << c.why;
        EXPECT_EQ(model->projects().size(), 2);
    }
}

TEST_F(ModelTest, MemoryCountAndFolder)
{
    const auto model = makeModel();
    loadAndWait(*model);
    EXPECT_EQ(model->memoryCount(), 3) << "archived ones not counted";
    EXPECT_EQ(model->projectFolderText(), QStringLiteral("~/Code/shop"));
    model->setProjectID(older);
    EXPECT_EQ(model->memoryCount(), 1);
    EXPECT_EQ(model->projectFolderText(), std::nullopt);
    model->setProjectID(std::nullopt);
    EXPECT_EQ(model->memoryCount(), 0);
    EXPECT_EQ(model->projectFolderText(), std::nullopt);
}

TEST_F(ModelTest, SavedListHoldsTheTwentyNewestPromptsWhateverMotionRowsThereAre)
{
    savePrompts(shop, 30, "development");
    auto model = makeModel();
    loadAndWait(*model);
    ASSERT_EQ(model->saved().size(), 20);
    EXPECT_EQ(model->saved().first().request, "development29");
    EXPECT_EQ(model->saved().last().request, "development10");

    savePrompts(older, 10, "bugFix");
    savePrompts(older, 90, "motion");
    savedReadAfter(*model, [&] { model->setProjectID(older); });
    ASSERT_EQ(model->saved().size(), 10) << "ten prompts behind 90 motion rows";
    EXPECT_EQ(model->saved().first().request, "bugFix9");

    savedReadAfter(*model, [&] { model->setProjectID(std::nullopt); });
    EXPECT_EQ(model->saved().size(), 20) << "no project lists every project's prompts";
}

TEST_F(ModelTest, ChatGPTNeverHasTheMemoryServer)
{
    const auto model = makeModel();
    model->setTarget(PromptTarget::chatGPT);
    EXPECT_FALSE(model->mcpAvailable());
    model->setTarget(PromptTarget::claudeDesktop);
    EXPECT_FALSE(model->mcpAvailable()) << "nothing registered in the temporary home";
}

TEST_F(ModelTest, ARemovedAccountFallsBackToTheDefault)
{
    const Profile code = addAccount(*manager, "Work", AIProvider::claudeCode);
    const auto model = makeModel();
    model->setAccountId(code.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(model->account().name, "Work");
    manager->remove(code);
    EXPECT_TRUE(model->account().isDefault());
    EXPECT_EQ(model->accountId(), code.id.toString(QUuid::WithoutBraces).toUpper()) << "the preference stays";
}

TEST_F(ModelTest, GenerateNeedsVisibleText)
{
    const auto model = makeModel();
    model->setText(" \n\t ");
    EXPECT_FALSE(model->canGenerate());
    model->setText(" x ");
    EXPECT_TRUE(model->canGenerate());
}

TEST_F(ModelTest, TheKeyringIsReadOnSwitchingToTheApiWhileNothingIsKnown)
{
    KelvoTest::KeyringSession keyring;
    ASSERT_TRUE(keyring.isReady()) << keyring.error().toStdString();
    PromptEngineerModel::Seams withKeyring = seams();
    withKeyring.apiKeyItem = KeychainItemStore("ai.kelvo.KelvoAI.test", "api-key");
    PromptEngineerModel model(environment, withKeyring);
    loadAndWait(model);
    QSignalSpy key(&model, &PromptEngineerModel::apiKeyChanged);

    settings.setEngine(PromptEngineChoice::anthropic);
    // Nothing in the keyring: the read ends and the key stays unknown.
    QFuture<std::optional<QString>> probe = withKeyring.apiKeyItem.read();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.isFinished(); }, 20000));
    EXPECT_EQ(model.apiKey(), std::nullopt);

    // Written meanwhile by someone else: the next switch reads it.
    QFuture<void> written = withKeyring.apiKeyItem.write("sk-ant-elsewhere");
    ASSERT_TRUE(QTest::qWaitFor([&] { return written.isFinished(); }, 20000));
    settings.setEngine(PromptEngineChoice::local);
    settings.setEngine(PromptEngineChoice::anthropic);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.apiKey().has_value(); }, 20000));
    EXPECT_EQ(model.apiKey(), "sk-ant-elsewhere");

    // Save trims; Remove leaves the empty text, and no later switch reads again.
    model.setKeyDraft("  sk-ant-new \t");
    EXPECT_TRUE(model.canSaveKey());
    model.saveKey();
    EXPECT_FALSE(model.canSaveKey()) << "disabled while the keyring writes";
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.apiKey() == "sk-ant-new"; }, 20000));
    EXPECT_EQ(model.keyDraft(), "");
    model.removeKey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.apiKey() == ""; }, 20000));
    settings.setEngine(PromptEngineChoice::local);
    settings.setEngine(PromptEngineChoice::anthropic);
    EXPECT_EQ(model.apiKey(), "");
}

TEST_F(ModelTest, AFailedRemovalKeepsTheSavedKeyAndSaysSo)
{
    KelvoTest::KeyringSession keyring;
    ASSERT_TRUE(keyring.isReady()) << keyring.error().toStdString();
    PromptEngineerModel::Seams withKeyring = seams();
    withKeyring.apiKeyItem = KeychainItemStore("ai.kelvo.KelvoAI.test", "api-key");
    PromptEngineerModel model(environment, withKeyring);
    model.setKeyDraft("sk-ant-kept");
    model.saveKey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.apiKey() == "sk-ant-kept"; }, 20000));

    keyring.stopDaemon();
    model.removeKey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.toast().has_value(); }, 20000));
    EXPECT_EQ(model.toast(), (PromptNotice {"The API key could not be removed from the keyring", std::nullopt,
                                            KelvoTone::error}));
    EXPECT_EQ(model.apiKey(), "sk-ant-kept");

    model.setKeyDraft("sk-ant-other");
    model.saveKey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.savingKey(); }, 20000));
    EXPECT_EQ(model.toast()->title, "The API key could not be saved in the keyring");
    EXPECT_EQ(model.apiKey(), "sk-ant-kept");
    EXPECT_EQ(model.keyDraft(), "sk-ant-other");
}

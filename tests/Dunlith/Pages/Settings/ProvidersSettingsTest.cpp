#include "Pages/Settings/PromptEngineerSettings.h"
#include "Pages/Settings/ProvidersSettings.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "Platform/Preferences.h"
#include "Prompts/PromptEngineSettings.h"
#include "SettingsTesting.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "Keyring/KeyringSession.h"

#include <QProcess>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

using KelvoTest::TestHome;
using SettingsTesting::valueOf;

namespace {

constexpr int kWaitMs = 30000;

bool settled(const ProvidersSettings &section)
{
    return section.apiKeyState()->text() != "…" && section.codeVersion()->text() != "Checking…";
}

QByteArray secretToolLookup(const KeychainItemStore &item)
{
    QProcess lookup;
    lookup.start("secret-tool", {"lookup", "server", item.service(), "user", item.account()});
    lookup.waitForFinished(kWaitMs);
    return lookup.readAllStandardOutput();
}

} // namespace

TEST(ProvidersSettings, ThePinnedClaudeToolReportsItsVersion)
{
    TestHome t;
    KelvoTest::KeyringSession keyring;
    ASSERT_TRUE(keyring.isReady()) << keyring.error().toStdString();
    linkRealClaudeTool(t);
    ProvidersSettings section(KeychainItemStore("ai.kelvo.test.anthropic", "api-key"));
    EXPECT_EQ(valueOf(&section, "Command"), t.home() + "/.local/bin/claude");
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(section); }, kWaitMs));
    const QString version = section.codeVersion()->text();
    EXPECT_FALSE(version.isEmpty());
    EXPECT_NE(version, "Unknown");
    EXPECT_FALSE(version.contains('\n'));
    EXPECT_EQ(section.apiKeyState()->text(), "None");
    EXPECT_FALSE(section.removeKeyButton()->isVisibleTo(&section));
}

TEST(ProvidersSettings, WithoutTheToolBothRowsSaySoAndNoKeyIsNone)
{
    TestHome t;
    KelvoTest::KeyringSession keyring;
    ASSERT_TRUE(keyring.isReady()) << keyring.error().toStdString();
    ProvidersSettings section(KeychainItemStore("ai.kelvo.test.anthropic", "api-key"));
    EXPECT_EQ(valueOf(&section, "Command"), "Not installed");
    EXPECT_EQ(section.codeVersion()->text(), "—");
    EXPECT_EQ(section.apiKeyState()->text(), "…");
    EXPECT_FALSE(section.removeKeyButton()->isVisibleTo(&section));
    ASSERT_TRUE(QTest::qWaitFor([&] { return section.apiKeyState()->text() != "…"; }, kWaitMs));
    EXPECT_EQ(section.apiKeyState()->text(), "None");
    EXPECT_FALSE(section.removeKeyButton()->isVisibleTo(&section));
}

TEST(ProvidersSettings, AToolThatFailsIsCheckingThenUnknown)
{
    TestHome t;
    KelvoTest::KeyringSession keyring;
    ASSERT_TRUE(keyring.isReady()) << keyring.error().toStdString();
    FakeClaude fake(t);
    fake.answer(1, "2.0.0 (Claude Code)");
    ProvidersSettings section(KeychainItemStore("ai.kelvo.test.anthropic", "api-key"));
    EXPECT_EQ(valueOf(&section, "Command"), t.home() + "/.local/bin/claude");
    EXPECT_EQ(section.codeVersion()->text(), "Checking…");
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(section); }, kWaitMs));
    EXPECT_EQ(section.codeVersion()->text(), "Unknown");
}

namespace {

// A keyring holding the API key and the section opened on it, its reading over.
struct SavedKeyFixture
{
    TestHome t;
    KelvoTest::KeyringSession keyring;
    const KeychainItemStore item {"ai.kelvo.test.anthropic", "api-key"};
    std::unique_ptr<ProvidersSettings> section;

    void open()
    {
        ASSERT_TRUE(keyring.isReady()) << keyring.error().toStdString();
        auto written = item.write("sk-ant-test");
        ASSERT_TRUE(QTest::qWaitFor([&] { return written.isFinished(); }, kWaitMs));
        ASSERT_EQ(secretToolLookup(item), "sk-ant-test");
        section = std::make_unique<ProvidersSettings>(item);
        ASSERT_TRUE(QTest::qWaitFor([&] { return section->apiKeyState()->text() != "…"; }, kWaitMs));
    }
};

} // namespace

TEST(ProvidersSettings, ASavedKeyIsShownAndRemoved)
{
    SavedKeyFixture f;
    ASSERT_NO_FATAL_FAILURE(f.open());
    EXPECT_EQ(f.section->apiKeyState()->text(), "Saved in the keyring");
    EXPECT_TRUE(f.section->removeKeyButton()->isVisibleTo(f.section.get()));

    f.section->removeKeyButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.section->apiKeyState()->text() == "None"; }, kWaitMs));
    EXPECT_FALSE(f.section->removeKeyButton()->isVisibleTo(f.section.get()));
    EXPECT_FALSE(f.section->removeError()->isVisibleTo(f.section.get()));
    EXPECT_EQ(secretToolLookup(f.item), QByteArray());
}

TEST(ProvidersSettings, AFailedRemovalKeepsTheRowAndSaysWhy)
{
    SavedKeyFixture f;
    ASSERT_NO_FATAL_FAILURE(f.open());
    f.keyring.stopDaemon();
    f.section->removeKeyButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.section->removeError()->isVisibleTo(f.section.get()); }, kWaitMs));
    EXPECT_TRUE(f.section->removeError()->text().startsWith("The key couldn't be removed: "));
    EXPECT_EQ(f.section->removeError()->color(), KelvoColor::error());
    EXPECT_EQ(f.section->apiKeyState()->text(), "Saved in the keyring");
    EXPECT_TRUE(f.section->removeKeyButton()->isVisibleTo(f.section.get()));
    EXPECT_TRUE(f.section->removeKeyButton()->isEnabled()) << "the user can try again";
}

TEST(PromptEngineerSettings, FreshPreferencesShowTheOneDefaultPairAndLocalTurnsTheModelOff)
{
    TestHome t;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    PromptEngineSettings settings {*preferences};
    PromptEngineerSettings section({.promptSettings = &settings});
    EXPECT_EQ(section.enginePicker()->selection(), toRaw(PromptEngineSettings::defaultEngine));
    EXPECT_EQ(section.modelPicker()->selection(), toRaw(PromptEngineSettings::defaultModel));
    EXPECT_FALSE(section.modelPicker()->isEnabled());

    section.enginePicker()->setCurrentIndex(2);
    EXPECT_EQ(settings.engine(), PromptEngineChoice::anthropic);
    EXPECT_EQ(Preferences::open()->value("promptEngine").toString(), "anthropic");
    EXPECT_TRUE(section.modelPicker()->isEnabled());
    EXPECT_FALSE(Preferences::open()->contains("promptModel")) << "only the engine was chosen";

    section.modelPicker()->setCurrentIndex(2);
    EXPECT_EQ(settings.model(), ClaudeModel::haiku);
}

TEST(PromptEngineerSettings, AChoiceMadeOnThePageShowsHere)
{
    TestHome t;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    PromptEngineSettings settings {*preferences};
    PromptEngineerSettings section({.promptSettings = &settings});
    settings.setEngine(PromptEngineChoice::claudeCode);
    EXPECT_EQ(section.enginePicker()->selection(), toRaw(PromptEngineChoice::claudeCode));
    EXPECT_TRUE(section.modelPicker()->isEnabled());
    settings.setEngine(PromptEngineChoice::local);
    EXPECT_FALSE(section.modelPicker()->isEnabled());
}

TEST(PromptEngineerSettings, AnUnknownStoredTextReadsAsTheDefaultAndStays)
{
    TestHome t;
    Preferences::open()->setValue("promptEngine", "gpt");
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    PromptEngineSettings settings {*preferences};
    PromptEngineerSettings section({.promptSettings = &settings});
    EXPECT_EQ(section.enginePicker()->selection(), toRaw(PromptEngineSettings::defaultEngine));
    EXPECT_EQ(Preferences::open()->value("promptEngine").toString(), "gpt");
}

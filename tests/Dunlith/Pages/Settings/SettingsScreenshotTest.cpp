#include "Pages/Settings/HooksSettings.h"
#include "Pages/Settings/SettingsView.h"

#include "Accounts/ManagerTestSupport.h"
#include "Extensions/ExtensionKind.h"
#include "Keyring/KeychainItemStore.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "Platform/AppPaths.h"
#include "Platform/Preferences.h"
#include "Platform/PreferencesSaveCheck.h"
#include "Prompts/PromptEngineSettings.h"
#include "Shell/Model/ShellModel.h"
#include "Usage/UsageHub.h"

#include "Common/TestHome.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "Keyring/KeyringSession.h"
#include "SettingsTesting.h"
#include "Widgets/WidgetTesting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

namespace {

using Settled = std::function<bool(const QWidget *section)>;

// Every section of the window in both appearances, from a small fixture; a section that
// reads in the background is drawn once `settled` says its reading is over.
void saveSections(const QList<SettingsSection> &sections, const AppEnvironment &environment,
                  const Settled &settled = {})
{
    const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + "/screenshots";
    for (SettingsSection section : sections) {
        Preferences::open()->setValue("settingsSection", toRaw(section));
        SettingsView view(environment);
        view.resize(780, 540);
        if (settled) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return settled(view.detail()); }, 30000)) << toRaw(section);
        }
        WidgetTesting::saveLightAndDark(&view, folder, "settings-" + toRaw(section));
    }
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(SettingsScreenshots, GeneralAppearancePrivacyShortcutsAndAbout)
{
    TestHome t;
    WidgetTesting::useAppearance(Appearance::Light);
    const QString cache = t.writeFile(QDir(t.path()).relativeFilePath(t.dataHome() + "/KelvoAI/usage-cache-v2.json"),
                                      QByteArray(123'456, ' '));
    Preferences::open()->setValue("quitAccountWhenWindowCloses", true);
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    UsageHub usage(cache);
    saveSections({SettingsSection::general, SettingsSection::appearance, SettingsSection::privacy,
                  SettingsSection::shortcuts, SettingsSection::about},
                 {.preferences = preferences.get(), .shell = &shell, .usage = &usage});
}

TEST(SettingsScreenshots, AccountsMemorySyncContextMcpAndBackup)
{
    TestHome t;
    WidgetTesting::useAppearance(Appearance::Light);
    auto manager = startManager(t.path() + "/Dunlith");
    addAccount(*manager, "Work");
    addAccount(*manager, "Terminal", AIProvider::claudeCode);
    KelvoHub kelvo(t.dataHome() + "/KelvoAI/kelvo.sqlite");
    const QString project = kelvo.store()->setupProject("Atlas", std::nullopt, {}).project.id;
    kelvo.store()->remember(std::nullopt, project, NodeKind::Decision, "Use SQLite", "", Reliability::Verified,
                            std::nullopt, "test");
    kelvo.store()->setContextBudget(8000);
    Preferences::open()->setValue("autoBackupFrequency", "daily");
    Preferences::open()->setValue("autoBackupError", "The disk is full.");
    Preferences::open()->setValue("autoBackupLeftOut", "layouts.json (Not a regular file)");
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    saveSections({SettingsSection::accounts, SettingsSection::memory, SettingsSection::sync, SettingsSection::context,
                  SettingsSection::mcp, SettingsSection::backup},
                 {.preferences = preferences.get(), .manager = manager.get(), .shell = &shell, .kelvo = &kelvo});
}

// Preferences that cannot be saved are said above the section.
TEST(SettingsScreenshots, PreferencesThatCannotBeSaved)
{
    TestHome t;
    WidgetTesting::useAppearance(Appearance::Light);
    std::unique_ptr<QSettings> preferences = Preferences::open();
    preferences->setValue("settingsSection", "general");
    // A file where the preferences' folder should be: the save fails.
    QDir(QFileInfo(AppPaths::preferencesFile()).path()).removeRecursively();
    writeFile(QFileInfo(AppPaths::preferencesFile()).path(), "in the way");
    PreferencesSaveCheck check(*preferences);
    check.check();
    ASSERT_TRUE(check.failure().has_value());
    ShellModel shell {*preferences};
    SettingsView view({.preferences = preferences.get(), .preferencesSaved = &check, .shell = &shell});
    view.resize(780, 540);
    WidgetTesting::saveLightAndDark(&view, QStringLiteral(KELVO_TEST_BINARY_DIR) + "/screenshots",
                                    "settings-general-unsaved");
}

TEST(SettingsScreenshots, ProvidersPromptEngineerSkillsAndHooks)
{
    TestHome t;
    KelvoTest::KeyringSession keyring;
    ASSERT_TRUE(keyring.isReady()) << keyring.error().toStdString();
    WidgetTesting::useAppearance(Appearance::Light);
    FakeClaude claude(t);
    claude.answer(0, "2.1.4 (Claude Code)\n");
    auto saved = KeychainItemStore::anthropicKey().write("sk-ant-screenshot");
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.isFinished(); }, 30000));
    auto manager = startManager(t.path() + "/Dunlith");
    const Profile code = addAccount(*manager, "Terminal", AIProvider::claudeCode);
    writeFile(t.home() + "/.claude/skills/review/SKILL.md", "# Review");
    writeFile(t.home() + "/.claude/commands/ship.md", "Ship it");
    writeFile(manager->store().claudeCodeFolder(code.id) + "/settings.json",
              R"({"disableAllHooks": true, "hooks": {"Stop": [{"hooks": [{"type": "command", "command": "c"}]}]}})");
    // The default configuration's file cannot be read: its row says so.
    writeFile(t.home() + "/.claude/settings.json", R"({"hooks": )");
    Preferences::open()->setValue("promptEngine", "anthropic");
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    PromptEngineSettings promptSettings {*preferences};
    ShellModel shell {*preferences};
    const AppEnvironment environment {
        .preferences = preferences.get(), .manager = manager.get(), .shell = &shell, .promptSettings = &promptSettings};
    saveSections({SettingsSection::promptEngineer}, environment);
    saveSections({SettingsSection::hooks}, environment, [](const QWidget *section) {
        const auto *hooks = qobject_cast<const HooksSettings *>(section);
        return hooks && !hooks->isBusy();
    });
    // The labels as the run shows them: the screenshots are taken in French too.
    const auto shown = [](const char *text) { return QCoreApplication::translate("ProvidersSettings", text); };
    saveSections({SettingsSection::providers}, environment, [&](const QWidget *section) {
        return SettingsTesting::valueOf(section, shown("API key")) != "…"
            && !SettingsTesting::labelShowing(section, shown("Checking…"));
    });
    saveSections({SettingsSection::skills}, environment, [](const QWidget *section) {
        return SettingsTesting::valueOf(section, title(ExtensionKind::skill)) != "0";
    });
}

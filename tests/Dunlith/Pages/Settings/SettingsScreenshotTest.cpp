#include "Pages/Settings/SettingsView.h"

#include "Accounts/ManagerTestSupport.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "Platform/Preferences.h"
#include "Shell/Model/ShellModel.h"
#include "Usage/UsageHub.h"

#include "Common/TestHome.h"
#include "Widgets/WidgetTesting.h"

#include <QDir>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

namespace {

// Every section of the window in both appearances, from a small fixture.
void saveSections(const QList<SettingsSection> &sections, const AppEnvironment &environment)
{
    const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + "/screenshots";
    for (SettingsSection section : sections) {
        Preferences::open()->setValue("settingsSection", toRaw(section));
        SettingsView view(environment);
        view.resize(780, 540);
        WidgetTesting::saveLightAndDark(&view, folder, "settings-" + toRaw(section));
    }
}

} // namespace

TEST(SettingsScreenshots, GeneralAppearancePrivacyShortcutsAndAbout)
{
    TestHome t;
    WidgetTesting::useAppearance(Appearance::Light);
    const QString cache = t.writeFile(QDir(t.path()).relativeFilePath(t.dataHome() + "/KelvoAI/usage-cache-v2.json"),
                                      QByteArray(123'456, ' '));
    Preferences::open()->setValue("quitAccountWhenWindowCloses", true);
    ShellModel shell;
    UsageHub usage(cache);
    saveSections({SettingsSection::general, SettingsSection::appearance, SettingsSection::privacy,
                  SettingsSection::shortcuts, SettingsSection::about},
                 {.shell = &shell, .usage = &usage});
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
    ShellModel shell;
    saveSections({SettingsSection::accounts, SettingsSection::memory, SettingsSection::sync, SettingsSection::context,
                  SettingsSection::mcp, SettingsSection::backup},
                 {.manager = manager.get(), .shell = &shell, .kelvo = &kelvo});
}

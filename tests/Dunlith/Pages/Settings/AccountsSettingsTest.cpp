/*
 * Checks what the accounts, sync and MCP sections of the settings show and do. A shared fixture
 * joins fakes, an account manager, a memory hub and a shell model into one AppEnvironment, which
 * is handed to the section under test. The tests then read rows by their title, or click a button
 * and look at the shell, the recorded calls or the fake file manager. The states of the clients
 * arrive after a section is built, so the tests that need them wait with the event loop running.
 */
#include "Pages/Settings/AccountsSettings.h"
#include "Platform/Preferences.h"
#include "Pages/Settings/MCPSettings.h"
#include "Pages/Settings/OpenPageButton.h"
#include "Pages/Settings/SyncSettings.h"

#include "Accounts/ManagerTestSupport.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "FakeFileManager/FakeFileManager.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/MCPIntegration.h"
#include "SettingsTesting.h"
#include "Shell/Model/AppActions.h"
#include "Shell/Model/ShellModel.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using KelvoTest::FakeFileManager;
using SettingsTesting::valueOf;

namespace {

// Requests to the program are counted or dropped here, so a click in a section opens no real
// window.
class RecordingActions : public AppActions
{
public:
    void openMainWindow() override { ++mainWindowOpened; }
    void openSettings() override {}
    void runAutoBackup() override { ++backupChecks; }
    void requestQuit() override {}
    int mainWindowOpened = 0;
    int backupChecks = 0;
};

// A home with a fake file manager, a fake Claude Desktop, an account manager and a memory.
struct AccountsFixture
{
    // The members are built from top to bottom and depend on that order: the paths come from the
    // home of `fake`, the shell needs the preferences, and the environment takes pointers to what
    // stands above it.
    FakeClaudeDesktop fake;
    FakeFileManager files {fake.home.path() + "/bin"};
    std::unique_ptr<ProfileManager> manager = startManager(fake.home.path() + "/Dunlith");
    // The hub is told a fixed server path, so the test does not depend on an installed server. The
    // sync test registers clients with this same path.
    KelvoHub kelvo {fake.home.path() + "/kelvo.sqlite", [] { return std::optional<QString>("/opt/kelvo/kelvo-mcp"); }};
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    RecordingActions actions;
    AppEnvironment environment {.preferences = preferences.get(), .manager = manager.get(), .shell = &shell, .kelvo = &kelvo, .actions = &actions};
};

// Searches the whole widget tree below the section for the exact label, the ellipsis included, and
// gives null when no button carries it.
KelvoButton *button(const QWidget *section, const QString &text)
{
    for (KelvoButton *candidate : section->findChildren<KelvoButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

} // namespace

TEST(AccountsSettings, CountsAccountsByClientAndTheOpenOnes)
{
    AccountsFixture f;
    AccountsSettings section(f.environment);
    EXPECT_EQ(valueOf(&section, "Claude Desktop"), "0");

    // The accounts are added after the section was built, so the rows have to follow the manager
    // and not just show what was there at the start.
    const Profile running = addAccount(*f.manager, "Work");
    addAccount(*f.manager, "Home");
    addAccount(*f.manager, "Terminal", AIProvider::claudeCode);
    // Opening goes on in the background; the count of open accounts is read once it is finished.
    // One of the three accounts is opened, hence "1".
    ASSERT_TRUE(finishes(f.manager->open(running)));
    EXPECT_EQ(valueOf(&section, "Claude Desktop"), "2");
    EXPECT_EQ(valueOf(&section, "Claude Code"), "1");
    EXPECT_EQ(valueOf(&section, "Open now"), "1");
}

TEST(AccountsSettings, ManageAccountsShowsTheAccountsPageInTheMainWindow)
{
    AccountsFixture f;
    AccountsSettings section(f.environment);
    button(&section, "Manage accounts…")->click();
    EXPECT_EQ(f.shell.destination(), AppDestination::aiAccounts);
    EXPECT_EQ(f.actions.mainWindowOpened, 1);
}

TEST(AccountsSettings, ShowInFilesCreatesTheDataFolderFirst)
{
    AccountsFixture f;
    const QString root = f.manager->store().root();
    // With the folder gone beforehand, its existence after the click shows that the click made it.
    QDir(root).removeRecursively();
    AccountsSettings section(f.environment);
    button(&section, "Show in Files")->click();
    EXPECT_TRUE(QFileInfo(root).isDir());
    ASSERT_TRUE(f.files.waitForAnything());
    EXPECT_EQ(f.files.shownPaths(), QStringList {root});
}

TEST(SyncSettings, CountsTheClientsConnectedOnceTheStatesAreKnown)
{
    AccountsFixture f;
    const Profile work = addAccount(*f.manager, "Work");
    const Profile home = addAccount(*f.manager, "Home");
    MCPIntegration::installDesktop(MCPIntegration::mainDesktopConfig(), "/opt/kelvo/kelvo-mcp");
    MCPIntegration::installDesktop(f.manager->store().userDataFolder(work.id) + "/claude_desktop_config.json",
                                   "/opt/kelvo/kelvo-mcp");
    // Registered with another installation's server: needs repair, not connected.
    MCPIntegration::installDesktop(f.manager->store().userDataFolder(home.id) + "/claude_desktop_config.json",
                                   "/old/kelvo-mcp");

    SyncSettings section(f.environment);
    // Four states are the two main clients plus the accounts Work and Home. The main Claude
    // Desktop and Work were registered with the hub's server path and count as connected; Home has
    // another path and Claude Code was not registered, which leaves 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.kelvo.states().size() == 4; }, 20000));
    EXPECT_EQ(valueOf(&section, "Clients connected"), "2");
}

TEST(MCPSettings, WithoutAccountsShowsTheServerAndTheTwoMainClients)
{
    AccountsFixture f;
    MCPSettings section(f.environment, [] { return std::optional<QString>("/opt/kelvo/kelvo-mcp"); });
    EXPECT_EQ(valueOf(&section, "Server"), "/opt/kelvo/kelvo-mcp");
    // The rows are read before the event loop runs again, while the states are still unknown and
    // "…" holds their place.
    EXPECT_EQ(valueOf(&section, "Claude Code"), "…");
    EXPECT_EQ(valueOf(&section, "Claude Desktop"), "…");
    ASSERT_TRUE(QTest::qWaitFor([&] { return valueOf(&section, "Claude Desktop") != "…"; }, 20000));
    EXPECT_EQ(valueOf(&section, "Claude Desktop"), "Not connected");
}

TEST(MCPSettings, AnInstallationWithoutTheServerSaysSo)
{
    AccountsFixture f;
    addAccount(*f.manager, "Work");
    // An empty result stands for a server that was not found. The account rows have to appear all
    // the same.
    MCPSettings section(f.environment, [] { return std::nullopt; });
    EXPECT_EQ(valueOf(&section, "Server"), "Missing from the app");
    EXPECT_EQ(valueOf(&section, "Work"), "…") << "one row per account, named after it";
}

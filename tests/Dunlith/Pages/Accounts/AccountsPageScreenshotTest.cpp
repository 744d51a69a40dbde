// Draws the accounts page, the account detail of each client, the editor and the deletion
// confirmation from small fixtures, light and dark, into PNG files under screenshots/ in the
// build folder, and fails when one of them draws nothing.
#include "Pages/Accounts/AccountDetailView.h"
#include "Platform/Preferences.h"
#include "Pages/Accounts/AccountsPage.h"
#include "Pages/Accounts/ProfileEditor.h"

#include "Accounts/ManagerTestSupport.h"
#include "DesignSystem/Components/TextInput.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "Shell/Model/ShellModel.h"
#include "Widgets/WidgetTesting.h"


using namespace WidgetTesting;

namespace {

// Shared by the tests below; the names passed to saveLightAndDark() must therefore differ, or one
// picture would replace another.
const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + QStringLiteral("/screenshots");

// The shell keeps working on the settings it is given, so the preferences are declared before it.
// The three profiles stay default-made until addFixtureAccounts() fills them.
class AccountsPageScreenshots : public ComponentTest
{
protected:
    // The environment only borrows raw pointers and is put together at each call, so it names the
    // manager of that moment. A test that replaces the manager must ask for a new environment
    // afterwards.
    AppEnvironment environment()
    {
        AppEnvironment environment;
        environment.manager = manager.get();
        environment.shell = &shell;
        environment.preferences = preferences.get();
        return environment;
    }

    // Adds the accounts in a fixed order, which gives them the positions 0, 1 and 2 in profiles(),
    // and returns only after the open and the connection checks have finished. The tool and its
    // answer are set up first because those checks use them.
    void addFixtureAccounts()
    {
        makeExecutable(installFakeClaudeTool(fake.home));
        qputenv("FAKE_OUT", R"({"loggedIn":true,"email":"dev@example.com","orgName":"Acme","subscriptionType":"max"})");
        desk = addAccount(*manager, QStringLiteral("Personal"));
        work = manager->add(QStringLiteral("Work"), AIProvider::claudeDesktop, ProfileColor::purple,
                            QStringLiteral("briefcase.fill")).value();
        code = manager->add(QStringLiteral("Side project"), AIProvider::claudeCode, ProfileColor::orange,
                            QStringLiteral("cpu.fill")).value();
        EXPECT_TRUE(finishes(manager->open(work)));
        EXPECT_TRUE(finishes(manager->refreshConnections()));
    }

    FakeClaudeDesktop fake;
    std::shared_ptr<FakeLauncherApps::Log> log = std::make_shared<FakeLauncherApps::Log>();
    std::unique_ptr<ProfileManager> manager = startManager(fake.home.path() + QStringLiteral("/Dunlith"), log);
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    Profile desk;
    Profile work;
    Profile code;
};

} // namespace

TEST_F(AccountsPageScreenshots, ListWithNoticesAndEmptyList)
{
    {
        // This page lives in its own block so that it is destroyed before the manager it points to
        // is replaced below.
        AccountsPage empty(environment());
        empty.resize(1000, 640);
        empty.show();
        saveLightAndDark(&empty, folder, QStringLiteral("accounts-empty"));
    }
    // An accounts file that cannot be read raises a notice at start.
    fake.home.writeFile(QStringLiteral("Broken/profiles.json"), "{ not json");
    // The notice comes from reading the file at start, so a new manager is needed; the running one
    // read its own folder earlier.
    manager = startManager(fake.home.path() + QStringLiteral("/Broken"), log);
    addFixtureAccounts();
    log->failGenerate = QStringLiteral("the applications folder is read-only");
    // Adds an error on one card to the notice above the list, so that one picture shows both.
    manager->createApp(desk);
    AccountsPage page(environment());
    page.resize(1000, 760);
    page.show();
    saveLightAndDark(&page, folder, QStringLiteral("accounts-list"));
}

TEST_F(AccountsPageScreenshots, DetailOfEachClient)
{
    addFixtureAccounts();
    log->failGenerate = QStringLiteral("the applications folder is read-only");
    manager->createApp(work);
    // Wide, and as wide as the page beside the sidebar of a window 760 wide.
    for (const auto &[width, suffix] : {std::pair {1000, ""}, std::pair {528, "-narrow"}}) {
        // The positions come from addFixtureAccounts(): 1 is the running Claude Desktop account
        // whose app failed, 2 is the Claude Code account.
        for (const auto &[index, name] : {std::pair {1, "account-detail-desktop"}, std::pair {2, "account-detail-code"}}) {
            AccountDetailView detail(manager.get(), manager->profiles().at(index), {}, {});
            detail.resize(width, 900);
            detail.show();
            // Opening a detail starts a check, so the picture waits until no account is being
            // checked.
            EXPECT_TRUE(QTest::qWaitFor([&] { return manager->checkingConnection().isEmpty(); }, 10000));
            // The suffix keeps the widths apart: "account-detail-code" is the wide picture and
            // "account-detail-code-narrow" the other.
            saveLightAndDark(&detail, folder, QString::fromLatin1(name) + QLatin1String(suffix));
        }
    }
}

TEST_F(AccountsPageScreenshots, EditorNewAndEdit)
{
    addFixtureAccounts();
    // The name is typed but never saved, so "Studio" does not become an account and the second
    // editor sees the same accounts as the first.
    ProfileEditor add(manager.get(), EditorTarget::newAccount(), {});
    add.nameField()->setText(QStringLiteral("Studio"));
    add.show();
    saveLightAndDark(&add, folder, QStringLiteral("editor-new"));
    ProfileEditor edit(manager.get(), EditorTarget::edit(work), {});
    edit.show();
    saveLightAndDark(&edit, folder, QStringLiteral("editor-edit"));
}

TEST_F(AccountsPageScreenshots, DeletionConfirmation)
{
    addFixtureAccounts();
    AccountsPage page(environment());
    page.resize(1000, 700);
    page.show();
    // The page opens its dialog in answer to the shell's state; nothing is deleted, because no
    // button is pressed.
    shell.setDeleting(code);
    ASSERT_TRUE(page.deletionDialog());
    // The dialog must have come to rest before it is drawn, or the picture could catch it half
    // open.
    ASSERT_TRUE(WidgetTesting::settle(page.deletionDialog()));
    saveLightAndDark(page.deletionDialog(), folder, QStringLiteral("accounts-delete"));
}

/*
 * Drives the accounts page through the shell model and through real clicks and keys, then checks
 * three places: what the page shows, what the shell holds and what the manager stores. The shell's
 * selected account, editor target and account to delete decide which view or dialog the page puts
 * up, and the page's buttons write to the same state. Replaced views are deleted later by the
 * event loop, so tests settle it before looking at the result. The notices and the static texts
 * need no page and are checked without the fixture.
 */
#include "Pages/Accounts/AccountsPage.h"
#include "Platform/Preferences.h"

#include "Accounts/ManagerTestSupport.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/Toast.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "Pages/Accounts/AIAccountCard.h"
#include "Pages/Accounts/AccountDetailView.h"
#include "Pages/Accounts/AccountNotices.h"
#include "Pages/Accounts/AccountMenu.h"
#include "Pages/Accounts/AccountsListView.h"
#include "Pages/Accounts/ColorSwatch.h"
#include "Pages/Accounts/IconChoiceTile.h"
#include "DesignSystem/Components/KelvoAlert.h"
#include "Pages/Accounts/ProfileEditor.h"
#include "Platform/AppPaths.h"
#include "Shell/Model/ShellModel.h"
#include "DesignSystem/Components/TextInput.h"
#include "Widgets/WidgetTesting.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>

using namespace WidgetTesting;

namespace {

// The order of the members matters: the manager needs the fake home and the log, and the shell
// needs the open preferences. Pages are local to the tests, so they are gone before the shell and
// manager they point to.
class AccountsPageTest : public ComponentTest
{
protected:
    // Reads the shell as it is at the call, so a test decides the first view by setting the
    // selection or the editor before calling it. Events run once so that the page is laid out and
    // can take clicks.
    std::unique_ptr<AccountsPage> page()
    {
        auto view = std::make_unique<AccountsPage>(environment());
        view->resize(1000, 700);
        view->show();
        QCoreApplication::processEvents();
        return view;
    }

    // Holds borrowed pointers only; the fixture keeps the objects alive for as long as a page uses
    // them.
    AppEnvironment environment()
    {
        AppEnvironment environment;
        environment.manager = manager.get();
        environment.shell = &shell;
        environment.preferences = preferences.get();
        return environment;
    }

    // Lets the page finish replacing its views. processEvents() leaves objects passed to
    // deleteLater() alone at this level, so their DeferredDelete events are sent by hand; without
    // that, old cards and editors would still be found. Inside the fixture this name hides
    // WidgetTesting::settle().
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FakeClaudeDesktop fake;
    std::shared_ptr<FakeLauncherApps::Log> log = std::make_shared<FakeLauncherApps::Log>();
    std::unique_ptr<ProfileManager> manager = startManager(fake.home.path() + QStringLiteral("/Dunlith"), log);
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
};

} // namespace

TEST(AccountsList, SummaryCountsAccountsAndRunningInstances)
{
    // Only a count of exactly 1 takes the singular, so 0 reads "0 accounts", and the thousands are
    // grouped, as in "1,234".
    EXPECT_EQ(AccountsListView::summary(0, 0), QStringLiteral("0 accounts · 0 running"));
    EXPECT_EQ(AccountsListView::summary(1, 1), QStringLiteral("1 account · 1 running"));
    EXPECT_EQ(AccountsListView::summary(2, 0), QStringLiteral("2 accounts · 0 running"));
    EXPECT_EQ(AccountsListView::summary(1234, 2), QStringLiteral("1,234 accounts · 2 running"));
}

TEST_F(AccountsPageTest, TheSummaryFollowsTheManager)
{
    auto view = page();
    ASSERT_TRUE(view->listView());
    EXPECT_EQ(view->listView()->summaryLabel()->text(), QStringLiteral("0 accounts · 0 running"));
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    // Read with no settling in between: the label has to follow the manager's change and not wait
    // for the page to be rebuilt.
    EXPECT_EQ(view->listView()->summaryLabel()->text(), QStringLiteral("1 account · 0 running"));
    ASSERT_TRUE(finishes(manager->open(desk)));
    EXPECT_EQ(view->listView()->summaryLabel()->text(), QStringLiteral("1 account · 1 running"));
    // A Claude Code account raises the number of accounts but not the number running, which still
    // counts the one open window.
    addAccount(*manager, QStringLiteral("Code"), AIProvider::claudeCode);
    EXPECT_EQ(view->listView()->summaryLabel()->text(), QStringLiteral("2 accounts · 1 running"));
}

TEST_F(AccountsPageTest, SectionsFollowTheClientsInUse)
{
    addAccount(*manager, QStringLiteral("Code"), AIProvider::claudeCode);
    auto view = page();
    // A client without accounts gets no heading, so one title is expected here and two after the
    // next account.
    EXPECT_EQ(view->listView()->sectionTitles(), QStringList {QStringLiteral("Claude Code")});
    addAccount(*manager, QStringLiteral("Desk"));
    settle();
    EXPECT_EQ(view->listView()->sectionTitles(),
              (QStringList {QStringLiteral("Claude Desktop"), QStringLiteral("Claude Code")}));
    // Desk was added second but comes first, because the sections have a fixed order that wins
    // over the order of adding.
    ASSERT_EQ(view->listView()->cards().size(), 2);
    EXPECT_EQ(view->listView()->cards().at(0)->profile().name, QStringLiteral("Desk"));
}

// Stands outside the fixture because it needs several managers started one after another on the
// same folder, with the installed version and the accounts file changed between the starts.
TEST(AccountNotices, InOrderWithTheirCloseControls)
{
    KelvoTest::TestHome home;
    const QString executable = home.writeFile(QStringLiteral("opt/claude/claude-desktop"), "#!/bin/sh\n");
    makeExecutable(executable);
    // Points the lookup of Claude Desktop at the fake executable, so it has to be set before the
    // first manager starts.
    qputenv(ClaudeApp::overrideVariable, executable.toUtf8());
    // Rewrites the package file next to the executable, which is where the installed version is
    // read from; calling it again plays the part of an update.
    const auto installVersion = [&](const char *version) {
        home.writeFile(QStringLiteral("opt/claude/resources/app/package.json"),
                       QByteArray("{\"name\": \"claude\", \"version\": \"") + version + "\"}");
    };
    const QString root = home.path() + QStringLiteral("/Dunlith");
    installVersion("0.9.1");
    // The returned manager is dropped at once. Its start alone matters: it leaves 0.9.1 in the
    // folder as the version last seen.
    startManager(root);
    // Compared part by part, 0.10.0 is newer than 0.9.1 because 10 is more than 9; compared as
    // text it would sort lower.
    installVersion("0.10.0");
    // Damaged only after the first start, so that start runs normally and the second one meets
    // both the update and the unreadable file.
    home.writeFile(QStringLiteral("Dunlith/profiles.json"), "not an accounts file");
    auto manager = startManager(root);
    ASSERT_TRUE(manager->claudeUpdateNotice());
    ASSERT_TRUE(manager->globalError());

    AccountNotices notices(manager.get());
    // Both notices are there from the constructor on, with the update before the error.
    ASSERT_EQ(notices.toasts().size(), 2);
    EXPECT_EQ(notices.toasts().at(0)->tone(), KelvoTone::info);
    EXPECT_EQ(notices.toasts().at(1)->tone(), KelvoTone::error);
    ASSERT_TRUE(notices.toasts().at(0)->closeButton());
    QTest::mouseClick(notices.toasts().at(0)->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(manager->claudeUpdateNotice());
    ASSERT_EQ(notices.toasts().size(), 1);
    // Closing the first toast moves the error up, so position 0 now means the other notice.
    QTest::mouseClick(notices.toasts().at(0)->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(manager->globalError());
    EXPECT_TRUE(notices.toasts().isEmpty());

    // Claude Desktop goes away: the notices say so when they are looked at again, with no
    // way to close it.
    qunsetenv(ClaudeApp::overrideVariable);
    // A changed environment variable sends no signal, so the notices have to be told to look
    // again.
    notices.refresh();
    ASSERT_EQ(notices.toasts().size(), 1);
    EXPECT_EQ(notices.toasts().at(0)->tone(), KelvoTone::error);
    EXPECT_EQ(notices.toasts().at(0)->closeButton(), nullptr);
}

TEST_F(AccountsPageTest, TheEmptyStateOpensTheEditorForANewAccount)
{
    auto view = page();
    // The list has an empty state only while there are no accounts, which is how this test starts.
    ASSERT_TRUE(view->listView()->emptyState());
    auto *add = view->listView()->emptyState()->findChild<KelvoButton *>();
    ASSERT_TRUE(add);
    // The click only asks for an editor: it sets the shell's target, and the page opens the editor
    // in answer to that. Both halves are checked, the shell's first.
    QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
    ASSERT_TRUE(shell.editor());
    EXPECT_TRUE(shell.editor()->isNew());
    ASSERT_TRUE(view->editor());
    EXPECT_TRUE(view->editor()->isVisible());
}

TEST_F(AccountsPageTest, AnEditorRequestedBeforeThePageExistsOpensOverTheList)
{
    // Set while no page is listening, so the page cannot rely on a change signal and must read the
    // shell's target when it is built.
    shell.setEditor(EditorTarget::newAccount());
    auto view = page();
    ASSERT_TRUE(view->listView());
    ASSERT_TRUE(view->editor());
    EXPECT_TRUE(view->editor()->target().isNew());
}

TEST_F(AccountsPageTest, SavingANewAccountShowsItsDetailAndCancellingChangesNothing)
{
    auto view = page();
    shell.setEditor(EditorTarget::newAccount());
    ASSERT_TRUE(view->editor());
    // Cancelling has to clear the shell's target as well as close the editor. A target left behind
    // would open the editor again on the next page.
    QTest::mouseClick(view->editor()->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(shell.editor());
    EXPECT_FALSE(view->editor());
    EXPECT_TRUE(manager->profiles().isEmpty());
    EXPECT_TRUE(view->listView());

    // The same request a second time must open a new editor, which works only if the cancelled one
    // was fully cleared away.
    shell.setEditor(EditorTarget::newAccount());
    ASSERT_TRUE(view->editor());
    view->editor()->nameField()->setText(QStringLiteral("Fresh"));
    QTest::mouseClick(view->editor()->primaryButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(manager->profiles().size(), 1);
    EXPECT_FALSE(shell.editor());
    // Saving moves from the list to the new account's detail, though the test never sets a
    // selection itself.
    ASSERT_TRUE(view->detailView());
    EXPECT_EQ(view->detailView()->profile().name, QStringLiteral("Fresh"));
}

TEST_F(AccountsPageTest, TabThenReturnOpensAnAccount)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    auto view = page();
    // Qt gives the keyboard focus only to widgets in the active window; without this,
    // focusWidget() could be null and the key press would have no target.
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    auto *card = view->findChild<AIAccountCard *>();
    ASSERT_TRUE(card);
    // Walks the Tab order from the first button on the page and collects what it meets, so a card
    // that refuses Tab focus would be missing from the list.
    const QList<QWidget *> walked = tabWalk(view->findChild<KelvoButton *>());
    ASSERT_TRUE(walked.contains(card)) << "Tab reaches the card";

    // The walk may end on any widget, so the card is given the focus again, with the reason a real
    // Tab would give.
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(shell.selectedProfileID(), desk.id);
    ASSERT_TRUE(view->detailView());
    EXPECT_EQ(view->detailView()->profile().name, QStringLiteral("Desk"));
}

// Back to the list from an account whose detail had the keyboard, or whose crumb went with it,
// the keyboard lands on that account's card; from elsewhere (the sidebar) it stays there.
TEST_F(AccountsPageTest, BackToTheListTheKeyboardLandsOnTheCardLeft)
{
    addAccount(*manager, QStringLiteral("Desk"));
    // The account left is the second of two, so a page that simply focused its first card would
    // fail.
    const Profile work = addAccount(*manager, QStringLiteral("Work"));
    auto view = page();
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // Looks the card up anew at each call, because going back to the list may build new cards.
    // Hidden cards are skipped: one that is on its way out can still be a child of the page.
    const auto cardOf = [&view](const Profile &profile) -> QWidget * {
        for (AIAccountCard *card : view->findChildren<AIAccountCard *>()) {
            if (card->profile().id == profile.id && card->isVisible())
                return card;
        }
        return nullptr;
    };
    // Two ways to lose the keyboard: with the detail when it is taken down, or before that, with
    // nothing focused at all. In a failure message 0 is the first and 1 the second.
    enum class Keyboard { inTheDetail, onNothing };
    for (const Keyboard keyboard : {Keyboard::inTheDetail, Keyboard::onNothing}) {
        shell.setSelectedProfileID(work.id);
        ASSERT_TRUE(view->detailView());
        if (keyboard == Keyboard::inTheDetail)
            view->detailView()->findChild<KelvoButton *>()->setFocus(Qt::TabFocusReason);
        else if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        // Clearing the selection is the way back to the list. The focus must be right when the
        // call returns, as no events are run before it is checked.
        shell.setSelectedProfileID(std::nullopt);
        ASSERT_TRUE(cardOf(work));
        EXPECT_EQ(QApplication::focusWidget(), cardOf(work)) << int(keyboard);
    }

    // Plays a field outside the detail, such as one in the sidebar; focus there is the user's
    // choice and must not be taken away.
    QLineEdit elsewhere;
    shell.setSelectedProfileID(work.id);
    elsewhere.setParent(view.get());
    elsewhere.show();
    // Given the focus after the detail has opened, so that opening it cannot move the keyboard
    // away again.
    elsewhere.setFocus(Qt::TabFocusReason);
    shell.setSelectedProfileID(std::nullopt);
    EXPECT_EQ(QApplication::focusWidget(), &elsewhere);
    // A Qt parent deletes its children, and this field lives on the stack, so it leaves the page
    // before either of them is destroyed.
    elsewhere.setParent(nullptr);
}

TEST_F(AccountsPageTest, EditingFromTheDetailKeepsTheSameDetail)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    shell.setSelectedProfileID(desk.id);
    auto view = page();
    ASSERT_TRUE(view->detailView());
    // Kept to compare identities after the save: a detail rebuilt with the new name would show the
    // right text and still fail.
    AccountDetailView *detail = view->detailView();
    shell.setEditor(EditorTarget::edit(desk));
    ASSERT_TRUE(view->editor());
    view->editor()->nameField()->setText(QStringLiteral("Desk 2"));
    // Return is sent to the line edit inside the name field and has to save just as the primary
    // button does.
    QTest::keyClick(view->editor()->nameField()->editor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(manager->profiles().at(0).name, QStringLiteral("Desk 2"));
    EXPECT_EQ(view->detailView(), detail) << "the same detail stays";
}

// The detail stays on screen through edits of its account: each action starts from the
// account as it is when it runs, so a second edit keeps the first and the deletion names the
// account's current name.
TEST_F(AccountsPageTest, EditsFromTheDetailBuildOnEachOther)
{
    // Starts with a name, colour and symbol that the edits below replace, so a value left over
    // from the beginning is easy to recognise.
    const auto added = manager->add(QStringLiteral("Personal Code"), AIProvider::claudeDesktop, ProfileColor::teal,
                                    QStringLiteral("bolt.fill"));
    ASSERT_TRUE(added);
    shell.setSelectedProfileID(added->id);
    auto view = page();
    ASSERT_TRUE(view->detailView());
    AccountDetailView *detail = view->detailView();
    // Runs one full edit: opens the editor from the detail's own button, applies the change and
    // saves. It uses the detail found at the start each time, so that detail has to survive each
    // save.
    const auto editFromTheDetail = [&](const std::function<void(ProfileEditor *)> &change) {
        QTest::mouseClick(detail->editButton(), Qt::LeftButton);
        ASSERT_TRUE(view->editor());
        change(view->editor());
        QTest::mouseClick(view->editor()->primaryButton(), Qt::LeftButton);
        settle();
        ASSERT_FALSE(view->editor());
    };
    // Clicks the choice whose value matches, as a user would. If none matches nothing is clicked,
    // and the checks on the saved account show it.
    const auto choose = [](const auto &choices, const auto &wanted, const auto &valueOf) {
        for (auto *choice : choices) {
            if (valueOf(choice) == wanted)
                QTest::mouseClick(choice, Qt::LeftButton);
        }
    };

    editFromTheDetail([&](ProfileEditor *editor) {
        editor->nameField()->setText(QStringLiteral("Personal"));
        choose(editor->swatches(), ProfileColor::pink, [](ColorSwatch *swatch) { return swatch->profileColor(); });
        choose(editor->symbolTiles(), QStringLiteral("gamecontroller.fill"),
               [](IconChoiceTile *tile) { return tile->symbol(); });
    });
    // The editor has to open with the results of the first edit. This time only the colour
    // changes, so an editor filled from the account as first shown would save "Personal Code" and
    // the old symbol back.
    editFromTheDetail([&](ProfileEditor *editor) {
        EXPECT_EQ(editor->name(), QStringLiteral("Personal"));
        EXPECT_EQ(editor->color(), ProfileColor::pink);
        EXPECT_EQ(editor->symbol(), QStringLiteral("gamecontroller.fill"));
        choose(editor->swatches(), ProfileColor::green, [](ColorSwatch *swatch) { return swatch->profileColor(); });
    });
    ASSERT_EQ(view->detailView(), detail);

    // Loaded from the store's file and not taken from the manager's list, so the edits must have
    // reached the disk.
    const QList<Profile> saved = manager->store().load();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.at(0).name, QStringLiteral("Personal"));
    EXPECT_EQ(saved.at(0).color, ProfileColor::green);
    EXPECT_EQ(saved.at(0).symbol, QStringLiteral("gamecontroller.fill"));

    // Runs the menu entry without opening a popup. The title must use the name from the first
    // edit, though the detail was built with "Personal Code".
    detail->menu()->run(AccountMenu::Item::remove);
    ASSERT_TRUE(view->deletionDialog());
    EXPECT_EQ(view->deletionDialog()->titleLabel()->text(), QStringLiteral("Delete “Personal”?"));
}

TEST_F(AccountsPageTest, MovingTheShownAccountToTheTrashReturnsToTheList)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    const QString folder = manager->store().profileFolder(desk.id);
    // Adding an account need not create its folder, so one is made here to have something to move
    // to the trash.
    QDir().mkpath(folder);
    shell.setSelectedProfileID(desk.id);
    auto view = page();
    ASSERT_TRUE(view->detailView());

    shell.setDeleting(desk);
    ASSERT_TRUE(view->deletionDialog());
    EXPECT_EQ(view->deletionDialog()->titleLabel()->text(), QStringLiteral("Delete “Desk”?"));
    EXPECT_EQ(view->deletionDialog()->button(KelvoAlert::Role::destructive)->text(), QStringLiteral("Move to Trash"));
    // Confirming has several results that must agree: the request and the selection are cleared in
    // the shell, the account leaves the manager, and its folder leaves the store.
    QTest::mouseClick(view->deletionDialog()->button(KelvoAlert::Role::destructive), Qt::LeftButton);
    settle();
    EXPECT_FALSE(shell.deleting());
    EXPECT_FALSE(shell.selectedProfileID());
    EXPECT_TRUE(manager->profiles().isEmpty());
    EXPECT_TRUE(view->listView());
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The trash keeps the removed items under "files", so an entry there shows that the folder was
    // moved and not erased.
    EXPECT_FALSE(QDir(AppPaths::trashFolder() + QStringLiteral("/files")).isEmpty()) << "the folder is in the trash";
}

TEST_F(AccountsPageTest, CancellingTheConfirmationRemovesNothing)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    auto view = page();
    shell.setDeleting(desk);
    ASSERT_TRUE(view->deletionDialog());
    // Escape goes to the dialog itself and must count as cancelling: the request is cleared from
    // the shell and the account stays.
    QTest::keyClick(view->deletionDialog(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(shell.deleting());
    EXPECT_EQ(manager->profiles().size(), 1);
}

TEST_F(AccountsPageTest, ARefusedRemovalLeavesTheAccountWithItsError)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    shell.setSelectedProfileID(desk.id);
    auto view = page();
    // The confirmation opens while nothing is running, so the refusal cannot come from the moment
    // of asking; it has to come from a check made when the removal is carried out.
    shell.setDeleting(desk);
    // The instance starts while the confirmation is open.
    ASSERT_TRUE(finishes(manager->open(desk)));
    ASSERT_TRUE(view->deletionDialog());
    QTest::mouseClick(view->deletionDialog()->button(KelvoAlert::Role::destructive), Qt::LeftButton);
    settle();
    EXPECT_EQ(manager->profiles().size(), 1);
    // The page goes back to the list even though nothing was removed, and the account's card there
    // carries the manager's reason.
    ASSERT_TRUE(view->listView());
    ASSERT_EQ(view->listView()->cards().size(), 1);
    EXPECT_EQ(view->listView()->cards().at(0)->errorLabel()->text(),
              QStringLiteral("Stop this account's Claude window before deleting it."));
}

TEST(AccountsPageTexts, TheDeletionMessageSaysWhatHappensToTheSignIn)
{
    Profile desk;
    desk.provider = AIProvider::claudeDesktop;
    Profile code;
    code.provider = AIProvider::claudeCode;
    // Only the provider is set, because the message depends on it alone. The two clients lose
    // different things, so neither text may contain the other's wording.
    EXPECT_TRUE(AccountsPage::deletionMessage(desk).startsWith(QStringLiteral("This account's sign-in, history")));
    EXPECT_TRUE(AccountsPage::deletionMessage(code).contains(QStringLiteral("Claude Code sign-in is deleted")));
    EXPECT_FALSE(AccountsPage::deletionMessage(code).contains(QStringLiteral("sign-in, history")));
    // With no account to delete the title is still well formed, with nothing between the quotation
    // marks.
    EXPECT_EQ(AccountsPage::deletionTitle(std::nullopt), QStringLiteral("Delete “”?"));
}

/*
 * Checks which buttons and menu items an account offers, first as plain tables from state to text,
 * then on live widgets over a real profile manager. The live tests press buttons or run menu items
 * and wait for the manager's running, busy and checking sets to settle before they read the
 * widgets again. Handlers on the manager's signals record what is enabled or focused in the middle
 * of the work, a state that is gone once the wait ends. The last group sends folder reveals to a
 * fake file manager, present or absent.
 */
#include "Pages/Accounts/AccountActions.h"
#include "Pages/Accounts/AccountMenu.h"

#include "Accounts/ManagerTestSupport.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "DesignSystem/Components/ButtonHold.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"
#include "Common/TestPaths.h"
#include "FakeFileManager/FakeFileManager.h"
#include "Widgets/WidgetTesting.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>

using namespace WidgetTesting;
using Command = AccountActions::Command;
using Item = AccountMenu::Item;
using KelvoTest::FakeFileManager;

namespace {

// A button as the table writes it: its command, and "-" when disabled.
QString shown(const QList<AccountActions::Button> &buttons)
{
    // Turns a list of buttons into one line that a table can hold: an enabled Show and a disabled
    // Stop become "Show -Stop".
    QStringList parts;
    for (const auto &button : buttons) {
        QString name;
        // There is no default branch, so compilers that check enum switches can warn when a
        // command is added without a name here.
        switch (button.command) {
        case Command::open: name = QStringLiteral("Open"); break;
        case Command::show: name = QStringLiteral("Show"); break;
        case Command::stop: name = QStringLiteral("Stop"); break;
        case Command::signIn: name = QStringLiteral("Sign in"); break;
        case Command::openInTerminal: name = QStringLiteral("Terminal"); break;
        case Command::recheck: name = QStringLiteral("Recheck"); break;
        }
        parts.append(button.enabled ? name : QStringLiteral("-") + name);
    }
    return parts.join(QLatin1Char(' '));
}

// The same notation for menu entries, where an entry without a value is a separator, written "|".
// The order is kept, so the tables also fix where the separators stand.
QString shown(const QList<std::optional<AccountMenu::Entry>> &entries)
{
    QStringList parts;
    for (const auto &entry : entries)
        parts.append(entry ? (entry->enabled ? entry->text : QStringLiteral("-") + entry->text) : QStringLiteral("|"));
    return parts.join(QLatin1Char(' '));
}

// Whether a process runs (a zombie waiting to be reaped has ended).
bool alive(pid_t pid)
{
    // Linux gives the state letter after the program name in parentheses, as in "42 (claude) S 1".
    // The name may itself contain a parenthesis, so the search runs from the end; the letter is
    // two characters further on.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process that has ended and been reaped has no such file.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    // A line without a parenthesis cannot be read, and the process then counts as running, so a
    // test that expects its end fails instead of passing by chance.
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

} // namespace

TEST(AccountActions, ButtonsByClientAndState)
{
    struct Case
    {
        AccountActions::Inputs in;
        const char *buttons;
    };
    // For Claude Desktop, running picks the buttons and busy disables them; the other three inputs
    // vary in its rows without effect. For Claude Code, being signed in picks the first button, a
    // check in progress disables both, and a missing tool disables Sign in but leaves Recheck
    // usable.
    const AIProvider desk = AIProvider::claudeDesktop;
    const AIProvider code = AIProvider::claudeCode;
    // provider, running, busy, signed in, checking, claude found
    const Case cases[] = {
        {{desk, false, false, false, false, false}, "Open"},
        {{desk, false, true, false, false, true}, "-Open"},
        {{desk, true, false, false, true, false}, "Show Stop"},
        {{desk, true, true, true, false, true}, "-Show -Stop"},
        {{code, false, false, false, false, true}, "Sign in Recheck"},
        {{code, false, false, false, false, false}, "-Sign in Recheck"},
        {{code, true, true, true, false, true}, "Terminal Recheck"},
        {{code, false, false, true, true, false}, "-Terminal -Recheck"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shown(AccountActions::buttons(c.in)), QString::fromUtf8(c.buttons));
}

TEST(AccountMenu, ItemsByClientAndState)
{
    struct Case
    {
        AccountMenu::Inputs in;
        const char *items;
    };
    // Running enables Restart and disables Delete. The launcher flag swaps Create for Show and
    // Rebuild on a Claude Desktop account and changes nothing for Claude Code, where being signed
    // in enables Sign out while Sign in stays available.
    const AIProvider desk = AIProvider::claudeDesktop;
    const AIProvider code = AIProvider::claudeCode;
    // provider, running, signed in, has launcher
    const Case cases[] = {
        {{desk, false, false, false},
         "Edit… -Restart | Create standalone app | Show data in Files Delete…"},
        {{desk, true, true, true},
         "Edit… Restart | Show standalone app Rebuild standalone app | Show data in Files -Delete…"},
        {{code, false, false, true}, "Edit… Sign in… -Sign out | Show data in Files Delete…"},
        {{code, true, true, false}, "Edit… Sign in… Sign out | Show data in Files -Delete…"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shown(AccountMenu::entries(c.in)), QString::fromUtf8(c.items));
}

namespace {

class AccountCommands : public ComponentTest
{
protected:
    QString root() const { return fake.home.path() + QStringLiteral("/Dunlith"); }

    // The account's full row of buttons in the active window, followed there by another
    // control: where Tab would send the keyboard next.
    AccountActions *actionsInAWindow(const Profile &account)
    {
        // The window owns the row and the button after it, so callers must not delete what they
        // get back.
        auto *actions = new AccountActions(manager.get(), account, AccountActions::Form::full, &window);
        // Qt's default Tab order follows the order of creation, so this button has to be made
        // after the row to come next.
        new KelvoButton(QStringLiteral("Next in the window"), KelvoButtonKind::Secondary, KelvoControlSize::Regular,
                        &window);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return actions;
    }

    FakeClaudeDesktop fake;
    std::shared_ptr<FakeLauncherApps::Log> log = std::make_shared<FakeLauncherApps::Log>();
    std::unique_ptr<ProfileManager> manager = startManager(root(), log);
    // Declared last and so destroyed first: the row inside it goes away while the manager it uses
    // still exists.
    QWidget window;
};

} // namespace

TEST_F(AccountCommands, TheButtonsFollowALaunchAndAStop)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    AccountActions actions(manager.get(), desk, AccountActions::Form::compact);
    AccountMenu menu(manager.get(), desk, {}, {});
    ASSERT_TRUE(actions.button(Command::open));

    // The buttons and the menu as they are while the manager marks the account busy.
    QList<bool> enabledWhileBusy;
    // Connected after the row and the menu were built, so both have already handled the signal
    // when their states are read.
    QObject::connect(manager.get(), &ProfileManager::busyChanged, &actions, [&] {
        if (!manager->busy().contains(desk.id))
            return;
        for (KelvoButton *button : actions.shownButtons())
            enabledWhileBusy.append(button->isEnabled());
        enabledWhileBusy.append(menu.isEnabled());
    });
    ASSERT_TRUE(finishes(manager->open(desk)));
    // An empty list would pass the next check without having shown anything.
    ASSERT_FALSE(enabledWhileBusy.isEmpty());
    EXPECT_FALSE(enabledWhileBusy.contains(true));
    EXPECT_TRUE(actions.button(Command::show)->isEnabled());
    EXPECT_TRUE(actions.button(Command::stop)->isEnabled());
    EXPECT_TRUE(menu.isEnabled());

    // The stop goes through the button, which gives no future to wait on, so the manager's own
    // state is polled. Both sets must be empty: an account may have stopped running and still be
    // busy.
    QTest::mouseClick(actions.button(Command::stop), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->running().isEmpty() && manager->busy().isEmpty(); }, 10000));
    ASSERT_TRUE(actions.button(Command::open));
    EXPECT_EQ(actions.shownButtons().size(), 1);
}

TEST_F(AccountCommands, RestartStartsANewInstanceAfterTheOldOneEnded)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    ASSERT_TRUE(finishes(manager->open(desk)));
    // Kept as a copy, because the manager's entry for this account is replaced by the restart.
    const ClaudeInstance first = manager->running().value(desk.id);

    {
        // The menu goes away at once; the restart goes on without it.
        AccountMenu menu(manager.get(), desk, {}, {});
        menu.run(Item::restart);
    }
    // The contains check is needed: between the two instances value() gives a default instance,
    // whose pid differs from the first one's too.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return manager->running().contains(desk.id) && manager->running().value(desk.id).pid() != first.pid()
               && manager->busy().isEmpty();
    }, 15000));
    EXPECT_FALSE(alive(first.pid())) << "the old instance ended first";
}

TEST_F(AccountCommands, TheClaudeCodeMainButtonFollowsTheRealToolsAnswer)
{
    const Profile code = addAccount(*manager, QStringLiteral("Code"), AIProvider::claudeCode);
    AccountActions actions(manager.get(), code, AccountActions::Form::full);
    // The test home has no claude tool yet, which disables Sign in. Recheck has to stay usable, as
    // it is the way to find a tool installed later.
    EXPECT_FALSE(actions.button(Command::signIn)->isEnabled()) << "no claude tool";

    ASSERT_TRUE(QFileInfo(KelvoTest::claudeTool()).isExecutable()) << "run scripts/setup";
    // The real tool is linked into the test home, where the manager finds it at the next check.
    QDir().mkpath(fake.home.home() + QStringLiteral("/.local/bin"));
    ASSERT_TRUE(QFile::link(KelvoTest::claudeTool(), fake.home.home() + QStringLiteral("/.local/bin/claude")));
    QTest::mouseClick(actions.button(Command::recheck), Qt::LeftButton);
    // Read right after the click with no wait between, so the check must be marked as started
    // before the click returns.
    EXPECT_FALSE(actions.button(Command::recheck)->isEnabled()) << "checking";
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->checkingConnection().isEmpty(); }, 30000));
    ASSERT_TRUE(manager->codeStatus().contains(code.id)) << manager->errors().value(code.id);
    ASSERT_TRUE(actions.button(Command::signIn));
    EXPECT_TRUE(actions.button(Command::signIn)->isEnabled());
    EXPECT_TRUE(actions.button(Command::recheck)->isEnabled());

    // The link goes first, so that the fake installed next is the tool that answers and the real
    // one is left alone.
    QFile::remove(fake.home.home() + QStringLiteral("/.local/bin/claude"));
    makeExecutable(installFakeClaudeTool(fake.home));
    // Started processes inherit the environment, so the answer must be set before the refresh and
    // stay until it has finished.
    qputenv("FAKE_OUT", R"({"loggedIn":true,"email":"me@example.com"})");
    ASSERT_TRUE(finishes(manager->refreshConnection(code)));
    qunsetenv("FAKE_OUT");
    ASSERT_TRUE(actions.button(Command::openInTerminal));
    EXPECT_EQ(actions.button(Command::openInTerminal)->text(), QStringLiteral("Open in a terminal"));
}

// Pressed from the keyboard, a button that waits for its work keeps the keyboard, held; one
// replaced by others hands it to the one in its place: never to the window's next control.
TEST_F(AccountCommands, TheKeyboardStaysOnTheButtonsAsTheyChange)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    AccountActions *actions = actionsInAWindow(desk);

    // Where the keyboard is while the manager marks the account busy.
    QList<bool> heldWithTheKeyboard;
    QObject::connect(manager.get(), &ProfileManager::busyChanged, actions, [&] {
        // If the focus is on nothing or on another kind of widget, the cast gives null and false
        // is recorded, not skipped.
        auto *focused = qobject_cast<KelvoButton *>(QApplication::focusWidget());
        if (manager->busy().contains(desk.id))
            heldWithTheKeyboard.append(focused && actions->isAncestorOf(focused) && ButtonHold::isHeld(focused));
    });
    actions->button(Command::open)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(actions->button(Command::open), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->running().contains(desk.id) && manager->busy().isEmpty(); }, 10000));
    // The list must equal exactly one true: the signal came once with the account busy, and at
    // that moment the focused button was in the row and held.
    EXPECT_EQ(heldWithTheKeyboard, QList<bool> {true}) << "Open, held while the instance starts";
    EXPECT_EQ(QApplication::focusWidget(), actions->button(Command::show)) << "Show takes the place of Open";
    EXPECT_FALSE(ButtonHold::isHeld(actions->button(Command::show)));

    // Focus is on Show after the launch, so it is moved to Stop by hand. When both disappear, Open
    // must receive it.
    actions->button(Command::stop)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(actions->button(Command::stop), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->running().isEmpty() && manager->busy().isEmpty(); }, 10000));
    EXPECT_EQ(QApplication::focusWidget(), actions->button(Command::open)) << "Open takes the place of Show and Stop";
}

// Check sign-in status, pressed with Space, keeps the keyboard while the tool answers and after,
// when the button beside it changes (Sign in becomes Open in a terminal).
TEST_F(AccountCommands, CheckSignInStatusKeepsTheKeyboard)
{
    const Profile code = addAccount(*manager, QStringLiteral("Code"), AIProvider::claudeCode);
    makeExecutable(installFakeClaudeTool(fake.home));
    AccountActions *actions = actionsInAWindow(code);
    ASSERT_TRUE(actions->button(Command::signIn));

    bool heldWhileChecking = false;
    // Recheck is looked up anew at each signal, so the comparison holds even if the row has
    // rebuilt its buttons. The flag starts false, so a check that never reports itself fails the
    // test.
    QObject::connect(manager.get(), &ProfileManager::checkingConnectionChanged, actions, [&] {
        if (manager->checkingConnection().contains(code.id))
            heldWhileChecking = QApplication::focusWidget() == actions->button(Command::recheck)
                                && ButtonHold::isHeld(actions->button(Command::recheck));
    });
    qputenv("FAKE_OUT", R"({"loggedIn":true,"email":"me@example.com"})");
    actions->button(Command::recheck)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(actions->button(Command::recheck), Qt::Key_Space);
    // The set empties when the tool has answered. The fake's answer says signed in, so the
    // neighbouring button changes at the very moment the focus could be lost.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->checkingConnection().isEmpty(); }, 30000));
    qunsetenv("FAKE_OUT");
    EXPECT_TRUE(heldWhileChecking);
    ASSERT_TRUE(actions->button(Command::openInTerminal)) << manager->errors().value(code.id);
    EXPECT_EQ(QApplication::focusWidget(), actions->button(Command::recheck));
    EXPECT_FALSE(ButtonHold::isHeld(actions->button(Command::recheck)));
}

namespace {

// A manager whose reveals go to a recording file manager on the test's own bus.
class AccountReveals : public ComponentTest
{
protected:
    // The presence decides whether a file manager answers on the bus or is absent. The default
    // makes this constructor usable without arguments, as the test framework needs.
    explicit AccountReveals(FakeFileManager::Presence presence = FakeFileManager::Presence::answering)
        : files(home.path() + QStringLiteral("/bin"), presence)
    {
    }

    // Members are built in this order: the home gives the file manager its folder, and the manager
    // starts last, with the file manager's setup already done.
    KelvoTest::TestHome home;
    FakeFileManager files;
    std::shared_ptr<FakeLauncherApps::Log> log = std::make_shared<FakeLauncherApps::Log>();
    std::unique_ptr<ProfileManager> manager = startManager(home.path() + QStringLiteral("/Dunlith"), log);
};

class AccountRevealsWithoutFileManager : public AccountReveals
{
protected:
    // The test framework builds fixtures without arguments, so the other presence needs a class of
    // its own.
    AccountRevealsWithoutFileManager() : AccountReveals(FakeFileManager::Presence::absent) {}
};

} // namespace

TEST_F(AccountReveals, CreateStandaloneAppBuildsItThenShowsIt)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    AccountMenu menu(manager.get(), desk, {}, {});
    menu.run(Item::createApp);
    // The app is generated by the time run returns, while the reveal arrives later over the bus
    // and has to be waited for.
    ASSERT_EQ(log->generated.size(), 1);
    ASSERT_TRUE(files.waitForAnything());
    EXPECT_EQ(files.shownPaths(), QStringList {manager->generatedApps().value(desk.id)});
    // The inputs are read from the manager again, as they would be for a menu made now.
    EXPECT_EQ(AccountMenu::inputs(desk, *manager).hasLauncher, true) << "the menu now offers show and rebuild";
}

TEST_F(AccountReveals, ShowDataCreatesTheFolderForTheUserOnlyAndShowsIt)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    const QString folder = manager->store().profileFolder(desk.id);
    // The folder must be missing at first, or the mode checked below could come from an earlier
    // step and not from showing the data.
    ASSERT_FALSE(QFileInfo::exists(folder)) << "never used";
    AccountMenu menu(manager.get(), desk, {}, {});
    menu.run(Item::showData);
    EXPECT_EQ(KelvoTest::unixMode(folder), 0700);
    ASSERT_TRUE(files.waitForAnything());
    EXPECT_EQ(files.shownPaths(), QStringList {folder});
    // Showing selects an item in its parent folder and opening enters a folder; the two are
    // recorded apart, so this rules out that both happened.
    EXPECT_TRUE(files.openedPaths().isEmpty());
}

TEST_F(AccountRevealsWithoutFileManager, ShowDataOpensTheParentFolder)
{
    const Profile code = addAccount(*manager, QStringLiteral("Code"), AIProvider::claudeCode);
    AccountMenu menu(manager.get(), code, {}, {});
    menu.run(Item::showData);
    // With no file manager to select the item, the fallback opens the folder around it. That takes
    // another route and may be slow, hence the 30 second limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !files.openedPaths().isEmpty(); }, 30000));
    EXPECT_EQ(files.openedPaths(), QStringList {manager->store().root() + QStringLiteral("/profiles")});
    EXPECT_TRUE(files.shownPaths().isEmpty());
}

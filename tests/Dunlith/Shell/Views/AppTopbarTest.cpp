/*
 * Checks the bar at the top of the window: the page title or breadcrumb, the notifications behind
 * the bell and the search pill. The Topbar fixture places the bar in a plain window and feeds it a
 * shell and an account manager. The cases change the shell or use mouse and keyboard, then read
 * the bar's widgets. What the bell lists depends on the manager, so the cases that want
 * notifications break the Claude Desktop path and the accounts file before the manager starts. The
 * focus cases need the window to be active first.
 */
#include "Shell/Views/AppTopbar.h"
#include "Platform/Preferences.h"
#include "DesignSystem/Components/Breadcrumb.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "DesignSystem/Components/IconButton.h"
#include "KelvoCore/KelvoProject.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "Accounts/ManagerTestSupport.h"
#include "Shell/Views/NotificationsPanel.h"
#include "DesignSystem/Components/PlainTextButton.h"
#include "Shell/Views/SearchPill.h"
#include "Shell/Model/ShellModel.h"
#include "DesignSystem/Components/Toast.h"

#include "Widgets/WidgetTesting.h"

#include <gmock/gmock.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>

namespace {

// The bar at the top of a window, which the notifications panel lies over.
struct Topbar
{
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    AppEnvironment environment;
    // Declared after the shell and the settings so that it is destroyed before them, taking the
    // bar with it.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Owned by the window, its Qt parent; it must not be deleted here.
    AppTopbar *view = nullptr;

    explicit Topbar(ProfileManager *manager)
    {
        environment.shell = &shell;
        environment.preferences = preferences.get();
        environment.manager = manager;
        view = new AppTopbar(environment, window.get());
        view->resize(900, AppTopbar::barHeight);
        // Much taller than the bar, because the notifications panel opens below the bar and has to
        // find room in this window.
        window->resize(900, 600);
        window->show();
    }

    // Returns false if the window does not become active in time. Cases that check the keyboard
    // assert it, since focus is not reported for an inactive window.
    bool activate() const
    {
        QApplication::setActiveWindow(window.get());
        return QTest::qWaitForWindowActive(window.get());
    }

    // Looked up on each call: the widget under this name is a label for a lone title and a
    // breadcrumb for a detail, so a kept pointer could outlive its widget.
    QWidget *location() const { return view->findChild<QWidget *>(QStringLiteral("location")); }
};

// Gives the object names in the order findChildren() meets the toasts, which lets a case compare
// both which notices are there and how they are ordered.
QStringList toastIds(const NotificationsPanel *panel)
{
    QStringList ids;
    for (const Toast *toast : panel->findChildren<Toast *>())
        ids.append(toast->objectName());
    return ids;
}

} // namespace

TEST(AppTopbar, LocationShowsTheTitleOrABreadcrumb)
{
    FakeClaudeDesktop fake;
    auto manager = startManager(fake.home.path() + QStringLiteral("/Dunlith"));
    const Profile work = addAccount(*manager, QStringLiteral("Work"));
    Topbar bar(manager.get());
    ShellModel &shell = bar.shell;

    // The cases run in turn on one shell and build on each other. "Open project", for instance,
    // sets only a name and relies on the id "p1" that the case before it selected.
    struct Case
    {
        const char *name;
        std::function<void()> setUp;
        QStringList crumbs;
    } const cases[] = {
        {"accounts, nothing selected", [&] { shell.go(AppDestination::aiAccounts); }, {"AI Accounts"}},
        {"accounts, unknown account", [&] { shell.showAccount(QUuid::createUuid()); }, {"AI Accounts"}},
        {"accounts, listed account", [&] { shell.showAccount(work.id); }, {"AI Accounts", "Work"}},
        {"projects, id without name", [&] {
             // An id alone adds no crumb: until the project's name is known there is nothing to
             // show after "Projects".
             shell.go(AppDestination::projects);
             shell.setSelectedProjectID(QStringLiteral("p1"));
         }, {"Projects"}},
        {"projects, open project", [&] { shell.setSelectedProjectName(QStringLiteral("Atlas")); },
         {"Projects", "Atlas"}},
        {"another page keeps its title", [&] {
             // An account is selected, but the page is not the accounts page, so the selection
             // must not show up as a second crumb.
             shell.setDestination(AppDestination::analytics);
             shell.setSelectedProfileID(work.id);
         }, {"Analytics"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        EXPECT_EQ(bar.view->crumbs(), c.crumbs);
        // A single crumb has to be a plain label and a longer path a Breadcrumb, so the type of
        // the widget is checked along with its text.
        if (c.crumbs.size() == 1) {
            auto *label = qobject_cast<KelvoLabel *>(bar.location());
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), c.crumbs.front());
        } else {
            auto *breadcrumb = qobject_cast<Breadcrumb *>(bar.location());
            ASSERT_TRUE(breadcrumb);
            EXPECT_EQ(breadcrumb->items(), c.crumbs);
        }
    }

    // The page crumb takes a detail back to its list.
    KelvoProject atlas;
    atlas.id = QStringLiteral("p1");
    atlas.name = QStringLiteral("Atlas");
    // Sets the page, the id and the name in one call, where the table above did it in separate
    // steps.
    shell.showProject(atlas);
    auto *breadcrumb = qobject_cast<Breadcrumb *>(bar.location());
    ASSERT_TRUE(breadcrumb);
    QTest::mouseClick(breadcrumb->crumbs().front(), Qt::LeftButton);
    EXPECT_EQ(shell.selectedProjectID(), std::nullopt);
    // The last case of the table left the Work account selected, so this also shows that the
    // selection does not survive the way to the project and back.
    EXPECT_EQ(shell.selectedProfileID(), std::nullopt);
    EXPECT_EQ(bar.view->crumbs(), QStringList {QStringLiteral("Projects")});
    EXPECT_TRUE(qobject_cast<KelvoLabel *>(bar.location()));
}

TEST(AppTopbar, ANarrowBarNarrowsTheSearchPillBeforeAnyPageTitle)
{
    FakeClaudeDesktop fake;
    auto manager = startManager(fake.home.path() + QStringLiteral("/Dunlith"));
    Topbar bar(manager.get());
    // Little more than half of the fixture's 900 pixels, so something in the bar has to give way.
    bar.view->resize(480, AppTopbar::barHeight);
    const auto *pill = bar.view->findChild<SearchPill *>();
    for (const AppDestination destination : allCases<AppDestination>()) {
        SCOPED_TRACE(title(destination).toStdString());
        bar.shell.go(destination);
        // The sizes below are only worth reading once the layout has come to rest after the change
        // of page.
        ASSERT_TRUE(WidgetTesting::settle(bar.view));
        EXPECT_THAT(WidgetTesting::elidedTexts(bar.view), testing::IsEmpty());
        // The pill may shrink, but not below its own minimum, and it may not be pushed out of the
        // bar to save the title.
        EXPECT_GE(pill->width(), pill->minimumSizeHint().width());
        EXPECT_LE(pill->geometry().right(), bar.view->width());
    }
}

TEST(AppTopbar, BellListsTheNotificationsInOrder)
{
    KelvoTest::TestHome home;
    // No Claude Desktop, and an accounts file that cannot be read.
    qputenv(ClaudeApp::overrideVariable, (home.path() + QStringLiteral("/missing/claude-desktop")).toUtf8());
    const QString root = home.path() + QStringLiteral("/Dunlith");
    home.writeFile(QStringLiteral("Dunlith/profiles.json"), "{ not json");
    auto manager = startManager(root);
    ASSERT_TRUE(manager->globalError());
    Topbar bar(manager.get());
    // The badge shows before the panel has ever been opened.
    EXPECT_EQ(bar.view->bell()->symbol(), QStringLiteral("bell.badge"));

    QTest::mouseClick(bar.view->bell(), Qt::LeftButton);
    NotificationsPanel *panel = bar.view->notificationsPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(bar.view->bell()->isActive());
    // The missing application comes before the unreadable accounts file. The "caught up" line is
    // for an empty list and must be absent here.
    EXPECT_EQ(toastIds(panel), (QStringList {QStringLiteral("claude-missing"), QStringLiteral("global-error")}));
    EXPECT_EQ(panel->findChild<QWidget *>(QStringLiteral("caughtUp")), nullptr);
    // Under the bell, its trailing edge at the bell's, inside the window.
    const QRect bell(bar.view->bell()->mapTo(bar.window.get(), QPoint()), bar.view->bell()->size());
    EXPECT_EQ(panel->geometry().right(), bell.right());
    EXPECT_GT(panel->geometry().top(), bell.bottom());
    EXPECT_LE(panel->geometry().bottom(), bar.window->height());

    // A click elsewhere closes it: the bell is drawn inactive again.
    QTest::mouseClick(bar.location(), Qt::LeftButton);
    EXPECT_FALSE(bar.view->isShowingNotifications());
    EXPECT_FALSE(bar.view->bell()->isActive());
    qunsetenv(ClaudeApp::overrideVariable);
}

// From the keyboard: the bell opens the panel, which takes the keyboard on its first row; Tab,
// Shift+Tab and the arrows go from row to row inside it; Esc closes it and gives the keyboard
// back to the bell. A screen reader meets a dialog named "Notifications" whose rows are list
// items named by their titles, described by their messages, not notices announced anew.
TEST(AppTopbar, TheNotificationsPanelIsReadAndWalkedFromTheKeyboard)
{
    KelvoTest::TestHome home;
    // The same two faults as in the case above, which gives the panel exactly two rows to walk
    // through.
    qputenv(ClaudeApp::overrideVariable, (home.path() + QStringLiteral("/missing/claude-desktop")).toUtf8());
    home.writeFile(QStringLiteral("Dunlith/profiles.json"), "{ not json");
    auto manager = startManager(home.path() + QStringLiteral("/Dunlith"));
    Topbar bar(manager.get());
    ASSERT_TRUE(bar.activate());
    IconButton *bell = bar.view->bell();
    // The focus goes to the bell first and Space opens the panel from there, so that closing it
    // has a place to give the keyboard back to.
    bell->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bell, Qt::Key_Space);
    NotificationsPanel *panel = bar.view->notificationsPanel();
    ASSERT_TRUE(panel);
    const QList<QWidget *> rows = panel->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), rows.at(0));

    QAccessibleInterface *dialog = QAccessible::queryAccessibleInterface(panel);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("Notifications"));
    for (QWidget *row : rows) {
        QAccessibleInterface *item = QAccessible::queryAccessibleInterface(row);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        // The cast holds because both rows here are notices. An empty panel has a label as its row
        // instead.
        EXPECT_EQ(item->text(QAccessible::Name), static_cast<Toast *>(row)->title());
        EXPECT_EQ(item->text(QAccessible::Description), static_cast<Toast *>(row)->message().value_or(QString()));
        EXPECT_TRUE(WidgetTesting::marksFocus(row)) << "the row the keyboard is on shows it";
    }
    // Starts the walk from the first row, wherever the checks above left the focus.
    rows.at(0)->setFocus(Qt::TabFocusReason);

    // Tab wraps round and the arrows stop at the ends. With two rows, Tab goes 0 to 1 and then
    // back to 0, Shift+Tab goes from 0 to 1, Up goes to 0 and stays there when pressed again, and
    // Down does the same at 1.
    struct Step
    {
        int key;
        int row;
    } const steps[] = {{Qt::Key_Tab, 1}, {Qt::Key_Tab, 0}, {Qt::Key_Backtab, 1}, {Qt::Key_Up, 0},
                       {Qt::Key_Up, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 1}};
    for (const Step &step : steps) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(step.key));
        EXPECT_EQ(QApplication::focusWidget(), rows.at(step.row)) << step.key;
    }

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(bar.view->isShowingNotifications());
    EXPECT_EQ(QApplication::focusWidget(), bell);

    // The bell pressed again closes an open panel, the keyboard back on it; a shortcut taking
    // the keyboard elsewhere closes it and leaves the keyboard there.
    QTest::keyClick(bell, Qt::Key_Space);
    ASSERT_TRUE(bar.view->isShowingNotifications());
    // The click lands outside the panel and on the button that opens it, so it must end with the
    // panel closed and not closed and opened again.
    QTest::mouseClick(bell, Qt::LeftButton);
    EXPECT_FALSE(bar.view->isShowingNotifications());
    EXPECT_EQ(QApplication::focusWidget(), bell);
    QTest::keyClick(bell, Qt::Key_Space);
    ASSERT_TRUE(bar.view->isShowingNotifications());
    // Unlike Esc, this way of closing must not hand the keyboard back to the bell, or the shortcut
    // would lose the focus it has just asked for.
    bar.view->searchPill()->setFocus(Qt::ShortcutFocusReason);
    EXPECT_FALSE(bar.view->isShowingNotifications());
    EXPECT_EQ(QApplication::focusWidget(), bar.view->searchPill());
    qunsetenv(ClaudeApp::overrideVariable);
}

TEST(AppTopbar, QuietBellSaysAllCaughtUpAndThePillOpensThePalette)
{
    // With a Claude Desktop to be found and a readable root, the manager has nothing to report, so
    // the bell carries no badge.
    FakeClaudeDesktop fake;
    auto manager = startManager(fake.home.path() + QStringLiteral("/Dunlith"));
    Topbar bar(manager.get());
    EXPECT_EQ(bar.view->bell()->symbol(), QStringLiteral("bell"));
    ASSERT_TRUE(bar.activate());
    QTest::mouseClick(bar.view->bell(), Qt::LeftButton);
    ASSERT_TRUE(bar.view->notificationsPanel());
    EXPECT_TRUE(toastIds(bar.view->notificationsPanel()).isEmpty());
    auto *caughtUp = qobject_cast<KelvoLabel *>(
        bar.view->notificationsPanel()->findChild<QWidget *>(QStringLiteral("caughtUp")));
    ASSERT_TRUE(caughtUp);
    EXPECT_EQ(caughtUp->text(), QStringLiteral("You're all caught up."));
    // Its one row, where the keyboard rests and a screen reader reads it.
    EXPECT_EQ(bar.view->notificationsPanel()->rows(), QList<QWidget *> {caughtUp});
    EXPECT_EQ(QApplication::focusWidget(), caughtUp);
    // With a single row Tab wraps onto the same row, so the keyboard does not slip out of the
    // panel.
    QTest::keyClick(caughtUp, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), caughtUp);
    QTest::mouseClick(bar.view->bell(), Qt::LeftButton);
    EXPECT_FALSE(bar.view->isShowingNotifications());

    // The empty stretch between the text and the key cap takes the click too.
    SearchPill *pill = bar.view->searchPill();
    // The full size at 900 pixels of bar, which also places the click below: x 200 of 280 and y 14
    // of 28 is on the pill's middle line, clear of both ends.
    EXPECT_EQ(pill->size(), QSize(280, 28));
    QTest::mouseClick(pill, Qt::LeftButton, {}, QPoint(200, 14));
    EXPECT_TRUE(bar.shell.isPaletteOpen());
}

TEST(AppTopbar, TheSearchPillShowsWhenTheKeyboardIsOnIt)
{
    FakeClaudeDesktop fake;
    auto manager = startManager(fake.home.path() + QStringLiteral("/Dunlith"));
    Topbar bar(manager.get());
    // Qt::TabFocus takes the keyboard by Tab and not by a click, so clicking the pill to open the
    // palette does not move the focus to it.
    EXPECT_EQ(bar.view->searchPill()->focusPolicy(), Qt::TabFocus);
    EXPECT_TRUE(WidgetTesting::marksFocus(bar.view->searchPill()));
}

/*
 * Checks the sidebar by building it on a ShellModel, a settings store and a command set, then
 * clicking, typing or changing the services behind it and reading back what its rows show. The
 * Sidebar fixture wires these into an AppEnvironment; the account manager and the memory hub are
 * handed in by the cases that need them and stay null otherwise. Clicks travel from a row or
 * button into the shell or a command, and the assertions look at both ends. The stored collapse
 * preference and the application version live outside the fixture, so they must be set before a
 * Sidebar is built.
 */
#include "Shell/Model/AppActions.h"
#include "Shell/Views/AppCommands.h"
#include "Shell/Views/AppSidebar.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "MemoryHub/KelvoHub.h"
#include "Accounts/ManagerTestSupport.h"
#include "Platform/Preferences.h"
#include "Shell/Model/ShellModel.h"
#include "DesignSystem/Components/SidebarItem.h"
#include "Shell/Views/SidebarStatusRow.h"
#include "Widgets/WidgetTesting.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// Stands in for the application's actions so that a command can run without opening a window. Only
// the settings call leaves a trace; the others do nothing.
class CountingActions : public AppActions
{
public:
    void openMainWindow() override {}
    void openSettings() override { ++settingsOpened; }
    void runAutoBackup() override {}
    void requestQuit() override {}
    int settingsOpened = 0;
};

// Member order matters: members are destroyed in reverse, so the view goes first, while the shell,
// commands and settings that its environment points to are still alive.
struct Sidebar
{
    std::unique_ptr<QSettings> preferences = Preferences::open();
    // Holds on to the settings opened above, so it has to be declared after them.
    ShellModel shell {*preferences};
    CountingActions actions;
    AppCommands commands {&shell, &actions};
    AppEnvironment environment;
    std::unique_ptr<AppSidebar> view;

    // Both services may be null, which gives a sidebar without accounts or memory behind it. The
    // environment stores plain pointers, so a manager or hub passed in has to outlive the fixture.
    explicit Sidebar(ProfileManager *manager = nullptr, KelvoHub *kelvo = nullptr)
    {
        environment.shell = &shell;
        environment.preferences = preferences.get();
        environment.manager = manager;
        environment.kelvo = kelvo;
        environment.actions = &actions;
        environment.commands = &commands;
        view = std::make_unique<AppSidebar>(environment);
        // Keeps the width the sidebar chose for itself, collapsed or expanded, and sets only the
        // height. The cases on collapsing compare that width.
        view->resize(view->width(), 700);
        view->show();
    }

    // Looks the row up by object name on each call instead of keeping a pointer, so a caller gets
    // the row that is there now, or null if there is none.
    SidebarStatusRow *memoryRow() const { return view->findChild<SidebarStatusRow *>(QStringLiteral("memoryStatus")); }
};

// Sets the two figures the memory line is made from; the other fields keep their defaults.
KelvoStore::Counts counts(qint64 projects, qint64 nodes)
{
    KelvoStore::Counts value;
    value.projects = projects;
    value.nodes = nodes;
    return value;
}

// The program's version for the life of a case (a test run is given none).
struct RunVersion
{
    // Has to be built before the Sidebar that should show the version. Declared first, it is also
    // destroyed last, so the version is cleared after that sidebar is gone.
    explicit RunVersion(const QString &version) { QCoreApplication::setApplicationVersion(version); }
    ~RunVersion() { QCoreApplication::setApplicationVersion(QString()); }
};

} // namespace

TEST(AppSidebar, MemoryTextTable)
{
    // The order of precedence is an open error, then no projects, then the figures. The first row
    // has 3 projects and 42 memories and still reads as unavailable; the second has 12 memories
    // but no project and still reads as empty. The rows with a 1 check the singular of either word
    // apart from the other.
    struct Case
    {
        std::optional<QString> openError;
        KelvoStore::Counts counts;
        QString text;
    } const cases[] = {
        {QStringLiteral("disk I/O error"), counts(3, 42), QStringLiteral("Memory unavailable")},
        {std::nullopt, counts(0, 12), QStringLiteral("Memory empty — run /setup")},
        {std::nullopt, counts(1, 5), QStringLiteral("1 project · 5 memories")},
        {std::nullopt, counts(2, 1), QStringLiteral("2 projects · 1 memory")},
        {std::nullopt, counts(3, 42), QStringLiteral("3 projects · 42 memories")},
        {std::nullopt, counts(20, 9999), QStringLiteral("20 projects · 9,999 memories")},
        // Five figures do not fit the sidebar with a separator: the short form keeps the line whole.
        {std::nullopt, counts(20, 10040), QStringLiteral("20 projects · 10K memories")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppSidebar::memoryText(c.openError, c.counts), c.text) << c.text.toStdString();
}

// The widest lines a large memory gives still fit the expanded sidebar beside their symbol.
TEST(AppSidebar, TheMemoryLineOfALargeMemoryFitsTheSidebar)
{
    // The expanded width less 8 pixels on either side, which is what the whole row may take,
    // symbol included.
    const int room = AppSidebar::expandedWidth - 2 * 8;
    // 9,999 is the longest figure written out, 10040 the first kind to be shortened, and 99 with
    // 999999 tries wide values on both sides of the dot.
    for (const KelvoStore::Counts &large : {counts(20, 9999), counts(20, 10040), counts(99, 999999)}) {
        const QString text = AppSidebar::memoryText(std::nullopt, large);
        const SidebarStatusRow row(QStringLiteral("brain"), KelvoTone::neutral, text, QString(), false);
        EXPECT_LE(row.sizeHint().width(), room) << text.toStdString();
    }
}

TEST(AppSidebar, MemoryRowFollowsAnOpenAnEmptyAndAFailingHub)
{
    KelvoTest::TestHome home;
    KelvoHub hub(home.path() + QStringLiteral("/memory/kelvo.sqlite"));
    // Stops the case here if the database did not open, since the store is dereferenced below.
    ASSERT_TRUE(hub.store());
    Sidebar sidebar(nullptr, &hub);
    EXPECT_EQ(sidebar.memoryRow()->text(), QStringLiteral("Memory empty — run /setup"));
    EXPECT_EQ(sidebar.memoryRow()->tone(), KelvoTone::neutral);

    // Writing to the store does not by itself update the row; the case asks the hub for new counts
    // further down.
    const auto project = hub.store()->setupProject(QStringLiteral("Atlas"), std::nullopt, QString());
    for (const char *title : {"First", "Second"}) {
        hub.store()->remember(std::nullopt, project.project.id, NodeKind::Note, QLatin1String(title),
                              QStringLiteral("body"), Reliability::Verified, std::nullopt, QStringLiteral("test"));
    }
    // The spy is attached before the refresh so the signal cannot be missed. wait() counts only
    // signals that come after it is called, so the case relies on the counts arriving through the
    // event loop and not inside refreshCounts().
    QSignalSpy counted(&hub, &KelvoHub::countsChanged);
    hub.refreshCounts();
    ASSERT_TRUE(counted.wait());
    EXPECT_EQ(sidebar.memoryRow()->text(), QStringLiteral("1 project · 2 memories"));

    // A database path below a regular file cannot be opened.
    const QString file = home.writeFile(QStringLiteral("plain-file"), "x");
    KelvoHub failing(file + QStringLiteral("/kelvo.sqlite"));
    ASSERT_TRUE(failing.openError());
    // A second fixture with its own shell, because a sidebar is given its hub when it is built.
    Sidebar broken(nullptr, &failing);
    EXPECT_EQ(broken.memoryRow()->text(), QStringLiteral("Memory unavailable"));
    EXPECT_EQ(broken.memoryRow()->tone(), KelvoTone::error);
}

TEST(AppSidebar, AccountsRowCountsRunningInstances)
{
    FakeClaudeDesktop fake;
    auto manager = startManager(fake.home.path() + QStringLiteral("/Dunlith"));
    const Profile first = addAccount(*manager, QStringLiteral("First"));
    const Profile second = addAccount(*manager, QStringLiteral("Second"));
    Sidebar sidebar(manager.get());
    SidebarItem *accounts = sidebar.view->item(AppDestination::aiAccounts);
    // With nothing running the row has no trailing text at all, not a "0".
    EXPECT_EQ(accounts->trailing(), std::nullopt);

    const QFuture<void> openingFirst = manager->open(first);
    const QFuture<void> openingSecond = manager->open(second);
    // Read before either future is waited for: an instance that is still opening already counts,
    // so two calls to open() give "2" at once.
    EXPECT_EQ(accounts->trailing(), QStringLiteral("2"));
    // Both openings have to be over before the stops below, or a stop could meet an instance that
    // is still starting.
    ASSERT_TRUE(finishes(openingFirst));
    ASSERT_TRUE(finishes(openingSecond));
    // The count belongs to the accounts row alone, so the other destinations must stay bare while
    // two instances run.
    for (AppDestination destination : allCasesList<AppDestination>()) {
        if (destination != AppDestination::aiAccounts) {
            EXPECT_EQ(sidebar.view->item(destination)->trailing(), std::nullopt) << toRaw(destination).toStdString();
        }
    }

    // The manager publishes the stops when it sees the instances end.
    manager->stop(first);
    // stop() returns before the instance has ended, so the case runs the event loop until the
    // manager lists one fewer, for at most 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->running().size() == 1; }, 20000));
    // No further wait here: the row has to change together with the manager's list, not some time
    // after it.
    EXPECT_EQ(accounts->trailing(), QStringLiteral("1"));
    manager->stop(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->running().isEmpty(); }, 20000));
    EXPECT_EQ(accounts->trailing(), std::nullopt);
}

TEST(AppSidebar, RowsSelectThePageAndClickingTheShownOneClearsTheSelections)
{
    Sidebar sidebar;
    EXPECT_TRUE(sidebar.view->item(AppDestination::dashboard)->isActive());
    SidebarItem *projects = sidebar.view->item(AppDestination::projects);
    QTest::mouseClick(projects, Qt::LeftButton, {}, projects->rect().center());
    EXPECT_EQ(sidebar.shell.destination(), AppDestination::projects);
    EXPECT_TRUE(projects->isActive());
    EXPECT_FALSE(sidebar.view->item(AppDestination::dashboard)->isActive());

    // Puts the page into a detail, so the second click on the same row has something to clear. The
    // page itself is already the shown one.
    sidebar.shell.setSelectedProjectID(QStringLiteral("p1"));
    QTest::mouseClick(projects, Qt::LeftButton, {}, projects->rect().center());
    EXPECT_EQ(sidebar.shell.selectedProjectID(), std::nullopt);

    // The inset beside the drawn row takes no click.
    SidebarItem *skills = sidebar.view->item(AppDestination::skills);
    // Two pixels from the left edge at mid height is inside the widget but outside what it paints,
    // so the shell must stay on the projects page.
    QTest::mouseClick(skills, Qt::LeftButton, {}, QPoint(2, skills->height() / 2));
    EXPECT_EQ(sidebar.shell.destination(), AppDestination::projects);
}

TEST(AppSidebar, ShowsTheVersionBesideSettingsOnlyWhenTheRunHasOne)
{
    const struct
    {
        const char *version;
        // Null means that no label may exist, which is stricter than an empty text: a run without
        // a version must not leave a bare "v".
        const char *shown;
    } cases[] = {{"1.4.0", "v1.4.0"}, {"", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        RunVersion version {QString::fromLatin1(c.version)};
        Sidebar sidebar;
        const auto *label = sidebar.view->findChild<KelvoLabel *>(QStringLiteral("version"));
        if (c.shown) {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), QString::fromLatin1(c.shown));
        } else {
            EXPECT_EQ(label, nullptr) << "no lone \"v\"";
        }
    }
}

TEST(AppSidebar, CollapsesToIconsAndBackAndTheStateIsKept)
{
    RunVersion version {QStringLiteral("1.4.0")};
    {
        // The inner scope ends this sidebar and its shell before the next one is built, so the two
        // blocks act as two runs that share nothing but the stored preferences.
        Sidebar sidebar;
        EXPECT_EQ(sidebar.view->width(), AppSidebar::expandedWidth);
        auto *toggle = sidebar.view->findChild<IconButton *>(QStringLiteral("sidebarToggle"));
        EXPECT_EQ(toggle->label(), QStringLiteral("Collapse sidebar (Ctrl+Alt+S)"));
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_TRUE(sidebar.shell.isSidebarCollapsed());
        // Read through a settings object opened anew, which shows that the state reached the store
        // and not just the shell.
        EXPECT_TRUE(Preferences::open()->value(QStringLiteral("sidebarCollapsed")).toBool());
        // The shell's state flips at once while the width gets there over time, hence the retrying
        // comparison.
        QTRY_COMPARE(sidebar.view->width(), AppSidebar::collapsedWidth);

        // A collapsed row has no room for its title, so the tooltip carries it. The memory row
        // likewise puts its line of text in front of its usual tooltip.
        SidebarItem *memory = sidebar.view->item(AppDestination::memory);
        EXPECT_TRUE(memory->isCollapsed());
        EXPECT_EQ(memory->toolTip(), QStringLiteral("Memory"));
        EXPECT_EQ(sidebar.memoryRow()->toolTip(),
                  sidebar.memoryRow()->text() + QStringLiteral(" — Kelvo Core memory — details in MCP Servers."));
        // Found again by name, because the press replaced the button and the earlier pointer may
        // no longer be used.
        EXPECT_EQ(sidebar.view->findChild<IconButton *>(QStringLiteral("sidebarToggle"))->label(),
                  QStringLiteral("Expand sidebar (Ctrl+Alt+S)"));
        // The run does have a version here, so the label is absent because of the collapse.
        EXPECT_EQ(sidebar.view->findChild<QWidget *>(QStringLiteral("version")), nullptr);
    }
    {
        // The next run starts collapsed; toggling back restores the width and the preference.
        Sidebar sidebar;
        EXPECT_TRUE(sidebar.shell.isSidebarCollapsed());
        // Compared directly, without retrying: a sidebar that starts collapsed has its narrow
        // width from the beginning.
        EXPECT_EQ(sidebar.view->width(), AppSidebar::collapsedWidth);
        EXPECT_EQ(sidebar.view->item(AppDestination::memory)->toolTip(), QStringLiteral("Memory"));
        QTest::mouseClick(sidebar.view->findChild<IconButton *>(QStringLiteral("sidebarToggle")), Qt::LeftButton);
        QTRY_COMPARE(sidebar.view->width(), AppSidebar::expandedWidth);
        EXPECT_FALSE(Preferences::open()->value(QStringLiteral("sidebarCollapsed")).toBool());
        EXPECT_EQ(sidebar.view->item(AppDestination::memory)->toolTip(), QString());
        EXPECT_EQ(sidebar.memoryRow()->toolTip(), QStringLiteral("Kelvo Core memory — details in MCP Servers."));
    }
}

// Pressing the collapse button makes it anew, in its other place.
TEST(AppSidebar, TheKeyboardStaysOnTheCollapseButtonWhichShowsItsRing)
{
    Sidebar sidebar;
    // Qt reports a focus widget only for the active window, so the focus checks below mean nothing
    // until the window is active.
    QApplication::setActiveWindow(sidebar.view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(sidebar.view.get()));
    // The value is the state expected after the press: the first pass collapses the sidebar, the
    // second expands it.
    for (const bool collapsed : {true, false}) {
        // Fetched inside the loop, since the press in the pass before has replaced the button.
        auto *toggle = sidebar.view->findChild<IconButton *>(QStringLiteral("sidebarToggle"));
        EXPECT_TRUE(WidgetTesting::marksFocus(toggle));
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Space);
        ASSERT_EQ(sidebar.shell.isSidebarCollapsed(), collapsed);
        // Compared by name below, not by pointer, because the focus has to move on to the button
        // that took the old one's place.
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        EXPECT_EQ(focused->objectName(), QStringLiteral("sidebarToggle"));
    }
}

// From the collapse button Tab goes down the pages in their order, then to Settings; Space goes
// to the page it is on. A row shows the keyboard's ring.
TEST(AppSidebar, TabReachesEveryPageAndSpaceGoesThere)
{
    Sidebar sidebar;
    QApplication::setActiveWindow(sidebar.view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(sidebar.view.get()));
    EXPECT_TRUE(WidgetTesting::marksFocus(sidebar.view->findChild<SidebarItem *>()));
    sidebar.view->findChild<IconButton *>(QStringLiteral("sidebarToggle"))->setFocus(Qt::TabFocusReason);
    // The two groups joined in this order are the expected Tab order. A page listed elsewhere in
    // the sidebar would fail at its step with its name in the message.
    QList<AppDestination> pages = workspaceDestinations();
    pages += managementDestinations();
    for (const AppDestination page : pages) {
        // Sent to whichever widget has the keyboard, so a step starts where the last one ended.
        // That works only because Space leaves the focus on the row it activates.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto *item = qobject_cast<SidebarItem *>(QApplication::focusWidget());
        ASSERT_TRUE(item) << toRaw(page).toStdString();
        EXPECT_EQ(item->accessibleName(), title(page));
        QTest::keyClick(item, Qt::Key_Space);
        EXPECT_EQ(sidebar.shell.destination(), page);
        EXPECT_EQ(QApplication::focusWidget(), item) << "the keyboard stays on the page's row";
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("settingsButton"));
}

TEST(AppSidebar, TheGearTriggersTheSettingsCommand)
{
    Sidebar sidebar;
    // Watches the command itself, so the case can tell a gear that goes through the shared action
    // from one that calls openSettings() directly. Both counts must be exactly 1: a click wired
    // twice would give 2.
    QSignalSpy triggered(sidebar.commands.settings(), &QAction::triggered);
    QTest::mouseClick(sidebar.view->findChild<IconButton *>(QStringLiteral("settingsButton")), Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(sidebar.actions.settingsOpened, 1);
}

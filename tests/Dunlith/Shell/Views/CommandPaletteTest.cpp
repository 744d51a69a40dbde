/*
 * Drives the command palette inside the whole AppShell, over a memory stored in a temporary home.
 * The OpenPalette fixture fills the memory, shows the shell and opens the palette through the
 * ShellModel; keys then go to the search field, the model filters its commands and looks up
 * memories, and the cases read the results, the list and the shell's state. The memories come
 * after the keystroke, so typing waits for the search to finish. Closing is also in two steps: the
 * shell's flag drops at once and the palette widget goes later.
 */
#include "Shell/Views/AppShell.h"
#include "Platform/Preferences.h"
#include "Shell/Views/CommandPalette.h"
#include "MemoryHub/KelvoHub.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "Shell/Model/PaletteModel.h"
#include "Shell/Views/AppCommands.h"
#include "Shell/Model/ShellModel.h"
#include "Common/TestHome.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

namespace {

// The shell on a memory of one project and twelve memories titled "Router …", the palette open.
struct OpenPalette
{
    // Comes first because the hub's database lies inside it, and so it is also the last to be
    // destroyed, after the hub.
    KelvoTest::TestHome home;
    KelvoHub hub {home.path() + QStringLiteral("/kelvo.sqlite")};
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    // No actions are passed, so the cases stay with commands that change the shell, such as going
    // to a page.
    AppCommands commands {&shell, nullptr};
    AppEnvironment environment;
    std::unique_ptr<AppShell> view;

    OpenPalette()
    {
        // The memory is filled before the shell is built and the palette opened, so that the first
        // results already include the project.
        const QString project = hub.store()->setupProject(QStringLiteral("Atlas"), std::nullopt, QString()).project.id;
        for (int i = 0; i < 12; ++i) {
            // Titles run from "Router 0" to "Router 11": twelve matches, more than the eight
            // memories the palette will show.
            hub.store()->remember(std::nullopt, project, NodeKind::Note, QStringLiteral("Router %1").arg(i),
                                  QStringLiteral("body"), Reliability::Verified, std::nullopt, QStringLiteral("test"));
        }
        environment.shell = &shell;
        environment.preferences = preferences.get();
        environment.kelvo = &hub;
        environment.commands = &commands;
        view = std::make_unique<AppShell>(environment);
        view->resize(1100, 760);
        view->show();
        QApplication::setActiveWindow(view.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        // Opened only once the window is active, so that the search field can really take the
        // keyboard.
        shell.setPaletteOpen(true);
    }

    CommandPalette *palette() const { return view->palette(); }
    // Types the text and waits for the memories it finds, which follow the keys.
    void type(const QString &text)
    {
        QTest::keyClicks(palette()->searchField(), text);
        // Without this wait a case could read the results while the memories of the last keystroke
        // are still on their way.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !palette()->model()->isSearching(); }));
    }
    // The arrows and Return go to the search field as well: the list is steered from there and
    // does not need the focus.
    void press(Qt::Key key) { QTest::keyClick(palette()->searchField(), key); }
    // Reads the rows from the list's own selection, apart from the palette's selection(), so a
    // case can check that what is highlighted matches what Return would run.
    QList<int> selected() const
    {
        QList<int> list;
        for (const QModelIndex &index : palette()->list()->selectionModel()->selectedIndexes())
            list.append(index.row());
        return list;
    }
};

} // namespace

TEST(CommandPalette, OpensWithEveryCommandUnderGroupHeaders)
{
    OpenPalette open;
    CommandPalette *palette = open.palette();
    ASSERT_TRUE(palette);
    EXPECT_TRUE(palette->isVisible());
    // The palette covers the whole shell, since the area around its panel is the backdrop that
    // takes clicks.
    EXPECT_EQ(palette->geometry(), open.view->rect());
    EXPECT_TRUE(palette->searchField()->hasFocus());
    // This total holds for a memory with one project. "Actions" heads two separate groups, which
    // is why it appears twice in the headers.
    EXPECT_EQ(palette->results().size(), 32);
    EXPECT_EQ(palette->headers(), (QStringList {"Projects", "Navigation", "Actions", "Settings", "Actions"}));
    EXPECT_EQ(open.selected(), QList<int> {0});
    EXPECT_EQ(palette->panel()->geometry().top(), 90);
    EXPECT_EQ(palette->panel()->width(), 580);

    // One letter: ranked commands only, no headers; two: memories follow, at most 8.
    open.type(QStringLiteral("r"));
    EXPECT_TRUE(palette->headers().isEmpty());
    for (const PaletteCommand &command : palette->results())
        EXPECT_FALSE(command.id.startsWith(QLatin1String("memory-")));
    const qsizetype ranked = palette->results().size();
    // The field now holds "ro". All twelve memories match, yet only eight may follow the commands,
    // and they have to be the last eight rows.
    open.type(QStringLiteral("o"));
    const QList<PaletteCommand> results = palette->results();
    ASSERT_GE(results.size(), 8);
    for (qsizetype i = results.size() - 8; i < results.size(); ++i)
        EXPECT_TRUE(results[i].id.startsWith(QLatin1String("memory-"))) << i;
    // Without its eight memories the list must be shorter than it was for "r": the second letter
    // has to narrow the commands as well.
    EXPECT_LT(results.size() - 8, ranked);
}

TEST(CommandPalette, ArrowsMoveWithinTheResultsAndReturnRunsTheHighlightedOne)
{
    OpenPalette open;
    CommandPalette *palette = open.palette();
    // Up on the first row stays there and does not wrap to the end.
    open.press(Qt::Key_Up);
    EXPECT_EQ(palette->selection(), 0);
    open.type(QStringLiteral("go to"));
    const int last = int(palette->results().size()) - 1;
    // At least twelve rows are needed, because the row looked for below is number 10 and must not
    // be the last.
    ASSERT_GE(last, 11);
    // More presses than there are rows to go down, so the last of them must have no effect.
    for (int i = 0; i < 20; ++i)
        open.press(Qt::Key_Down);
    EXPECT_EQ(palette->selection(), last);
    EXPECT_EQ(open.selected(), QList<int> {last});
    // The highlighted row is scrolled into view.
    QListView *list = palette->list();
    const QRect row = list->visualRect(palette->model()->index(last));
    EXPECT_TRUE(list->viewport()->rect().contains(row)) << row.y();

    // The page commands come first (the prefix grade), in page order.
    while (palette->results().at(palette->selection()).id != QStringLiteral("go-mcpServers") && palette->selection() > 0)
        open.press(Qt::Key_Up);
    EXPECT_EQ(palette->selection(), 10);
    open.press(Qt::Key_Return);
    EXPECT_EQ(open.shell.destination(), AppDestination::mcpServers);
    EXPECT_FALSE(open.shell.isPaletteOpen());
    // palette() turns null only after the event loop has run, while the shell's flag above is
    // already false.
    QTRY_VERIFY(!open.palette());
}

TEST(CommandPalette, WithoutResultsReturnStaysAndTheQueryIsShown)
{
    OpenPalette open;
    CommandPalette *palette = open.palette();
    // The spaces around the word are meant: the message has to quote the query exactly as it was
    // typed.
    open.type(QStringLiteral(" zzq "));
    EXPECT_TRUE(palette->results().isEmpty());
    // Said once the memories are searched too.
    QTRY_VERIFY(palette->emptyState()->isVisible());
    EXPECT_FALSE(palette->list()->isVisible());
    EXPECT_EQ(palette->emptyState()->text(), QStringLiteral("No results for “ zzq ”"));
    open.press(Qt::Key_Down);
    // The selection stays 0 on an empty list, so Return has to check for a result before it runs
    // one.
    EXPECT_EQ(palette->selection(), 0);
    open.press(Qt::Key_Return);
    EXPECT_TRUE(open.shell.isPaletteOpen());
    EXPECT_EQ(open.palette(), palette);
}

TEST(CommandPalette, EscapeAndTheBackdropCloseAndReopeningStartsEmpty)
{
    OpenPalette open;
    // Leaves text in the field, so an empty field after reopening shows that nothing was carried
    // over.
    open.type(QStringLiteral("set"));
    open.press(Qt::Key_Escape);
    EXPECT_FALSE(open.shell.isPaletteOpen());
    QTRY_VERIFY(!open.palette());

    open.shell.setPaletteOpen(true);
    ASSERT_TRUE(open.palette());
    EXPECT_EQ(open.palette()->searchField()->text(), QString());
    EXPECT_EQ(open.palette()->selection(), 0);
    // A click on the panel's empty space keeps it; one on the backdrop closes it.
    CommandPalette *palette = open.palette();
    // Sent to the palette in its own coordinates: halfway across the 580 pixel panel and 47 down.
    // The second click, at the lower left of the shell, is outside the panel.
    QTest::mouseClick(palette, Qt::LeftButton, {}, palette->panel()->geometry().topLeft() + QPoint(290, 47));
    EXPECT_TRUE(open.shell.isPaletteOpen());
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(20, 700));
    EXPECT_FALSE(open.shell.isPaletteOpen());
}

TEST(CommandPalette, ClickingARowRunsThatRow)
{
    OpenPalette open;
    CommandPalette *palette = open.palette();
    open.type(QStringLiteral("go to"));
    // Stays -1 if the title is not among the results, and the assertion below then stops the case
    // before the value is used as a row.
    int analytics = -1;
    for (int row = 0; row < palette->results().size(); ++row) {
        if (palette->results().at(row).title == QStringLiteral("Go to Analytics"))
            analytics = row;
    }
    ASSERT_GE(analytics, 0);
    // If the row were already highlighted, a click that merely ran the current selection would
    // pass as well.
    ASSERT_NE(palette->selection(), analytics);
    QListView *list = palette->list();
    // The row has to be in view first, or its rectangle would lie outside the viewport and the
    // click would miss it. The click lands near the right edge, away from the title, since the
    // full width of the row should react.
    list->scrollTo(palette->model()->index(analytics));
    const QRect row = list->visualRect(palette->model()->index(analytics));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 5, row.top() + 3));
    EXPECT_EQ(open.shell.destination(), AppDestination::analytics);
    EXPECT_FALSE(open.shell.isPaletteOpen());
}

TEST(CommandPalette, AKeystrokeFiltersTheModelWithoutBuildingWidgets)
{
    OpenPalette open;
    // 200 more projects and 500 more memories: a palette of a well-used memory.
    KelvoStore &store = *open.hub.store();
    for (int i = 0; i < 200; ++i)
        store.setupProject(QStringLiteral("Project %1").arg(i), std::nullopt, QString());
    const QString project = store.projects(Archived::excluded).constFirst().id;
    for (int i = 0; i < 500; ++i) {
        store.remember(std::nullopt, project, NodeKind::Note, QStringLiteral("Memory %1 about routing").arg(i),
                       QStringLiteral("body"), Reliability::Verified, std::nullopt, QStringLiteral("test"));
    }
    // Closed and opened again so that the new palette is made with the projects added above.
    open.shell.setPaletteOpen(false);
    QTRY_VERIFY(!open.palette());
    open.shell.setPaletteOpen(true);
    CommandPalette *palette = open.palette();
    // One project gave 32 rows, so 200 more reach beyond 400 only by adding more than one row
    // apiece on average.
    ASSERT_GT(palette->results().size(), 400);

    const qsizetype widgets = palette->list()->findChildren<QWidget *>().size();
    // Attached after the palette has opened, so the resets of opening do not count. The ten
    // characters typed below give ten, and the memories one more: 11.
    QSignalSpy resets(palette->model(), &PaletteModel::modelReset);
    open.type(QStringLiteral("memory rou"));
    // The keys come faster than a search: only the text typed last is searched once the first
    // search is over, and only its memories come.
    EXPECT_EQ(resets.count(), 11) << "one filtering per keystroke, and one as the memories come";
    // Compared with the number taken before typing. The rows are painted from the model, so the
    // number of widgets must not follow the number of results.
    EXPECT_EQ(palette->list()->findChildren<QWidget *>().size(), widgets) << "no row widgets";
    EXPECT_FALSE(palette->model()->memorySearchError().has_value());
    EXPECT_TRUE(palette->results().constLast().id.startsWith(QLatin1String("memory-")));
}

// At the smallest window the panel ends inside the shell, and walking down the whole list
// keeps the highlighted row in view.
TEST(CommandPalette, InASmallWindowThePanelAndTheHighlightedRowStayInside)
{
    OpenPalette open;
    open.view->resize(760, 475);
    // Lets the resize and the new layout take effect before the geometry is read.
    QApplication::processEvents();
    CommandPalette *palette = open.palette();
    EXPECT_TRUE(open.view->rect().contains(palette->panel()->geometry()));
    QListView *list = palette->list();
    // Begins at 1 because row 0 is highlighted from the start; after that one press moves exactly
    // one row, headers not counted.
    for (int row = 1; row < palette->results().size(); ++row) {
        open.press(Qt::Key_Down);
        ASSERT_EQ(palette->selection(), row);
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->currentIndex()))) << row;
    }

    // Goes back to the fixture's first size, so a list height that was cut for the small window
    // and then kept would show up here.
    open.view->resize(1100, 760);
    QApplication::processEvents();
    EXPECT_EQ(palette->list()->height(), 360) << "a tall window gives the list its whole height again";
}

// The widget library sheet against the layouts file.
#include "Pages/Dashboard/WidgetLibrary.h"
#include "DashboardFixture.h"

#include "Dashboards/DashboardFile.h"
#include "Pages/Dashboard/WidgetLibraryTile.h"
#include "DesignSystem/Components/KelvoButton.h"

#include <QTest>

#include <gmock/gmock.h>

using WidgetLibraryTest = DashboardFixture;

// The standard layout already holds the other kinds, so their tiles carry a badge and are
// disabled, and activeProjects is the one tile left to click.
TEST_F(WidgetLibraryTest, OnTheStandardLayoutOnlyActiveProjectsCanBeAddedAndArrivesSmallAtTheEnd)
{
    store.add(WidgetKind::recentProjects); // saved once, so the file exists
    WidgetLibrary library(&store);
    library.open();
    ASSERT_EQ(library.tiles().size(), 10);
    QList<WidgetKind> order;
    for (WidgetLibraryTile *tile : library.tiles()) {
        order.append(tile->kind());
        const bool isActiveProjects = tile->kind() == WidgetKind::activeProjects;
        EXPECT_EQ(tile->isEnabled(), isActiveProjects) << toRaw(tile->kind()).toStdString();
        EXPECT_EQ(tile->hasBadge(), !isActiveProjects) << toRaw(tile->kind()).toStdString();
    }
    constexpr auto kinds = allCases<WidgetKind>();
    // The tiles stand in the order of the enum. The tests rely on this when they pick a tile with
    // at(int(kind)).
    EXPECT_EQ(order, QList<WidgetKind>(kinds.begin(), kinds.end()));

    library.tiles().at(int(WidgetKind::activeProjects))->click();
    EXPECT_EQ(library.result(), QDialog::Accepted);
    EXPECT_FALSE(library.isVisible()) << "closed";
    // Reads the layout back from the file and not from the store, which shows that the click also
    // saved it. The new widget must be the last in the list.
    const DashboardLayout saved = DashboardFile::decode(layoutsFile()).layouts.first();
    EXPECT_EQ(saved.widgets.last().kind, WidgetKind::activeProjects);
    EXPECT_EQ(saved.widgets.last().size, BentoSize::Small);
}

TEST_F(WidgetLibraryTest, OnAnEmptyLayoutEveryTileIsEnabledAndRecentActivityArrivesLarge)
{
    // The active layout is copied, emptied and set again, so it keeps its identity and loses only
    // its widgets. The library is built afterwards and never opened: its tiles take clicks without
    // being shown.
    DashboardLayout empty = store.active();
    empty.widgets.clear();
    store.setActive(empty);
    WidgetLibrary library(&store);
    for (WidgetLibraryTile *tile : library.tiles()) {
        EXPECT_TRUE(tile->isEnabled());
        EXPECT_FALSE(tile->hasBadge());
    }
    library.tiles().at(int(WidgetKind::recentActivity))->click();
    ASSERT_EQ(store.active().widgets.size(), 1);
    // The size a widget arrives in depends on its kind: recentActivity comes in large, where
    // activeProjects in the test above comes in small.
    EXPECT_EQ(store.active().widgets.first().size, BentoSize::Large);
}

TEST_F(WidgetLibraryTest, CloseAndEscapeChangeNothing)
{
    // Renaming makes the store write its file, so the comparison at the end is between real
    // contents and not between two missing files.
    store.rename(store.activeID(), "Saved");
    const QByteArray before = layoutsFile();
    {
        WidgetLibrary library(&store);
        library.open();
        library.closeButton()->click();
        EXPECT_EQ(library.result(), QDialog::Rejected);
        EXPECT_FALSE(library.isVisible());
    }
    {
        WidgetLibrary library(&store);
        library.open();
        // The key goes to the window itself, so the sheet has to be on screen first. The close
        // button above is clicked directly and needs no such wait.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&library));
        QTest::keyClick(&library, Qt::Key_Escape);
        EXPECT_FALSE(library.isVisible());
    }
    EXPECT_EQ(layoutsFile(), before);
}

TEST_F(WidgetLibraryTest, TheMarksFollowTheLayoutWhileTheSheetIsOpen)
{
    WidgetLibrary library(&store);
    library.open();
    // The pointer is kept through the removals and the addition below, so the sheet has to update
    // its tiles in place; building them anew would leave it dangling.
    WidgetLibraryTile *tasks = library.tiles().at(int(WidgetKind::activeTasks));
    ASSERT_TRUE(tasks->hasBadge());

    // A copy: each removal changes the store's own list.
    const QList<WidgetInstance> widgets = store.active().widgets;
    for (const WidgetInstance &widget : widgets) {
        // Each widget of the kind is removed, since one left in the layout would keep the badge
        // on.
        if (widget.kind == WidgetKind::activeTasks)
            store.remove(widget.id);
    }
    EXPECT_FALSE(tasks->hasBadge());
    EXPECT_TRUE(tasks->isEnabled());

    store.add(WidgetKind::activeTasks);
    EXPECT_TRUE(tasks->hasBadge());
    EXPECT_FALSE(tasks->isEnabled());
}

TEST_F(WidgetLibraryTest, EveryTitleAndSummaryShowsInFull)
{
    WidgetLibrary library(&store);
    library.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&library));
    // Texts are measured only once the layout has come to rest, as sizes taken earlier could
    // report clipping that is gone a moment later.
    ASSERT_TRUE(WidgetTesting::settle(&library));
    EXPECT_THAT(WidgetTesting::clippedTexts(&library), testing::IsEmpty());
    EXPECT_THAT(WidgetTesting::overflowing(&library), testing::IsEmpty());
}

// The grid's cells: where they go, drag and drop, the size menu and the remove button.
#include "Pages/Dashboard/BentoGrid.h"
#include "DashboardFixture.h"

#include "Base/UuidText.h"
#include "Dashboards/BentoGeometry.h"
#include "Dashboards/DashboardFile.h"
#include "Pages/Dashboard/BentoCell.h"
#include "Pages/Dashboard/DashboardWidgetContent.h"
#include "Pages/Dashboard/DashboardProjectRow.h"
#include "DesignSystem/Components/IconButton.h"

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

namespace {

// The grid is handed its layout by the test. After a change to the store, a test that goes on to
// look at the cells' places or order calls setDashboardLayout again with the active layout.
class BentoGridTest : public DashboardFixture
{
protected:
    // Built after the fixture's own members and destroyed before them, so the pointers that
    // environment() puts together stay valid for as long as the grid lives.
    BentoGrid grid {environment()};

    void SetUp() override
    {
        DashboardFixture::SetUp();
        // The width has to agree with the 1000 given to BentoGeometry::columnWidth below. The
        // height of 10 does not matter, since the grid sets its own from the rows it holds.
        grid.resize(1000, 10);
        grid.setColumns(4);
        grid.setDashboardLayout(store.active());
        grid.show();
    }

    // Drags the text over the cell and drops it; whether the cell took it.
    bool drop(BentoCell *cell, const QString &text)
    {
        // May live on the stack because sendEvent delivers both events before it returns.
        QMimeData mime;
        mime.setText(text);
        const QPointF middle = QRectF(cell->rect()).center();
        QDragEnterEvent enter(middle.toPoint(), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cell, &enter);
        // Read between the two events, as the drop takes the mark away. A cell that marks itself
        // must also take the drop, and one that does not must refuse it.
        const bool targeted = cell->isTargeted();
        QDropEvent dropped(middle, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cell, &dropped);
        EXPECT_FALSE(cell->isTargeted()) << "the mark goes with the drop";
        EXPECT_EQ(targeted, dropped.isAccepted());
        return dropped.isAccepted();
    }

    // Reads the order from the saved file and not from the store, so a move counts once it is
    // written. The file must already hold a layout, because first() needs a non-empty list.
    QList<QUuid> fileOrder() const
    {
        QList<QUuid> ids;
        const DashboardFile file = DashboardFile::decode(layoutsFile());
        for (const WidgetInstance &widget : file.layouts.first().widgets)
            ids.append(widget.id);
        return ids;
    }
};

} // namespace

TEST_F(BentoGridTest, CellsStandAtTheGeometrysPlacesInFourAndTwoColumns)
{
    for (const int columns : {4, 2}) {
        SCOPED_TRACE(columns);
        grid.setColumns(columns);
        QList<BentoPacker::Span> spans;
        // The spans are in layout order, so placed.at(i) belongs to widget i in the comparison
        // below.
        for (const WidgetInstance &widget : store.active().widgets)
            spans.append(BentoPacker::span(widget.size, columns));
        const BentoPacker::Packing packing = BentoPacker::pack(spans, columns);
        const qreal column = BentoGeometry::columnWidth(1000, columns);
        ASSERT_EQ(grid.cells().size(), 9);
        for (qsizetype i = 0; i < store.active().widgets.size(); ++i) {
            const QUuid id = store.active().widgets.at(i).id;
            EXPECT_EQ(grid.cellRect(id), BentoGeometry::cellRect(packing.placed.at(i), column));
            // cellRect gives the destination at once, while the cell's own geometry reaches it
            // later, so the geometry is waited for. The rectangle has fractions, which
            // toAlignedRect rounds outwards to whole pixels.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return grid.cell(id)->geometry() == grid.cellRect(id).toAlignedRect(); }, 2000))
                << "the cell slides to its place";
        }
        EXPECT_EQ(grid.height(), int(BentoGeometry::gridHeight(packing.rows)));
    }
}

TEST_F(BentoGridTest, DropsMoveWidgetsOnlyInCustomiseModeAndOnlyForUuids)
{
    // A harmless change that makes the store write its file, which fileOrder() then reads.
    store.rename(store.activeID(), "Saved");
    const QList<QUuid> ids = fileOrder();
    BentoCell *target = grid.cell(ids.at(1));
    const QString dragged = UuidText::write(ids.at(4));

    EXPECT_FALSE(drop(target, dragged)) << "refused outside customise mode";
    EXPECT_EQ(fileOrder(), ids);

    grid.setCustomizing(true);
    // The last text is the right id in braces. QUuid itself would read that form, but the cell
    // takes nothing but the plain one that UuidText writes.
    for (const QString &text : {QString("not a uuid"), QString(), "{" + dragged + "}"}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(drop(target, text));
    }
    EXPECT_EQ(fileOrder(), ids);

    EXPECT_TRUE(drop(target, dragged));
    // Dropping number 4 on number 1 gives 0, 4, 1, 2, 3, 5 and so on: the dragged widget lands at
    // index 1 and the target moves to index 2.
    const QList<QUuid> moved = fileOrder();
    EXPECT_EQ(moved.indexOf(ids.at(4)) + 1, moved.indexOf(ids.at(1))) << "A right before B";
    grid.setDashboardLayout(store.active());
    EXPECT_EQ(grid.cell(ids.at(4)), grid.cells().at(1)) << "the cell keeps its widget";
}

TEST_F(BentoGridTest, SizeMenuAndRemoveButtonWriteTheStore)
{
    BentoCell *cell = grid.cells().first();
    EXPECT_FALSE(cell->sizeButton()) << "no controls outside customise mode";
    grid.setCustomizing(true);
    ASSERT_TRUE(cell->sizeButton());
    ASSERT_TRUE(cell->removeButton());

    // The menu belongs to the caller, hence the delete below.
    QMenu *menu = cell->makeSizeMenu();
    QStringList titles;
    QString checked;
    for (QAction *action : menu->actions()) {
        titles.append(action->text());
        if (action->isChecked())
            checked = action->text();
    }
    EXPECT_EQ(titles, (QStringList {"Small", "Medium", "Large", "Extra large"}));
    EXPECT_EQ(checked, "Large");
    // Copied now, so that the check after the removal does not have to ask the cell.
    const QUuid id = cell->widget().id;
    menu->actions().at(0)->trigger();
    EXPECT_EQ(DashboardFile::decode(layoutsFile()).layouts.first().widgets.first().size, BentoSize::Small);
    delete menu;

    cell->removeButton()->click();
    const QList<WidgetInstance> widgets = DashboardFile::decode(layoutsFile()).layouts.first().widgets;
    EXPECT_EQ(widgets.size(), 8);
    // The count of 8 shows that one of the nine went, and this shows that it was the right one.
    EXPECT_TRUE(std::none_of(widgets.begin(), widgets.end(), [&](const WidgetInstance &w) { return w.id == id; }));
}

TEST_F(BentoGridTest, AClickOnABodyDoesNothingInCustomiseMode)
{
    memory().setupProject("Shop", std::nullopt, "A shop");
    DashboardSnapshot snapshot = DashboardSnapshot::load(hub.store());
    grid.setSnapshot(snapshot);
    BentoCell *projects = grid.cells().first();
    ASSERT_EQ(projects->widget().kind, WidgetKind::recentProjects);
    // Looked up at each use, so that no pointer is kept to a row whose body may be replaced when
    // the mode changes.
    const auto row = [&] { return projects->content()->findChild<DashboardProjectRow *>(); };
    ASSERT_TRUE(row());

    grid.setCustomizing(true);
    // Clicked where the window would deliver it: on the widget found under the pointer.
    const auto clickRow = [&] {
        // A click sent straight to the row would pass by whatever lies over it. childAt finds the
        // widget that is really on top at that point, and the point is then mapped into that
        // widget's coordinates.
        const QPoint point = row()->mapTo(&grid, row()->rect().center());
        QWidget *under = grid.childAt(point);
        // A failed ASSERT leaves this lambda but not the test, so the checks after the call still
        // run.
        ASSERT_TRUE(under);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&grid, point));
    };
    clickRow();
    EXPECT_EQ(shell.destination(), AppDestination::dashboard);

    grid.setCustomizing(false);
    clickRow();
    EXPECT_EQ(shell.destination(), AppDestination::projects);
    EXPECT_EQ(shell.selectedProjectName(), "Shop");
}

// A large widget after a small one leaves a hole that a later one fills: the cells are then read
// in another order than the layout's, and Tab and the keyboard's moves follow the reading.
TEST_F(BentoGridTest, TabAndTheKeyboardsMovesFollowTheCellsAsTheyAreRead)
{
    const auto ids = [this] {
        QList<QUuid> order;
        for (const WidgetInstance &widget : store.active().widgets)
            order.append(widget.id);
        return order;
    };
    const QList<QUuid> before = ids();
    // Once enlarged, the second widget stands lower than the third. The layout order stays 0, 1, 2
    // while the reading order becomes 0, 2, 1, and the rest of the test needs that difference.
    store.resize(before.at(1), BentoSize::ExtraLarge);
    grid.setDashboardLayout(store.active());
    ASSERT_LT(grid.cellRect(before.at(2)).top(), grid.cellRect(before.at(1)).top()) << "the third is read before the second";
    grid.setCustomizing(true);
    // Keyboard focus is given to widgets of the active window, so the Tab walk and the focus
    // checks have to wait for it.
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));

    // Climbs from a focus stop to the cell that is a direct child of the grid, and gives null for
    // a stop outside the cells.
    const auto cellOf = [this](QWidget *widget) -> BentoCell * {
        for (; widget; widget = widget->parentWidget()) {
            if (auto *cell = qobject_cast<BentoCell *>(widget); cell && cell->parentWidget() == &grid)
                return cell;
        }
        return nullptr;
    };
    QList<QUuid> tabbed;
    // The walk starts at the move later button because the first cell's move earlier button is
    // disabled and takes no focus. Stops that follow each other in one cell count once; a cell
    // that came round again later would be listed twice and fail the comparison.
    for (QWidget *stop : WidgetTesting::tabWalk(grid.cells().first()->moveLaterButton())) {
        BentoCell *cell = cellOf(stop);
        if (cell && (tabbed.isEmpty() || tabbed.last() != cell->widget().id))
            tabbed.append(cell->widget().id);
    }
    const QList<QUuid> read = [this] {
        QList<QUuid> order;
        for (const BentoCell *cell : grid.cellsInReadingOrder())
            order.append(cell->widget().id);
        return order;
    }();
    EXPECT_EQ(read.mid(0, 3), (QList<QUuid> {before.at(0), before.at(2), before.at(1)}));
    EXPECT_EQ(tabbed, read);

    // The buttons go by the place in the layout and not by the reading order: the first and last
    // widgets of the layout are the ones with a move disabled.
    BentoCell *third = grid.cell(before.at(2));
    EXPECT_FALSE(grid.cell(before.first())->moveEarlierButton()->isEnabled()) << "nothing before the first";
    EXPECT_FALSE(grid.cell(before.last())->moveLaterButton()->isEnabled()) << "nothing after the last";
    third->moveEarlierButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(third->moveEarlierButton(), Qt::Key_Space);
    grid.setDashboardLayout(store.active());
    EXPECT_EQ(ids().mid(0, 3), (QList<QUuid> {before.at(0), before.at(2), before.at(1)}))
        << "it goes one place earlier in the layout, though it was read before the one it passes";
    EXPECT_EQ(QApplication::focusWidget(), third->moveEarlierButton()) << "the keyboard stays on the move";

    // The second press takes the layout from 0, 2, 1 to 2, 0, 1. The widget is then first and its
    // move earlier button is disabled, so the focus has to go elsewhere.
    QTest::keyClick(third->moveEarlierButton(), Qt::Key_Space);
    grid.setDashboardLayout(store.active());
    EXPECT_EQ(ids().first(), before.at(2));
    EXPECT_EQ(QApplication::focusWidget(), third->moveLaterButton())
        << "at the start, the keyboard goes to the move it still has, on the same cell";

    // From 2, 0, 1 the presses give 0, 2, 1 and then 0, 1, 2. The grid gets the new layout after
    // each press, so that the next one starts from the current order.
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(third->moveLaterButton(), Qt::Key_Space);
        grid.setDashboardLayout(store.active());
    }
    EXPECT_EQ(ids(), before) << "two moves later undo two moves earlier";
}

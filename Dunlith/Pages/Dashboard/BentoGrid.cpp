/*
 * Keeps one child cell per widget of the layout and puts each at the rectangle that packing gives
 * it. A change of layout, column count or width goes through place(), which packs everything again
 * and rebuilds both maps keyed by widget id: the cells and their target rectangles. A new snapshot
 * or a switch of customise mode only goes to the cells that exist. All these paths finish in
 * followInTabOrder(), since each can change what Tab has to pass through.
 */
#include "Pages/Dashboard/BentoGrid.h"

#include "Dashboards/BentoGeometry.h"
#include "Dashboards/BentoPacker.h"
#include "DesignSystem/Components/TabOrder.h"
#include "Pages/Dashboard/BentoCell.h"

#include <QPropertyAnimation>

#include <algorithm>
#include <utility>
#include <QResizeEvent>

BentoGrid::BentoGrid(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<BentoCell *> BentoGrid::cells() const
{
    QList<BentoCell *> list;
    // The layout gives the order, as the hash has none; a widget without a cell yet is left out.
    for (const WidgetInstance &widget : m_layout.widgets) {
        if (BentoCell *cell = m_cells.value(widget.id))
            list.append(cell);
    }
    return list;
}

QList<BentoCell *> BentoGrid::cellsInReadingOrder() const
{
    QList<BentoCell *> list = cells();
    // A small widget may fill a hole above widgets that come before it in the layout.
    std::stable_sort(list.begin(), list.end(), [this](const BentoCell *a, const BentoCell *b) {
        // Compares target places, not the cells' geometry, which during a slide is still somewhere
        // between the old place and the new.
        const QRectF first = m_places.value(a->widget().id);
        const QRectF second = m_places.value(b->widget().id);
        return std::pair(first.top(), first.left()) < std::pair(second.top(), second.left());
    });
    return list;
}

void BentoGrid::setDashboardLayout(const DashboardLayout &layout)
{
    m_layout = layout;
    place(Motion::slide);
}

void BentoGrid::setSnapshot(const DashboardSnapshot &snapshot)
{
    if (snapshot == m_snapshot)
        return;
    m_snapshot = snapshot;
    for (const WidgetInstance &widget : std::as_const(m_layout.widgets)) {
        if (BentoCell *cell = m_cells.value(widget.id))
            cell->showWidget(widget, m_snapshot);
    }
    followInTabOrder();
}

void BentoGrid::setCustomizing(bool customizing)
{
    // Kept as well as passed on, so that place() can put cells made later into the same mode.
    m_customizing = customizing;
    for (BentoCell *cell : std::as_const(m_cells))
        cell->setCustomizing(customizing);
    followInTabOrder();
}

// Cells and their bodies are made again as the layout and the figures change: Tab goes
// through them in the order they are read all the same, the customising buttons of each inside
// it. The keyboard's moves pass the cells in the layout's order, as a drop does: the cells are
// packed in that order, so a cell moved earlier never lands further on.
void BentoGrid::followInTabOrder()
{
    const QList<BentoCell *> layoutOrder = cells();
    // For cells A, B, C: A gets no one before and B after, B gets A and C, C gets B and no one
    // after.
    for (qsizetype i = 0; i < layoutOrder.size(); ++i) {
        BentoCell::Neighbours neighbours;
        if (i > 0)
            neighbours.before = layoutOrder[i - 1]->widget().id;
        if (i + 1 < layoutOrder.size())
            neighbours.after = layoutOrder[i + 1]->widget().id;
        layoutOrder[i]->setNeighbours(neighbours);
    }
    QList<QWidget *> roots;
    for (BentoCell *cell : cellsInReadingOrder())
        roots.append(cell);
    TabOrder::followRoots(this, roots);
}

void BentoGrid::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    place(Motion::slide);
}

void BentoGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // place() sets the grid's height itself, which brings another resize event. Without this test
    // that event would place everything again as a jump and cut off the slides just started.
    if (event->size().width() != event->oldSize().width())
        place(Motion::jump);
}

void BentoGrid::place(Motion motion)
{
    QList<BentoPacker::Span> spans;
    // Spans are added in the layout's order, so entry i of the packing belongs to widget i below.
    for (const WidgetInstance &widget : std::as_const(m_layout.widgets))
        spans.append(BentoPacker::span(widget.size, m_columns));
    const BentoPacker::Packing packing = BentoPacker::pack(spans, m_columns);
    const qreal column = BentoGeometry::columnWidth(width(), m_columns);

    QHash<QUuid, BentoCell *> kept;
    m_places.clear();
    for (qsizetype i = 0; i < m_layout.widgets.size(); ++i) {
        const WidgetInstance &widget = m_layout.widgets.at(i);
        const QRectF place = BentoGeometry::cellRect(packing.placed.at(i), column);
        m_places.insert(widget.id, place);
        // Takes the cell out of the old map, so that whatever is left there after the loop belongs
        // to widgets no longer in the layout.
        BentoCell *cell = m_cells.take(widget.id);
        const bool isNew = cell == nullptr;
        if (isNew) {
            cell = new BentoCell(widget, m_environment, this);
            cell->setCustomizing(m_customizing);
        }
        cell->showWidget(widget, m_snapshot);
        const QRect target = place.toAlignedRect();
        if (isNew || motion == Motion::jump || !isVisible()) {
            // A slide still running would write its own geometry over the one set here at its next
            // step.
            for (QPropertyAnimation *running : cell->findChildren<QPropertyAnimation *>())
                running->stop();
            cell->setGeometry(target);
        } else if (cell->geometry() != target) {
            // No start value is set, so the slide begins at the cell's present geometry. The cell
            // owns the animation, which therefore can't outlive it.
            auto *slide = new QPropertyAnimation(cell, "geometry", cell);
            slide->setDuration(300);
            slide->setEasingCurve(QEasingCurve::OutCubic);
            slide->setEndValue(target);
            slide->start(QAbstractAnimation::DeleteWhenStopped);
        }
        cell->setVisible(true);
        kept.insert(widget.id, cell);
    }
    // Cells of widgets that left the layout.
    for (BentoCell *gone : std::as_const(m_cells)) {
        gone->hide();
        // Hidden at once but destroyed from the event loop, so code of the cell still on the call
        // stack can finish.
        gone->deleteLater();
    }
    m_cells = kept;
    setFixedHeight(int(BentoGeometry::gridHeight(packing.rows)));
    // Needs the new m_cells and m_places, so it comes last.
    followInTabOrder();
}

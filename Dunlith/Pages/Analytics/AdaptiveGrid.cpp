/*
 * Lays cells out in a grid whose column count follows the width: adding a cell rearranges them
 * all, a resize does so just when the count changes.
 */
#include "Pages/Analytics/AdaptiveGrid.h"

#include <QGridLayout>
#include <QResizeEvent>

AdaptiveGrid::AdaptiveGrid(int minimumColumnWidth, int spacing, QWidget *parent)
    : QWidget(parent)
    , m_minimumColumnWidth(minimumColumnWidth)
    , m_spacing(spacing)
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(spacing);
}

void AdaptiveGrid::addCell(QWidget *cell)
{
    cell->setParent(this);
    m_cells.append(cell);
    arrange(columnsFor(width()));
}

int AdaptiveGrid::columnsFor(int width) const
{
    // n columns need n widths and n - 1 gaps, hence the spacing added on both sides: cells of 300
    // with gaps of 16 give 2 columns at 616, 1 at 615.
    return qMax(1, (width + m_spacing) / (m_minimumColumnWidth + m_spacing));
}

void AdaptiveGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int columns = columnsFor(event->size().width());
    if (columns != m_columns)
        arrange(columns);
}

void AdaptiveGrid::arrange(int columns)
{
    for (QWidget *cell : std::as_const(m_cells))
        m_grid->removeWidget(cell);
    // QGridLayout keeps columns that have lost their cells, and an old stretch would still claim
    // width for them.
    for (int column = 0; column < m_grid->columnCount(); ++column)
        m_grid->setColumnStretch(column, 0);
    m_columns = columns;
    for (int i = 0; i < m_cells.size(); ++i)
        m_grid->addWidget(m_cells.at(i), i / columns, i % columns, Qt::AlignTop);
    for (int column = 0; column < columns; ++column)
        m_grid->setColumnStretch(column, 1);
}

/*
 * Lays out visible items in equal columns, row by row. Measuring and placing share arrange(), so
 * the height promised by heightForWidth() is the height the rows take at that width. The height of
 * the given rectangle is not used: rows are neither stretched nor squeezed to it.
 */
#include "DesignSystem/Components/AdaptiveGridLayout.h"

#include <QWidget>

AdaptiveGridLayout::AdaptiveGridLayout(int minimumColumnWidth, int spacing, QWidget *parent)
    : QLayout(parent)
    , m_minimumColumnWidth(minimumColumnWidth)
    , m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

AdaptiveGridLayout::~AdaptiveGridLayout()
{
    // The layout owns its items, so it deletes them here; the widgets they wrap are not deleted
    // with them.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

int AdaptiveGridLayout::columnCount(int width) const
{
    // The extra spacing stands for the gap the last column does not need. With columns of 200 and
    // gaps of 10, a width of 620 gives 630 / 210 = 3 columns, and 619 gives 2.
    return qMax(1, (width + m_spacing) / (m_minimumColumnWidth + m_spacing));
}

void AdaptiveGridLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *AdaptiveGridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *AdaptiveGridLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int AdaptiveGridLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), Pass::measure);
}

QSize AdaptiveGridLayout::sizeHint() const
{
    return {m_minimumColumnWidth, heightForWidth(m_minimumColumnWidth)};
}

QSize AdaptiveGridLayout::minimumSize() const
{
    // Narrower than one column's least width, the one column narrows with it as far as its
    // cells allow, rather than reaching past the edge.
    int widest = 0;
    for (const QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            widest = qMax(widest, item->minimumSize().width());
    }
    return {qMin(widest, m_minimumColumnWidth), 0};
}

void AdaptiveGridLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, Pass::place);
}

int AdaptiveGridLayout::arrange(const QRect &rect, Pass pass) const
{
    const int columns = columnCount(rect.width());
    // The division rounds down, so a few pixels, fewer than the columns, can stay free at the
    // right.
    const int columnWidth = (rect.width() - (columns - 1) * m_spacing) / columns;
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            shown.append(item);
    }
    int y = rect.y();
    for (qsizetype start = 0; start < shown.size(); start += columns) {
        // The row's height has to be known before its first cell is placed, since each cell gets
        // the full height.
        int rowHeight = 0;
        const qsizetype end = qMin(start + columns, shown.size());
        for (qsizetype i = start; i < end; ++i) {
            QLayoutItem *item = shown.at(i);
            const int height = item->hasHeightForWidth() ? item->heightForWidth(columnWidth) : item->sizeHint().height();
            rowHeight = qMax(rowHeight, height);
        }
        if (pass == Pass::place) {
            for (qsizetype i = start; i < end; ++i) {
                const int x = rect.x() + int(i - start) * (columnWidth + m_spacing);
                shown.at(i)->setGeometry(QRect(x, y, columnWidth, rowHeight));
            }
        }
        y += rowHeight + m_spacing;
    }
    // Takes off the gap added after the last row: rows of 40 and 60 with gaps of 10 bring y to
    // 120, and the height is 110.
    return shown.isEmpty() ? 0 : y - m_spacing - rect.y();
}

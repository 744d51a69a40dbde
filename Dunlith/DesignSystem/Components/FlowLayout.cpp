/*
 * Breaks items into rows by filling each row as far as it goes. rows() alone decides where a row
 * ends; sizeFor measures from it and setGeometry places from it, so the height reported for a
 * width fits the rows laid out at that width. Items belong to the layout from addItem until takeAt
 * hands them out.
 */
#include "DesignSystem/Components/FlowLayout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(int spacing, QWidget *parent)
    : QLayout(parent)
    , m_gap(spacing)
    , m_rowGap(spacing)
{
    // Measuring and placing take no account of margins, so the style's default ones are cleared.
    setContentsMargins(0, 0, 0, 0);
}

// Resets the gap between rows too, so setRowSpacing has to be called after this one.
void FlowLayout::setSpacing(int spacing)
{
    m_gap = spacing;
    m_rowGap = spacing;
    invalidate();
}

void FlowLayout::setRowSpacing(int spacing)
{
    m_rowGap = spacing;
    invalidate();
}

FlowLayout::~FlowLayout()
{
    // takeAt gives null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

// An item's size when offered the width: its preferred width held to it, and the height
// it needs at the width it gets.
QSize FlowLayout::itemSize(const QLayoutItem *item, int width) const
{
    const QSize hint = item->sizeHint();
    const int w = std::min(width, hint.width());
    const int h = item->hasHeightForWidth() ? item->heightForWidth(w) : hint.height();
    return {w, h};
}

QList<FlowLayout::Row> FlowLayout::rows(int width) const
{
    // With a gap of 8 and a width of 100, items of 40 and 52 share a row, as 40 + 8 + 52 = 100; a
    // second item of 53 would start a new one. The first item of a row is not tested, so no row is
    // ever empty.
    QList<Row> rows;
    Row current;
    for (int i = 0; i < m_items.size(); ++i) {
        // An item of a hidden widget takes neither room nor gap. The indices kept in a row
        // therefore point into m_items and may skip numbers.
        if (m_items[i]->isEmpty())
            continue;
        const QSize size = itemSize(m_items[i], width);
        // A child that ends exactly at the width stays in the row; compared in 64 bits so an
        // unbounded width cannot overflow.
        if (!current.indices.isEmpty() && qint64(current.width) + m_gap + size.width() > width) {
            rows.append(current);
            current = Row();
        }
        const int gap = current.indices.isEmpty() ? 0 : m_gap;
        current.height = std::max(current.height, size.height());
        current.width += gap + size.width();
        current.indices.append(i);
    }
    if (!current.indices.isEmpty())
        rows.append(current);
    return rows;
}

QSize FlowLayout::sizeFor(int width) const
{
    const QList<Row> rows = this->rows(width);
    int height = 0;
    int widest = 0;
    for (const Row &row : rows) {
        height += row.height;
        widest = std::max(widest, row.width);
    }
    // Three rows have two gaps; without rows the max keeps the count from becoming -1.
    height += m_rowGap * std::max(int(rows.size()) - 1, 0);
    return {width == unbounded ? widest : width, height};
}

QSize FlowLayout::sizeHint() const
{
    return sizeFor(unbounded);
}

// Rows can wrap down to one item each, so the widest item decides. The height stays 0 because it
// depends on the width and comes from heightForWidth.
QSize FlowLayout::minimumSize() const
{
    int widest = 0;
    for (const QLayoutItem *item : m_items)
        widest = std::max(widest, std::min(item->minimumSize().width(), item->sizeHint().width()));
    return {widest, 0};
}

int FlowLayout::heightForWidth(int width) const
{
    return sizeFor(width).height();
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    int y = rect.y();
    for (const Row &row : rows(rect.width())) {
        QList<QSize> sizes;
        for (int index : row.indices)
            sizes.append(itemSize(m_items[index], rect.width()));
        const auto trailing = std::find_if(row.indices.cbegin(), row.indices.cend(), [this](int index) {
            return m_items[index]->alignment().testFlag(Qt::AlignRight);
        });
        // Starts one gap short because each item adds its width and a gap: widths of 30 and 20
        // with a gap of 8 give -8 + 38 + 28 = 58.
        int trailingWidth = -m_gap;
        for (auto it = trailing; it != row.indices.cend(); ++it)
            trailingWidth += sizes[it - row.indices.cbegin()].width() + m_gap;
        int x = rect.x();
        for (qsizetype i = 0; i < row.indices.size(); ++i) {
            // The max keeps the trailing group from sliding left over items already placed.
            if (row.indices.cbegin() + i == trailing)
                x = std::max(x, rect.x() + rect.width() - trailingWidth);
            const Qt::Alignment vertical = m_items[row.indices[i]]->alignment() & Qt::AlignVertical_Mask;
            const int slack = row.height - sizes[i].height();
            const int top = y + (vertical == Qt::AlignBottom ? slack : vertical == Qt::AlignVCenter ? slack / 2 : 0);
            m_items[row.indices[i]]->setGeometry(QRect(QPoint(x, top), sizes[i]));
            x += sizes[i].width() + m_gap;
        }
        y += row.height + m_rowGap;
    }
}

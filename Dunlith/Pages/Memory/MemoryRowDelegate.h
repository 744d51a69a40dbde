#pragma once

#include <QStyledItemDelegate>

// Paints one memory row from the tokens: the title with its reliability badge, up to two
// lines of body, then "Kind · project or Global · when"; the selected row on elevated with an
// accent bar at its leading edge; the row the keyboard is on ringed; a line along every row's
// bottom. All rows have one height, so a view with uniform item sizes lays out any number of
// them at once.
class MemoryRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // "Known Issue · Shop · 2 hours ago".
    static QString metaLine(const QModelIndex &index);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

#pragma once

#include <QStyledItemDelegate>

// Paints one row of the command palette from the tokens: its group's header above it when
// it starts a group, then the command's symbol, title and subtitle as given, on the hover
// colour with a return symbol when selected.
class PaletteDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The height of the group header above a row that starts a group.
    static int headerHeight();
};

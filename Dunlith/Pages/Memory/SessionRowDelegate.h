#pragma once

#include <QStyledItemDelegate>

// Paints one row of "Session History" from the tokens, as the session summary shows a
// session: the project's name, the client as a badge and the start time (under the badge when
// the row is too narrow for both), the summary wrapped and never cut, then the changed files
// and the decisions on at most two lines each; a line along the row's bottom; the focus ring
// around the row the keyboard is on. A row is as tall as its texts need at the view's width.
class SessionRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

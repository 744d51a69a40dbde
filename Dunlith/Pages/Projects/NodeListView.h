#pragma once

#include "KelvoCore/KelvoNode.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <QTimer>

class NodeCard;
class NodeCardDelegate;
class NodeListModel;
class QScrollArea;

// A column of memory cards as a list view, for a page that scrolls as a whole: the view is as
// tall as its cards and never scrolls itself; the page around it does, also to the card the
// keyboard reaches. The cards are measured a few at a time between turns of the event loop
// and join the list as they are, so that a project of thousands of memories opens at once and
// the window keeps answering while the rest comes.
// The list is one Tab stop; the arrows, Page Up and Down, Home and End move from card to card.
// The card the keyboard is on (the current one) and the card under the pointer are NodeCard
// widgets, so that their text can be selected: a press on a card makes it the current one, so
// that what is selected in it stays when the pointer moves on.
class NodeListView : public QListView
{
    Q_OBJECT

public:
    explicit NodeListView(QList<KelvoNode> nodes, QWidget *parent = nullptr);

    // Every memory is in the list, measured at the current width.
    bool isComplete() const;
    // The memories in the list so far, in order.
    QList<KelvoNode> listed() const;
    // The live card of a row, or null.
    NodeCard *card(const QModelIndex &index) const;

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

signals:
    // The last memories have joined the list.
    void completed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void restart();
    void followWidth();
    void addSome();
    void hover(const QModelIndex &index);
    void makeCurrent(const QItemSelection &selected);
    void updateLiveCards();
    void markFocus();
    QScrollArea *page() const;
    QModelIndex rowAtOffset(const QModelIndex &from, int offset) const;

    const QList<KelvoNode> m_nodes;
    NodeListModel *m_model;
    NodeCardDelegate *m_delegate;
    QTimer m_adding;
    int m_measuredWidth = -1;
    // A new width waits for its measures.
    bool m_widthChanged = false;
    QPersistentModelIndex m_hovered;
    // The rows whose NodeCard is open.
    QList<QPersistentModelIndex> m_live;
    // The current row while the list measures its cards again, made current once it is back.
    int m_rowToRestore = -1;
};

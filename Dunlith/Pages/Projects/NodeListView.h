#pragma once

#include "KelvoCore/KelvoNode.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <QTimer>

class NodeCardDelegate;
class NodeListModel;

// A column of memory cards as a list view, for a page that scrolls as a whole: the view is as
// tall as its cards and never scrolls itself; the page around it does, also to the card the
// keyboard reaches. The cards are measured a few at a time between turns of the event loop
// and join the list as they are, so that a project of thousands of memories opens at once and
// the window keeps answering while the rest comes. The card under the pointer is a NodeCard
// widget, so that its text can be selected.
class NodeListView : public QListView
{
    Q_OBJECT

public:
    explicit NodeListView(QList<KelvoNode> nodes, QWidget *parent = nullptr);

    // Every memory is in the list, measured at the current width.
    bool isComplete() const;
    // The memories in the list so far, in order.
    QList<KelvoNode> listed() const;

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

signals:
    // The last memories have joined the list.
    void completed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void restart();
    void followWidth();
    void addSome();
    void showCard(const QModelIndex &index);

    const QList<KelvoNode> m_nodes;
    NodeListModel *m_model;
    NodeCardDelegate *m_delegate;
    QTimer m_adding;
    int m_measuredWidth = -1;
    // A new width waits for its measures.
    bool m_widthChanged = false;
    QPersistentModelIndex m_card;
};

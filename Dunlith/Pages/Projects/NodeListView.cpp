#include "Pages/Projects/NodeListView.h"

#include "DesignSystem/Components/CurrentRowAnnouncement.h"
#include "Pages/Projects/NodeCard.h"
#include "Pages/Projects/NodeCardDelegate.h"
#include "Pages/Projects/NodeListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// How long one turn of the event loop measures cards before the window answers again.
constexpr qint64 measuringSliceMs = 8;
// What the page keeps in view above and below a card it scrolls to.
constexpr int scrollMargin = 16;

} // namespace

NodeListView::NodeListView(QList<KelvoNode> nodes, QWidget *parent)
    : QListView(parent)
    , m_nodes(std::move(nodes))
    , m_model(new NodeListModel(this))
    , m_delegate(new NodeCardDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setAccessibleName(tr("Memories"));
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // The selected card is the current one, so that the toggle action of assistive technology
    // brings the keyboard to a card; nothing draws a selection.
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &NodeListView::makeCurrent);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAutoScroll(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(0);
    // The card under the pointer becomes a widget as the pointer reaches it.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(this, &QAbstractItemView::entered, this, &NodeListView::hover);
    connect(this, &QAbstractItemView::viewportEntered, this, [this] { hover({}); });
    m_adding.setSingleShot(true);
    m_adding.setInterval(0);
    connect(&m_adding, &QTimer::timeout, this, &NodeListView::addSome);
    // Measured once the view has its width, which its layout gives it on the way to the screen.
    m_adding.start();
}

bool NodeListView::isComplete() const
{
    return m_model->rowCount() == m_nodes.size() && !m_adding.isActive() && !m_widthChanged
           && m_measuredWidth == viewport()->width();
}

QList<KelvoNode> NodeListView::listed() const
{
    return m_nodes.mid(0, m_model->rowCount());
}

NodeCard *NodeListView::card(const QModelIndex &index) const
{
    return qobject_cast<NodeCard *>(indexWidget(index));
}

void NodeListView::restart()
{
    if (currentIndex().isValid())
        m_rowToRestore = currentIndex().row();
    // The keyboard stays in the list when the card it was in goes.
    if (viewport()->isAncestorOf(QApplication::focusWidget()))
        setFocus();
    m_hovered = QPersistentModelIndex();
    m_live.clear();
    m_measuredWidth = viewport()->width();
    m_model->clear();
    addSome();
}

void NodeListView::addSome()
{
    if (m_measuredWidth < 0)
        m_measuredWidth = viewport()->width();
    // Measured ahead, a card costs its view nothing when it joins.
    const int width = m_measuredWidth;
    QElapsedTimer slice;
    slice.start();
    qsizetype end = m_model->rowCount();
    while (end < m_nodes.size() && (end == m_model->rowCount() || slice.elapsed() < measuringSliceMs))
        m_delegate->measure(m_nodes.at(end++), width);
    m_model->append(m_nodes.mid(m_model->rowCount(), end - m_model->rowCount()));
    // Laid out now, from the heights just measured: the view is as tall as its cards at once.
    executeDelayedItemsLayout();
    if (m_rowToRestore >= 0 && m_rowToRestore < m_model->rowCount()) {
        setCurrentIndex(m_model->index(m_rowToRestore));
        m_rowToRestore = -1;
    }
    if (end < m_nodes.size())
        m_adding.start();
    else
        emit completed();
}

void NodeListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    followWidth();
}

void NodeListView::updateGeometries()
{
    QListView::updateGeometries();
    const int height = m_model->rowCount() > 0 ? contentsSize().height() : 0;
    if (height != this->height())
        setFixedHeight(height);
    // The viewport takes the view's width when the view lays it out, not only in a resize.
    followWidth();
}

void NodeListView::followWidth()
{
    // The cards' heights follow the width: measured again, once the width has settled.
    if (m_measuredWidth < 0 || viewport()->width() == m_measuredWidth || m_widthChanged)
        return;
    m_widthChanged = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_widthChanged = false;
            if (viewport()->width() != m_measuredWidth)
                restart();
        },
        Qt::QueuedConnection);
}

void NodeListView::wheelEvent(QWheelEvent *event)
{
    // Nothing scrolls in here: the page does.
    event->ignore();
}

void NodeListView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    if (currentIndex().isValid() && currentIndex() != before)
        scrollTo(currentIndex());
}

void NodeListView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    markFocus();
    CurrentRowAnnouncement::afterFocusIn(this);
}

void NodeListView::focusOutEvent(QFocusEvent *event)
{
    QListView::focusOutEvent(event);
    markFocus();
}

QModelIndex NodeListView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    const QScrollArea *area = page();
    const int pageHeight = area ? area->viewport()->height() : viewport()->height();
    switch (action) {
    case MoveHome: return m_model->index(0);
    case MoveEnd: return m_model->index(rows - 1);
    case MoveUp:
    case MovePrevious: return m_model->index(qMax(0, row - 1));
    case MoveDown:
    case MoveNext: return m_model->index(qMin(rows - 1, row + 1));
    case MovePageUp: return rowAtOffset(current, -pageHeight);
    case MovePageDown: return rowAtOffset(current, pageHeight);
    case MoveLeft:
    case MoveRight: break;
    }
    return current;
}

// The card a page's height above or below the top of `from`, and at least the next one.
QModelIndex NodeListView::rowAtOffset(const QModelIndex &from, int offset) const
{
    const int rows = m_model->rowCount();
    const int row = from.isValid() ? from.row() : 0;
    const int top = from.isValid() ? visualRect(from).top() : 0;
    const int y = qBound(0, top + offset, qMax(0, contentsSize().height() - 1));
    int target = indexAt(QPoint(0, y)).row();
    if (target < 0)
        target = offset < 0 ? 0 : rows - 1;
    if (target == row)
        target = qBound(0, row + (offset < 0 ? -1 : 1), rows - 1);
    return m_model->index(target);
}

void NodeListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    updateLiveCards();
}

void NodeListView::makeCurrent(const QItemSelection &selected)
{
    if (selected.isEmpty())
        return;
    const QModelIndex index = selected.indexes().constFirst();
    if (index != currentIndex())
        setCurrentIndex(index);
}

void NodeListView::scrollTo(const QModelIndex &index, ScrollHint)
{
    // The page scrolls to the card, since the view itself never does: to the whole card when it
    // fits in the page's view, else to its top.
    QScrollArea *area = page();
    if (!area || !area->widget() || !index.isValid())
        return;
    const QRect card = visualRect(index);
    const int top = viewport()->mapTo(area->widget(), card.topLeft()).y() - scrollMargin;
    const int height = card.height() + 2 * scrollMargin;
    QScrollBar *bar = area->verticalScrollBar();
    const int visible = area->viewport()->height();
    if (top < bar->value() || height > visible)
        bar->setValue(top);
    else if (top + height > bar->value() + visible)
        bar->setValue(top + height - visible);
}

QScrollArea *NodeListView::page() const
{
    QWidget *widget = parentWidget();
    while (widget && !qobject_cast<QScrollArea *>(widget))
        widget = widget->parentWidget();
    return static_cast<QScrollArea *>(widget);
}

void NodeListView::hover(const QModelIndex &index)
{
    if (QModelIndex(m_hovered) == index)
        return;
    m_hovered = index;
    updateLiveCards();
}

void NodeListView::updateLiveCards()
{
    QList<QPersistentModelIndex> wanted;
    for (const QModelIndex &index : {QModelIndex(m_hovered), currentIndex()}) {
        if (index.isValid() && !wanted.contains(index))
            wanted.append(index);
    }
    for (const QPersistentModelIndex &open : std::as_const(m_live)) {
        if (!open.isValid() || wanted.contains(open))
            continue;
        // The keyboard stays in the list when the card it was in goes.
        if (QWidget *widget = indexWidget(open); widget && widget->isAncestorOf(QApplication::focusWidget()))
            setFocus();
        closePersistentEditor(open);
    }
    for (const QPersistentModelIndex &index : std::as_const(wanted)) {
        if (m_live.contains(index))
            continue;
        openPersistentEditor(index);
        if (NodeCard *opened = card(index)) {
            connect(opened, &NodeCard::pressed, this, [this, index] {
                if (index.isValid())
                    setCurrentIndex(index);
            });
        }
    }
    m_live = wanted;
    markFocus();
}

void NodeListView::markFocus()
{
    for (const QPersistentModelIndex &index : std::as_const(m_live)) {
        if (NodeCard *live = card(index))
            live->setShowsFocus(hasFocus() && index == currentIndex());
    }
}

#include "Pages/Projects/NodeListView.h"

#include "Pages/Projects/NodeCardDelegate.h"
#include "Pages/Projects/NodeListModel.h"

#include <QElapsedTimer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QWheelEvent>

namespace {

// How long one turn of the event loop measures cards before the window answers again.
constexpr qint64 measuringSliceMs = 8;

} // namespace

NodeListView::NodeListView(QList<KelvoNode> nodes, QWidget *parent)
    : QListView(parent)
    , m_nodes(std::move(nodes))
    , m_model(new NodeListModel(this))
    , m_delegate(new NodeCardDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAutoScroll(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(0);
    // The card under the pointer becomes a widget as the pointer reaches it.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(this, &QAbstractItemView::entered, this, &NodeListView::showCard);
    connect(this, &QAbstractItemView::viewportEntered, this, [this] { showCard({}); });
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

void NodeListView::restart()
{
    showCard({});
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

void NodeListView::scrollTo(const QModelIndex &index, ScrollHint)
{
    // The page scrolls to the card, since the view itself never does.
    QWidget *page = parentWidget();
    while (page && !qobject_cast<QScrollArea *>(page))
        page = page->parentWidget();
    auto *area = static_cast<QScrollArea *>(page);
    if (!area || !area->widget() || !index.isValid())
        return;
    const QRect card = visualRect(index);
    const QPoint middle = viewport()->mapTo(area->widget(), card.center());
    area->ensureVisible(middle.x(), middle.y(), 0, card.height() / 2);
}

void NodeListView::showCard(const QModelIndex &index)
{
    if (QModelIndex(m_card) == index)
        return;
    if (m_card.isValid())
        closePersistentEditor(m_card);
    m_card = index;
    if (index.isValid())
        openPersistentEditor(index);
}

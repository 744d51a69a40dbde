/*
 * Keeps a scroll area's Tab stop and its focus ring in step with the area. Range changes of either
 * scroll bar lead to followRange(), which switches the focus policy; focus events of the area and
 * geometry events of its viewport pass through eventFilter() to followFocus(), which places and
 * shows the ring. The filter only observes, so the events still reach their receivers.
 */
#include "DesignSystem/Components/ScrollFocus.h"

#include "DesignSystem/Components/KelvoPainting.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
constexpr qreal ringRadius = 8;
} // namespace

ScrollFocus *ScrollFocus::attach(QAbstractScrollArea *area, const QString &name)
{
    area->setAccessibleName(name);
    return new ScrollFocus(area);
}

ScrollFocus::ScrollFocus(QAbstractScrollArea *area)
    : QWidget(area)
    , m_area(area)
    , m_viewport(area->viewport())
    , m_vertical(area->verticalScrollBar())
    , m_horizontal(area->horizontalScrollBar())
{
    // The ring covers the viewport while shown, so clicks and wheel turns must pass through it to
    // the content.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    area->installEventFilter(this);
    m_viewport->installEventFilter(this);
    for (QScrollBar *bar : {m_vertical.data(), m_horizontal.data()})
        connect(bar, &QScrollBar::rangeChanged, this, &ScrollFocus::followRange);
    // rangeChanged reports later changes only; the range the bars already have is applied here.
    followRange();
    KelvoPainting::followAppearance(this);
}

void ScrollFocus::followRange()
{
    const auto scrolls = [](const QScrollBar *bar) { return bar && bar->maximum() > 0; };
    // Tab only: a click in the page leaves the keyboard where it was.
    m_area->setFocusPolicy(scrolls(m_vertical) || scrolls(m_horizontal) ? Qt::TabFocus : Qt::NoFocus);
}

void ScrollFocus::followFocus()
{
    const bool shown = m_area->hasFocus();
    if (shown && m_viewport) {
        // The viewport's geometry is in the area's coordinates, as this sibling's is, so it fits
        // unchanged.
        setGeometry(m_viewport->geometry());
        raise();
    }
    setVisible(shown);
}

bool ScrollFocus::eventFilter(QObject *watched, QEvent *event)
{
    const bool focusChange = watched == m_area && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut);
    const bool viewMoved = watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Move);
    if (focusChange || viewMoved)
        followFocus();
    return QWidget::eventFilter(watched, event);
}

void ScrollFocus::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KelvoPainting::focusRing(painter, rect(), ringRadius);
}

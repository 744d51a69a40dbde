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
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    area->installEventFilter(this);
    area->viewport()->installEventFilter(this);
    for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
        connect(bar, &QScrollBar::rangeChanged, this, &ScrollFocus::followRange);
    followRange();
    KelvoPainting::followAppearance(this);
}

void ScrollFocus::followRange()
{
    const bool scrolls = m_area->verticalScrollBar()->maximum() > 0 || m_area->horizontalScrollBar()->maximum() > 0;
    // Tab only: a click in the page leaves the keyboard where it was.
    m_area->setFocusPolicy(scrolls ? Qt::TabFocus : Qt::NoFocus);
}

void ScrollFocus::followFocus()
{
    const bool shown = m_area->hasFocus();
    if (shown) {
        setGeometry(m_area->viewport()->geometry());
        raise();
    }
    setVisible(shown);
}

bool ScrollFocus::eventFilter(QObject *watched, QEvent *event)
{
    const bool focusChange = watched == m_area && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut);
    const bool viewMoved = watched == m_area->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Move);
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

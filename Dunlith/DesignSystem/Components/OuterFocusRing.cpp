#include "DesignSystem/Components/OuterFocusRing.h"

#include "DesignSystem/Components/AccessibleRole.h"
#include "DesignSystem/Components/KelvoPainting.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>

namespace {

bool isViewport(const QWidget *widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget;
}

} // namespace

OuterFocusRing *OuterFocusRing::follow(QWidget *control, QMargins room, qreal radius)
{
    return new OuterFocusRing(control, room, radius);
}

OuterFocusRing::OuterFocusRing(QWidget *control, QMargins room, qreal radius)
    : QWidget(control->parentWidget())
    , m_control(control)
    , m_room(room)
    , m_radius(radius)
{
    // A drawing only: screen readers pass over it, as over a control's own ring.
    AccessibleRole::hide(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    control->installEventFilter(this);
    // The ring goes with its control, wherever it was placed.
    connect(control, &QObject::destroyed, this, &QObject::deleteLater);
    KelvoPainting::followAppearance(this);
}

void OuterFocusRing::place()
{
    QWidget *holder = m_control->parentWidget();
    if (!holder)
        return;
    QRect ring = m_control->geometry().marginsAdded(m_room);
    // Up to the first ancestor that holds the whole ring, but never out of what a page
    // scrolls nor out of the window: the ring scrolls with its control.
    while (!holder->rect().contains(ring) && !holder->isWindow() && holder->parentWidget()
           && !isViewport(holder->parentWidget())) {
        ring.translate(holder->pos());
        holder = holder->parentWidget();
    }
    if (parentWidget() != holder)
        setParent(holder);
    setGeometry(ring);
    raise();
    show();
}

bool OuterFocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control) {
        switch (event->type()) {
        case QEvent::FocusIn:
            place();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (m_control->hasFocus())
                place();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            hide();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OuterFocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KelvoPainting::focusRing(painter, QRectF(rect()), m_radius);
}

/*
 * Draws a square symbol button whose look depends on whether it is active, enabled and hovered.
 * Hover events go through setHovered, which starts an animation between 0 and 1; paintEvent reads
 * the value reached so far and blends the colours by it.
 */
#include "DesignSystem/Components/IconButton.h"

#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Components/AnimatedValue.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"

#include <QEvent>
#include <QPainter>

IconButton::IconButton(const QString &symbol, const QString &label, IconButtonOptions options,
                       QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_size(options.size)
    , m_active(options.active)
    , m_hover(new AnimatedValue(this, 120))
{
    // setActive returns early when nothing changes, so the starting state has to be told here.
    AccessibleChoice::setChosen(this, m_active);
    setFocusPolicy(Qt::TabFocus);
    // Without this attribute Qt sends no HoverEnter or HoverLeave, on which event() relies.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLabel(label);
    KelvoPainting::followAppearance(this);
}

void IconButton::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    update();
}

void IconButton::setLabel(const QString &label)
{
    m_label = label;
    const QString &shown = label;
    setToolTip(shown);
    setAccessibleName(shown);
}

void IconButton::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    AccessibleChoice::setChosen(this, active);
    update();
}

int IconButton::side(KelvoControlSize size)
{
    switch (size) {
    case KelvoControlSize::Small: return 24;
    case KelvoControlSize::Regular: return 30;
    case KelvoControlSize::Large: return 36;
    }
    // Reached only by a value outside the enum, which gets the Regular side.
    return 30;
}

qreal IconButton::glyphSize(KelvoControlSize size)
{
    return size == KelvoControlSize::Small ? 11 : 13;
}

QSize IconButton::sizeHint() const
{
    return {side(m_size), side(m_size)};
}

void IconButton::setHovered(bool hovered)
{
    // A disabled button counts as not hovered, even with the pointer on it.
    hovered = hovered && isEnabled();
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_hover->animateTo(hovered ? 1 : 0);
}

bool IconButton::event(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter)
        setHovered(true);
    else if (event->type() == QEvent::HoverLeave)
        setHovered(false);
    return QAbstractButton::event(event);
}

void IconButton::changeEvent(QEvent *event)
{
    // Jumps instead of fading, so no trace of hover stays on a disabled button. m_hovered is
    // cleared along with the value: left true, it would make the next HoverEnter look like no
    // change and start no animation.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_hovered = false;
        m_hover->jumpTo(0);
    }
    QAbstractButton::changeEvent(event);
}

void IconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Applies to everything painted after it, so background, glyph and ring dim together.
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);
    const qreal hover = m_hover->value();
    const QRectF square(0, 0, side(m_size), side(m_size));
    // Centres the square in whatever room the widget has: in 40 by 40, a side of 30 starts at 5,
    // 5.
    const QRectF box = square.translated(QRectF(rect()).center() - square.center());

    // The active colours ignore hover. Otherwise the background blends from fully transparent, so
    // at 0 only the glyph shows.
    const QColor background = m_active ? KelvoColor::accentSubtle().color()
                                       : KelvoPainting::mix(QColor(0, 0, 0, 0), KelvoColor::hover().color(), hover);
    const QColor glyph = m_active ? KelvoColor::accent().color()
                                  : KelvoPainting::mix(KelvoColor::textSecondary().color(),
                                                       KelvoColor::textPrimary().color(), hover);
    KelvoPainting::fillShape(painter, box, 6, background);
    SymbolImage::paint(painter, box, m_symbol, glyphSize(m_size), glyph, SymbolImage::Weight::Medium);
    // The focus policy is TabFocus, so a mouse click does not bring up the ring.
    if (hasFocus())
        KelvoPainting::focusRing(painter, box, 6);
}

/*
 * Sizes and paints a push button by hand and tracks its pointer, press and focus states. Pointer
 * events are tested by hitButton() and passed to setHovered(), which starts the hover animation,
 * while the base class's pressed and released signals start the press animation. paintEvent() then
 * blends the looks of the three states by the two animated values. sizeHint() and paintEvent()
 * measure with the same font, padding and symbol side, so a change to one has to be made in the
 * other, or a label no longer fits the width asked for it.
 */
#include "DesignSystem/Components/KelvoButton.h"

#include "DesignSystem/Components/AnimatedValue.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
constexpr qreal kRadius = 8;
constexpr qreal kRingRadius = 10;
constexpr int kSymbolSpacing = 6;
} // namespace

KelvoButton::KelvoButton(const QString &text, KelvoButtonKind kind, KelvoControlSize size,
                         QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_size(size)
    , m_hover(new AnimatedValue(this, 120))
    , m_press(new AnimatedValue(this, 100))
{
    setText(text);
    // A click does not take the focus, so pressing the button with the mouse shows no ring and the
    // widget being edited keeps the keyboard.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    // Qt sends the HoverEnter, HoverMove and HoverLeave events that event() handles only to
    // widgets with this attribute.
    setAttribute(Qt::WA_Hover);
    updatePolicy();
    connect(this, &QAbstractButton::pressed, this, [this] { m_press->animateTo(1); });
    connect(this, &QAbstractButton::released, this, [this] { m_press->animateTo(0); });
    KelvoPainting::followAppearance(this);
}

void KelvoButton::setKind(KelvoButtonKind kind)
{
    m_kind = kind;
    // The kind sets the padding as well as the colours: at Regular size a change from Secondary to
    // Ghost takes it from 12 to 8 a side, so the layout has to ask for the size again.
    updateGeometry();
    update();
}

void KelvoButton::setControlSize(KelvoControlSize size)
{
    m_size = size;
    updateGeometry();
    update();
}

void KelvoButton::setFullWidth(bool fullWidth)
{
    m_fullWidth = fullWidth;
    updatePolicy();
}

void KelvoButton::setSymbol(const QString &name)
{
    m_symbol = name;
    updateGeometry();
    update();
}

void KelvoButton::updatePolicy()
{
    setSizePolicy(m_fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

KelvoButton::Look KelvoButton::look(KelvoButtonKind kind, State state)
{
    const QColor clear(0, 0, 0, 0);
    const bool pressed = state == State::pressed;
    // Pressed counts as hovered too. Ghost and Destructive test only this flag, so their pressed
    // colours equal their hovered ones and just the shrinking in paintEvent() tells a press apart.
    const bool hovered = state != State::rest;
    switch (kind) {
    case KelvoButtonKind::Primary:
        return {QColor(Qt::white),
                pressed ? KelvoColor::accentStrong().color(0.85)
                : hovered ? KelvoColor::accent().color(0.9)
                          : KelvoColor::accentStrong().color(),
                clear};
    case KelvoButtonKind::Secondary:
        return {KelvoColor::textPrimary().color(),
                pressed ? KelvoColor::hover().color(0.8)
                : hovered ? KelvoColor::hover().color()
                          : KelvoColor::elevated().color(),
                KelvoColor::borderPrimary().color()};
    case KelvoButtonKind::Ghost:
        return {hovered ? KelvoColor::textPrimary().color() : KelvoColor::textSecondary().color(),
                hovered ? KelvoColor::hover().color() : clear, clear};
    case KelvoButtonKind::Destructive:
        return {KelvoColor::error().color(),
                hovered ? KelvoColor::error().color(0.14) : KelvoColor::elevated().color(),
                KelvoColor::borderPrimary().color()};
    }
    // Reached only for a value outside the enum; the colours are then invalid ones.
    return {};
}

QFont KelvoButton::labelFont(KelvoControlSize size)
{
    QFont font = size == KelvoControlSize::Small ? KelvoFont::bodySmall() : KelvoFont::body();
    font.setWeight(QFont::Medium);
    return font;
}

int KelvoButton::horizontalPadding(KelvoButtonKind kind, KelvoControlSize size)
{
    // Ghost has the same padding at every size; the switch below serves the other kinds.
    if (kind == KelvoButtonKind::Ghost)
        return 8;
    switch (size) {
    case KelvoControlSize::Small: return 8;
    case KelvoControlSize::Regular: return 12;
    case KelvoControlSize::Large: return 16;
    }
    return 12;
}

int KelvoButton::leastHeight(KelvoControlSize size)
{
    switch (size) {
    case KelvoControlSize::Small: return 24;
    case KelvoControlSize::Regular: return 30;
    case KelvoControlSize::Large: return 36;
    }
    return 30;
}

QRectF KelvoButton::buttonRect() const
{
    // A widget of 71 by 36 gives a rectangle of 65 by 30 at (3, 3), the rest being the margin for
    // the focus ring.
    return QRectF(rect()).adjusted(ringOutset, ringOutset, -ringOutset, -ringOutset);
}

QSize KelvoButton::sizeHint() const
{
    const QFont font = labelFont(m_size);
    const QFontMetricsF metrics(font);
    qreal content = metrics.horizontalAdvance(text());
    if (!m_symbol.isEmpty())
        content += SymbolImage::side(font.pixelSize()) + (text().isEmpty() ? 0 : kSymbolSpacing);
    // Rounding up keeps the room in paintEvent() at least as wide as the text, so a button at its
    // hinted width is not elided. A Regular Secondary button with text 40.2 wide gets 41 + 24 =
    // 65, and 71 with the ring margins.
    const int width = int(std::ceil(content)) + 2 * horizontalPadding(m_kind, m_size);
    const int height = qMax(leastHeight(m_size), int(std::ceil(metrics.height())));
    return {width + 2 * ringOutset, height + 2 * ringOutset};
}

// Leaves out the label, which may then be elided away entirely: 24 + 6 = 30 wide for Regular
// Secondary. Layouts go down to this only for a full-width button, since the Fixed policy of the
// others holds them at sizeHint().
QSize KelvoButton::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    return {2 * horizontalPadding(m_kind, m_size) + 2 * ringOutset, hint.height()};
}

// The base class asks this before it takes a press, and the hover code asks it too, so the ring
// margin and the cut-off corners neither click nor light up.
bool KelvoButton::hitButton(const QPoint &pos) const
{
    return KelvoPainting::continuousRect(buttonRect(), kRadius).contains(QPointF(pos));
}

void KelvoButton::setHovered(bool hovered)
{
    // A disabled button never counts as hovered. The comparison below keeps a stream of move
    // events from starting the animation again each time.
    hovered = hovered && isEnabled();
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_hover->animateTo(hovered ? 1 : 0);
}

bool KelvoButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // Entering the widget is not yet hovering: the pointer may still be in the ring margin, so
        // each position is tested against the rounded shape.
        setHovered(hitButton(static_cast<QHoverEvent *>(event)->position().toPoint()));
        break;
    case QEvent::HoverLeave:
        setHovered(false);
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void KelvoButton::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(hitButton(event->position().toPoint()));
    QAbstractButton::mouseMoveEvent(event);
}

void KelvoButton::changeEvent(QEvent *event)
{
    // Jumps instead of animating, so a button disabled under the pointer shows its rest look at
    // once. When enabled again it stays unhovered until the next hover or move event.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_hovered = false;
        m_hover->jumpTo(0);
        m_press->jumpTo(0);
    }
    QAbstractButton::changeEvent(event);
}

void KelvoButton::focusInEvent(QFocusEvent *event)
{
    m_focused = true;
    QAbstractButton::focusInEvent(event);
    update();
}

void KelvoButton::focusOutEvent(QFocusEvent *event)
{
    m_focused = false;
    QAbstractButton::focusOutEvent(event);
    update();
}

void KelvoButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);

    const qreal hover = m_hover->value();
    const qreal press = m_press->value();
    const Look rest = look(m_kind, State::rest);
    const Look hovered = look(m_kind, State::hovered);
    const Look pressed = look(m_kind, State::pressed);
    // The press is blended over the hover result, so at press 1 the background is the pressed one
    // whatever the hover value. With hover 1 and press 0.5 it lies halfway between hovered and
    // pressed.
    const QColor background = KelvoPainting::mix(KelvoPainting::mix(rest.background, hovered.background, hover),
                                                 pressed.background, press);
    // The press is left out because look() gives each kind the same foreground when pressed as
    // when hovered. A kind that breaks this needs a second blend here.
    const QColor foreground = KelvoPainting::mix(rest.foreground, hovered.foreground, hover);

    const QRectF button = buttonRect();
    if (m_focused) {
        // Undoes the inset of buttonRect(), so the ring uses the whole widget. It is drawn before
        // the scaling below and keeps its size during a press.
        const QRectF ring = button.adjusted(-ringOutset, -ringOutset, ringOutset, ringOutset);
        KelvoPainting::focusRing(painter, ring, kRingRadius);
    }

    painter.save();
    const qreal scale = 1.0 - 0.02 * press;
    // Moving the origin to the centre and back makes the button shrink evenly: at full press the
    // scale is 0.98, so a button 100 wide loses 1 on each side.
    painter.translate(button.center());
    painter.scale(scale, scale);
    painter.translate(-button.center());
    KelvoPainting::fillShape(painter, button, kRadius, background, rest.border);

    const QFont font = labelFont(m_size);
    const QFontMetricsF metrics(font);
    const qreal padding = horizontalPadding(m_kind, m_size);
    const qreal symbolSide = m_symbol.isEmpty() ? 0 : SymbolImage::side(font.pixelSize());
    const qreal spacing = m_symbol.isEmpty() || text().isEmpty() ? 0 : kSymbolSpacing;
    // What is left for the text, never below 0 when the button is narrower than its padding and
    // symbol. A button 90 wide with padding 12, a symbol of 16 and spacing 6 leaves 90 - 24 - 16 -
    // 6 = 44.
    const qreal room = qMax<qreal>(0, button.width() - 2 * padding - symbolSide - spacing);
    const QString label = metrics.elidedText(text(), Qt::ElideRight, room);
    const qreal contentWidth = symbolSide + spacing + metrics.horizontalAdvance(label);
    // Symbol and label are centred together as one block, using the elided label's width. With a
    // label 30 wide in the example above the block is 52, so it starts 45 - 26 = 19 from the left
    // edge.
    qreal x = button.center().x() - contentWidth / 2;
    if (!m_symbol.isEmpty()) {
        SymbolImage::paint(painter, QRectF(x, button.center().y() - symbolSide / 2, symbolSide, symbolSide),
                           m_symbol, foreground, SymbolImage::Weight::Medium);
        x += symbolSide + spacing;
    }
    painter.setFont(font);
    painter.setPen(foreground);
    painter.drawText(QRectF(x, button.top(), button.right() - x, button.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, label);
    painter.restore();
}

/*
 * Draws and runs one navigation row. The setters store state, then ask for a repaint, and for a
 * new layout when the wanted width may change. Hover events drive an animated value that
 * paintEvent() turns into the background's opacity. rowRect() is shared by painting, hover and
 * click testing, so what is drawn is also what reacts. A click does not change the active state
 * here: it runs the action, and setActive() has to be called for the row to show as chosen.
 */
#include "DesignSystem/Components/SidebarItem.h"

#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Components/AnimatedValue.h"
#include "DesignSystem/Components/ButtonTitle.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"

#include <QHoverEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr int symbolWidth = 18;
constexpr int spacing = 10;
constexpr int padding = 8;
} // namespace

SidebarItem::SidebarItem(const QString &title, const QString &systemImage, SidebarItemOptions options,
                         std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_systemImage(systemImage)
    , m_active(options.active)
    , m_collapsed(options.collapsed)
    , m_trailing(std::move(options.trailing))
    , m_action(std::move(action))
    , m_hover(new AnimatedValue(this, 120))
{
    setAttribute(Qt::WA_Hover);
    // Tab reaches it and Space presses it; a click leaves the keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ButtonTitle::set(this, m_title);
    // The active row is the place shown: heard as the selected one.
    AccessibleChoice::set(this, AccessibleChoice::Kind::currentItem);
    // setActive() returns early when nothing changes, so the initial state has to be announced
    // here.
    AccessibleChoice::setChosen(this, m_active);
    refreshTooltip();
    KelvoPainting::followAppearance(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

void SidebarItem::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    AccessibleChoice::setChosen(this, active);
    // A repaint is enough: titledWidth() measures the active weight for inactive rows too, so the
    // wanted size stays the same.
    update();
}

void SidebarItem::setCollapsed(bool collapsed)
{
    if (m_collapsed == collapsed)
        return;
    m_collapsed = collapsed;
    refreshTooltip();
    // The size hint depends on the collapsed state, so the layout must ask for it again.
    updateGeometry();
    update();
}

void SidebarItem::setTrailing(const std::optional<QString> &trailing)
{
    if (m_trailing == trailing)
        return;
    m_trailing = trailing;
    updateGeometry();
    update();
}

void SidebarItem::refreshTooltip()
{
    // A collapsed row draws no title, so the tooltip carries it.
    setToolTip(m_collapsed ? m_title : QString());
}

QSize SidebarItem::sizeHint() const
{
    return {m_collapsed ? minimumSizeHint().width() : titledWidth(), rowHeight};
}

int SidebarItem::titledWidth() const
{
    // Measured in Medium, the weight of an active title, so a row keeps its width when it becomes
    // active.
    QFont medium = KelvoFont::body();
    medium.setWeight(QFont::Medium);
    // Rounded up: a title a fraction of a pixel wider than its room is cut.
    int width = minimumSizeHint().width() + spacing + int(std::ceil(QFontMetricsF(medium).horizontalAdvance(m_title)));
    // For example, a title 60.2 wide gives 50 + 10 + 61 = 121, and a trailing text 20 wide makes
    // it 121 + 10 + 20 = 151.
    if (m_trailing)
        width += spacing + int(std::ceil(QFontMetricsF(KelvoFont::metadata()).horizontalAdvance(*m_trailing)));
    return width;
}

// An empty list gives 0. The entries are dereferenced unchecked, so none may be null.
int SidebarItem::widestTitledWidth(const QList<SidebarItem *> &items)
{
    int widest = 0;
    for (const SidebarItem *item : items)
        widest = std::max(widest, item->titledWidth());
    return widest;
}

QSize SidebarItem::minimumSizeHint() const
{
    // Room for the symbol alone: 2 * 8 + 2 * 8 + 18 = 50, also the width of a collapsed row.
    return {2 * inset + 2 * padding + symbolWidth, rowHeight};
}

QRect SidebarItem::rowRect() const
{
    return rect().adjusted(inset, 0, -inset, 0);
}

// The button base class asks this before it accepts a press, so clicks in the 8-pixel insets do
// nothing.
bool SidebarItem::hitButton(const QPoint &position) const
{
    return rowRect().contains(position);
}

bool SidebarItem::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave: {
        // The pointer can cross from the row into an inset without leaving the widget, so moves
        // are tested as well as enter and leave. A disabled row counts as not hovered.
        const bool hovered = event->type() != QEvent::HoverLeave && isEnabled()
            && rowRect().contains(static_cast<QHoverEvent *>(event)->position().toPoint());
        // Moves arrive continuously; animating only on a change keeps them from restarting the
        // fade.
        if (hovered != m_hovered) {
            m_hovered = hovered;
            m_hover->animateTo(hovered ? 1 : 0);
        }
        break;
    }
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void SidebarItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect row = rowRect();

    if (m_active) {
        KelvoPainting::fillShape(painter, row, 8, KelvoColor::elevated().color());
    } else if (m_hover->value() > 0) {
        // The fade scales the opacity: halfway, at 0.5, the colour is drawn at 0.3. An active row
        // skips this and keeps its own background.
        KelvoPainting::fillShape(painter, row, 8,
                                 KelvoColor::hover().color(0.6 * m_hover->value()));
    }
    if (hasFocus())
        KelvoPainting::focusRing(painter, row, 8);
    if (m_active) {
        // With the row starting at x 8 and 30 high, the marker covers x 0 to 2 and y 7.5 to 21.5,
        // inside the leading inset.
        const QRectF marker(row.left() - 7 - 1, row.center().y() - 7 + 0.5, 2, 14);
        painter.fillPath(KelvoPainting::capsule(marker), KelvoColor::accent().color());
    }

    const QRect content = row.adjusted(padding, 0, -padding, 0);
    // QRect's right edge is inclusive and its centre rounds down, hence the + 1: in a row 50 wide
    // the content spans 16 to 33, the centre is 24, and 24 - 9 + 1 = 16 fills it exactly.
    const int symbolLeft = m_collapsed ? content.center().x() - symbolWidth / 2 + 1 : content.left();
    const QRectF symbolBox(symbolLeft, content.top(), symbolWidth, content.height());
    SymbolImage::paint(painter, symbolBox, m_systemImage, 13,
                       (m_active ? KelvoColor::accent() : KelvoColor::textSecondary()).color(),
                       m_active ? SymbolImage::Weight::Semibold : SymbolImage::Weight::Regular);
    if (m_collapsed)
        return;

    QRect textArea = content.adjusted(symbolWidth + spacing, 0, 0, 0);
    if (m_trailing) {
        painter.setFont(KelvoFont::metadata());
        const int width = painter.fontMetrics().horizontalAdvance(*m_trailing);
        // The + 1 again allows for the inclusive right edge: with right 100 and width 20 the box
        // runs from 81 to 100.
        const QRect trailingBox(textArea.right() - width + 1, textArea.top(), width, textArea.height());
        painter.setPen(KelvoColor::success().color());
        painter.drawText(trailingBox, Qt::AlignVCenter | Qt::AlignRight, *m_trailing);
        // The trailing text keeps its full width; the title gives way and is elided in what
        // remains.
        textArea.setRight(trailingBox.left() - spacing);
    }
    QFont font = KelvoFont::body();
    if (m_active)
        font.setWeight(QFont::Medium);
    painter.setFont(font);
    painter.setPen((m_active ? KelvoColor::textPrimary() : KelvoColor::textSecondary()).color());
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(m_title, Qt::ElideRight, textArea.width()));
}

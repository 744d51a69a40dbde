/*
 * Paints one selectable colour, centred in a widget of fixed size. The constructor sets the size,
 * cursor, focus policy and spoken name once; each repaint then reads selection, focus and colours
 * afresh.
 */
#include "Pages/Accounts/ColorSwatch.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "Pages/Accounts/ProfileColors.h"

#include <QPainter>

namespace {
constexpr qreal kCircle = 18;
constexpr qreal kRing = 1.5;
} // namespace

ColorSwatch::ColorSwatch(ProfileColor color, QWidget *parent)
    : SelectableButton(parent)
    , m_color(color)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it and shows the ring; a click does not move the keyboard there.
    setFocusPolicy(Qt::TabFocus);
    setToolTip(ProfileColors::label(color));
    setAccessibleName(ProfileColors::label(color));
    KelvoPainting::followAppearance(this);
}

void ColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // In the 24 by 24 widget this leaves 3 on each side, room for the focus ring.
    const QRectF circle((width() - kCircle) / 2, (height() - kCircle) / 2, kCircle, kCircle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ProfileColors::color(m_color));
    painter.drawEllipse(circle);
    if (isSelected()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(KelvoColor::textPrimary().color(), kRing));
        // A pen straddles its path, so insetting by half its width (0.75) keeps the ring's outer
        // edge on the circle's edge.
        painter.drawEllipse(circle.adjusted(kRing / 2, kRing / 2, -kRing / 2, -kRing / 2));
    }
    if (hasFocus())
        KelvoPainting::focusRing(painter, rect(), height() / 2.0);
}

/*
 * Measures and draws a dot, an optional ring and a text. sizeHint() and paintEvent() share
 * dotLeft() and the constants below, so a change to the drawing must be matched in the measuring
 * or the ring or text is cut. The live flag shifts the dot right to make room for the ring.
 */
#include "DesignSystem/Components/StatusIndicator.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Components/KelvoToneColors.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoPainting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr qreal kDot = 6;
constexpr qreal kSpacing = 6;
// The ring: the dot's circle stroked 3 wide, scaled by 1.6, so it reaches this far out.
constexpr qreal kRingScale = 1.6;
// (3 + 1.5) * 1.6 = 7.2 from the dot's centre.
constexpr qreal kRingExtent = (kDot / 2 + 1.5) * kRingScale;
} // namespace

StatusIndicator::StatusIndicator(const QString &text, KelvoTone tone, StatusIndicatorOptions options,
                                 QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_tone(tone)
    , m_live(options.live)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
    KelvoPainting::followAppearance(this);
}

qreal StatusIndicator::dotLeft() const
{
    // A live ring spreads beyond the dot; keep it inside the widget.
    return m_live ? kRingExtent - kDot / 2 : 0;
}

QSize StatusIndicator::sizeHint() const
{
    const QFontMetricsF metrics(KelvoFont::bodySmall());
    const qreal width = dotLeft() + kDot + kSpacing
                        + metrics.horizontalAdvance(m_text);
    // A live ring needs 14.4, so the widget is at least 15 high even when the font is lower.
    const qreal height = qMax(metrics.height(), m_live ? 2 * kRingExtent : kDot);
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void StatusIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF dot(dotLeft(), (height() - kDot) / 2, kDot, kDot);
    painter.setPen(Qt::NoPen);
    painter.setBrush(statusDotColor(m_tone).color());
    painter.drawEllipse(dot);
    if (m_live) {
        // The radius is 4.8 and the stroke is 4.8 wide, so the ring runs from 2.4 to 7.2 and
        // slightly overlaps the dot's edge at 3.
        const qreal radius = kDot / 2 * kRingScale;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(toneColor(m_tone).color(0.4), 3 * kRingScale));
        painter.drawEllipse(dot.center(), radius, radius);
    }
    painter.setFont(KelvoFont::bodySmall());
    painter.setPen(KelvoColor::textSecondary().color());
    // The text starts 9 from the dot's centre, which leaves 1.8 clear of a live ring.
    const qreal x = dot.right() + kSpacing;
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     m_text);
}

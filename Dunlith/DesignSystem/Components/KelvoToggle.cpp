#include "DesignSystem/Components/KelvoToggle.h"

#include "DesignSystem/Components/AnimatedValue.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoPainting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr qreal kTrackWidth = 32;
constexpr qreal kTrackHeight = 18;
constexpr int kSpacing = 12;
} // namespace

KelvoToggle::KelvoToggle(const QString &title, KelvoToggleOptions options, QWidget *parent)
    : QAbstractButton(parent)
    , m_knob(new AnimatedValue(this, 120, QEasingCurve::OutCubic, options.on ? 1 : 0))
{
    setText(title);
    setCheckable(true);
    setChecked(options.on);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    KelvoPainting::followAppearance(this);
}

void KelvoToggle::checkStateSet()
{
    m_knob->jumpTo(isChecked() ? 1 : 0);
}

void KelvoToggle::nextCheckState()
{
    QAbstractButton::nextCheckState();
    m_knob->animateTo(isChecked() ? 1 : 0);
}

QSize KelvoToggle::sizeHint() const
{
    const QFontMetricsF metrics(KelvoFont::body());
    const int textWidth = int(std::ceil(metrics.horizontalAdvance(text())));
    return {textWidth + (text().isEmpty() ? 0 : kSpacing) + int(kTrackWidth),
            qMax(int(kTrackHeight), int(std::ceil(metrics.height())))};
}

void KelvoToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.setFont(KelvoFont::body());
    painter.setPen(KelvoColor::textPrimary().color());
    painter.drawText(QRectF(0, 0, width() - kTrackWidth - kSpacing, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());

    const qreal on = m_knob->value();
    const QRectF track(width() - kTrackWidth, (height() - kTrackHeight) / 2, kTrackWidth, kTrackHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KelvoPainting::mix(KelvoColor::borderPrimary().color(),
                                        KelvoColor::accentStrong().color(), on));
    painter.drawPath(KelvoPainting::capsule(track));
    const qreal knob = kTrackHeight - 4;
    const qreal x = track.left() + 2 + (kTrackWidth - knob - 4) * on;
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

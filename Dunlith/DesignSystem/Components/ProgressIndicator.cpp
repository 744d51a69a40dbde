/*
 * Paints a capsule track with either a fill for a known value or a sweeping band for none, under
 * an optional caption. Two animations drive it: one eases m_shownFraction toward a new value, the
 * other only supplies the phase of the sweep. setValue() switches between them, and the show and
 * hide events keep the sweep running only while the bar can be seen. The painting reads this state
 * and changes none of it.
 */
#include "DesignSystem/Components/ProgressIndicator.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Components/KelvoPainting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr qreal kBarHeight = 4;
constexpr qreal kMinimumFill = 4;
constexpr int kSpacing = 4;

qreal clampedFraction(double value)
{
    // Keeps the bar within its track: -0.2 gives 0 and 1.4 gives 1.
    return value <= 0 ? 0 : value > 1 ? 1 : value;
}
} // namespace

ProgressIndicator::ProgressIndicator(std::optional<double> value, std::optional<QString> label,
                                     QWidget *parent)
    : QWidget(parent)
    , m_value(value)
    , m_label(std::move(label))
    , m_shownFraction(value ? clampedFraction(*value) : 0)
    , m_fill(new QVariantAnimation(this))
    , m_sweep(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A critically damped spring of 0.5 seconds: eases out without overshoot.
    m_fill->setDuration(500);
    m_fill->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fill, &QVariantAnimation::valueChanged, this, [this](const QVariant &fraction) {
        m_shownFraction = fraction.toReal();
        update();
    });
    m_sweep->setDuration(1200);
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setLoopCount(-1);
    // The phase is read from the animation when painting, so a new value needs only a repaint.
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this] { update(); });
    if (m_label)
        setAccessibleName(*m_label);
    KelvoPainting::followAppearance(this);
}

void ProgressIndicator::setValue(std::optional<double> value)
{
    // Setting the same value again leaves a running slide or sweep undisturbed.
    if (value == m_value)
        return;
    const bool hadValue = m_value.has_value();
    m_value = value;
    if (value) {
        const qreal target = clampedFraction(*value);
        // Stopped in both cases below: a slide still running would go on writing m_shownFraction
        // over a fraction set directly.
        m_fill->stop();
        // The fill slides only between two known values on screen. After the indeterminate state,
        // or while hidden, it takes its new place at once.
        if (hadValue && isVisible()) {
            // Starts from what is drawn now, not from the previous value, so the fill does not
            // jump: if 0.9 arrives while a slide from 0.2 to 0.6 is at 0.3, the new slide runs
            // from 0.3 to 0.9.
            m_fill->setStartValue(m_shownFraction);
            m_fill->setEndValue(target);
            m_fill->start();
        } else {
            m_shownFraction = target;
        }
        m_sweep->stop();
    } else if (isVisible()) {
        // When hidden the sweep is not started here; showEvent() does it once the bar appears.
        m_sweep->start();
    }
    updateGeometry();
    update();
}

qreal ProgressIndicator::fillWidth(double value, qreal trackWidth)
{
    return qMax(kMinimumFill, trackWidth * clampedFraction(value));
}

int ProgressIndicator::captionHeight() const
{
    return m_label ? int(std::ceil(QFontMetricsF(KelvoFont::bodySmall()).height())) : 0;
}

QRectF ProgressIndicator::trackRect() const
{
    const int top = m_label ? captionHeight() + kSpacing : 0;
    return {0, qreal(top), qreal(width()), kBarHeight};
}

qreal ProgressIndicator::shownFillWidth() const
{
    // Follows the eased fraction, unlike fillWidth(), which takes a value. On a track 160 wide,
    // 0.5 gives 80, while 0.01 gives 1.6 and is raised to 4, as wide as the bar is high.
    return qMax(kMinimumFill, trackRect().width() * m_shownFraction);
}

QSize ProgressIndicator::sizeHint() const
{
    const int height = (m_label ? captionHeight() + kSpacing : 0) + int(kBarHeight);
    return {160, height};
}

QSize ProgressIndicator::minimumSizeHint() const
{
    return {int(kMinimumFill), sizeHint().height()};
}

void ProgressIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_value)
        m_sweep->start();
}

void ProgressIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_sweep->stop();
}

void ProgressIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_label) {
        const QRectF caption(0, 0, width(), captionHeight());
        painter.setFont(KelvoFont::bodySmall());
        painter.setPen(KelvoColor::textSecondary().color());
        painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, *m_label);
        if (m_value) {
            painter.setFont(KelvoFont::metadata());
            painter.setPen(KelvoColor::textTertiary().color());
            painter.drawText(caption, Qt::AlignRight | Qt::AlignVCenter, KelvoFormat::percent(*m_value));
        }
    }
    const QRectF track = trackRect();
    painter.setPen(Qt::NoPen);
    painter.fillPath(KelvoPainting::capsule(track), KelvoColor::elevated().color());
    const QColor accent = KelvoColor::accent().color();
    if (m_value) {
        painter.fillPath(KelvoPainting::capsule(QRectF(track.topLeft(), QSizeF(shownFillWidth(), kBarHeight))),
                         accent);
        return;
    }
    // Indeterminate: a third of the track sweeping across it.
    const qreal phase = m_sweep->currentValue().toReal();
    const qreal span = track.width() / 3;
    // The band starts just outside the left end and finishes just outside the right one, so the
    // loop restarts unseen. On a track 300 wide the band is 100, and x runs from -100 through 100
    // at half phase to 300.
    const qreal x = track.left() - span + (track.width() + span) * phase;
    // Without the clip the band would show beyond the rounded ends of the track.
    painter.setClipPath(KelvoPainting::capsule(track));
    painter.fillPath(KelvoPainting::capsule(QRectF(x, track.top(), span, kBarHeight)), accent);
}

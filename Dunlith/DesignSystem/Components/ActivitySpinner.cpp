/*
 * Paints a ring of spokes that fade behind a leading one, which a looping animation moves round.
 * Each change of the animated number asks for a repaint, and the animation runs only between the
 * show and hide events.
 */
#include "DesignSystem/Components/ActivitySpinner.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Components/KelvoPainting.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr int kSpokes = 8;
} // namespace

ActivitySpinner::ActivitySpinner(QWidget *parent)
    : QWidget(parent)
    , m_turn(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_turn->setStartValue(0);
    // Eight steps in 800 ms move the lead every 100 ms. The end value 8 wraps to spoke 0 when
    // painting, so the loop closes without a jump.
    m_turn->setEndValue(kSpokes);
    m_turn->setDuration(800);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
    KelvoPainting::followAppearance(this);
}

void ActivitySpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void ActivitySpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_turn->stop();
}

void ActivitySpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(rect().center() + QPointF(0.5, 0.5));
    const int lead = m_turn->currentValue().toInt() % kSpokes;
    const QColor color = KelvoColor::textSecondary().color();
    for (int i = 0; i < kSpokes; ++i) {
        // Steps since the lead passed this spoke; adding kSpokes keeps it from going negative.
        // With lead 2, spoke 7 has age 3 and alpha 1 - 0.8 * 3 / 7, about 0.66; the oldest has
        // 0.2.
        const int age = (lead - i + kSpokes) % kSpokes;
        QColor spoke = color;
        spoke.setAlphaF(float(1.0 - 0.8 * age / (kSpokes - 1)));
        QPen pen(spoke, side / 9);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const qreal angle = 2 * M_PI * i / kSpokes;
        // Angle 0 points up, as y grows downwards, and the angles run clockwise.
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(direction * side * 0.22, direction * side * 0.44);
    }
}

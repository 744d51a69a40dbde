/*
 * Eases a number toward its target with one reusable animation, storing each step and repainting
 * the widget.
 */
#include "DesignSystem/Components/AnimatedValue.h"

#include <QVariantAnimation>
#include <QWidget>

AnimatedValue::AnimatedValue(QWidget *widget, int durationMs, QEasingCurve curve, qreal initial)
    : QObject(widget)
    , m_widget(widget)
    , m_animation(new QVariantAnimation(this))
    , m_value(initial)
    , m_target(initial)
{
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(curve);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_value = value.toReal();
        m_widget->update();
    });
}

void AnimatedValue::animateTo(qreal target)
{
    // Compared with the target, not the current value, so repeating a call midway does not restart
    // the easing.
    if (target == m_target)
        return;
    if (!m_widget->isVisible()) {
        jumpTo(target);
        return;
    }
    m_target = target;
    m_animation->stop();
    // Starting from the value now shown lets a reversal midway go on without a jump.
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(target);
    m_animation->start();
}

void AnimatedValue::jumpTo(qreal target)
{
    m_animation->stop();
    m_target = target;
    m_value = target;
    m_widget->update();
}

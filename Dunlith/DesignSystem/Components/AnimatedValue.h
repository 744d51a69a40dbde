#pragma once

#include <QEasingCurve>
#include <QObject>

class QVariantAnimation;
class QWidget;

// A number that eases toward its target and repaints its widget on every step: the hover,
// press and focus looks of the components. While the widget is hidden it jumps at once.
class AnimatedValue : public QObject
{
    Q_OBJECT
public:
    AnimatedValue(QWidget *widget, int durationMs, QEasingCurve curve = QEasingCurve::OutCubic,
                  qreal initial = 0);

    qreal value() const { return m_value; }
    qreal target() const { return m_target; }
    void animateTo(qreal target);
    void jumpTo(qreal target);

private:
    QWidget *m_widget;
    QVariantAnimation *m_animation;
    qreal m_value;
    qreal m_target;
};

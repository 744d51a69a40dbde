#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

// The keyboard's ring round a control whose own drawing fills its rectangle (a tab's title, a
// path), with room between the ring and that drawing: a transparent widget laid over the
// control's rectangle grown by the room, shown while the control has the focus. It sits in
// the nearest ancestor that holds the grown rectangle, so that nothing cuts it, and lets every
// click through.
class OuterFocusRing : public QWidget
{
    Q_OBJECT
public:
    // Follows control for as long as it lives.
    static OuterFocusRing *follow(QWidget *control, QMargins room, qreal radius);

    QWidget *control() const { return m_control; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    OuterFocusRing(QWidget *control, QMargins room, qreal radius);
    void place();

    QPointer<QWidget> m_control;
    QMargins m_room;
    qreal m_radius;
};

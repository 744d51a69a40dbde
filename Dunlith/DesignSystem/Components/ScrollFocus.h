#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;
class QScrollBar;

// A page's scroll area as the keyboard meets it. Qt makes every scroll area a Tab stop that
// has no name and draws nothing while it has the focus, even when there is nothing to
// scroll. With this, the area is a Tab stop only while its content is larger than its view
// (the arrows and the Page keys then scroll it), it is named for assistive technology, and
// the focus ring shows inside its edge while the keyboard is on it.
class ScrollFocus : public QWidget
{
    Q_OBJECT
public:
    // The ring, a child of area drawn over its view; it lives as long as the area.
    static ScrollFocus *attach(QAbstractScrollArea *area, const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ScrollFocus(QAbstractScrollArea *area);
    void followRange();
    void followFocus();

    // The area's parts, taken once: the area still sends events while it is being destroyed,
    // when it is a plain widget and its own members can no longer be called.
    QWidget *m_area;
    QPointer<QWidget> m_viewport;
    QPointer<QScrollBar> m_vertical;
    QPointer<QScrollBar> m_horizontal;
};

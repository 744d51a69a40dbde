#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <functional>

class QWidget;

// Runs a task once a window shows its first picture: just after the first exposure of its
// native window has been handled (which paints and flushes the window), or after `latest`
// when the window is not exposed by then (not shown, started minimised, on another desktop).
// For work that the first picture must not wait for.
class FirstPaint : public QObject
{
    Q_OBJECT

public:
    static void then(QWidget *window, std::function<void()> task,
                     std::chrono::milliseconds latest = std::chrono::seconds(1));

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FirstPaint(QWidget *window, std::function<void()> task, std::chrono::milliseconds latest);
    void run();

    QPointer<QWindow> m_window;
    std::function<void()> m_task;
    QTimer m_latest;
};

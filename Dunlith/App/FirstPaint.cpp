#include "App/FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

void FirstPaint::then(QWidget *window, std::function<void()> task, std::chrono::milliseconds latest)
{
    // Lives apart from the window, so that the task runs even when the window goes first.
    new FirstPaint(window, std::move(task), latest);
}

FirstPaint::FirstPaint(QWidget *window, std::function<void()> task, std::chrono::milliseconds latest)
    : QObject(QCoreApplication::instance()), m_window(window->windowHandle()), m_task(std::move(task))
{
    m_latest.setSingleShot(true);
    connect(&m_latest, &QTimer::timeout, this, &FirstPaint::run);
    m_latest.start(latest);
    if (m_window)
        m_window->installEventFilter(this);
}

bool FirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    // The exposure is painted while it is handled, after this filter: the task follows it.
    if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed())
        QTimer::singleShot(0, this, &FirstPaint::run);
    return QObject::eventFilter(watched, event);
}

void FirstPaint::run()
{
    if (!m_task)
        return;
    const std::function<void()> task = std::exchange(m_task, {});
    if (m_window)
        m_window->removeEventFilter(this);
    deleteLater();
    task();
}

/*
 * Turns repeated snapshots of the running instances into signals: the constructor takes the first
 * snapshot, and each poll() compares a new one with it and then keeps the new one.
 */
#include "ClaudeDesktop/ClaudeProcessMonitor.h"

#include "ClaudeDesktop/ClaudeApp.h"

ClaudeProcessMonitor::ClaudeProcessMonitor(std::chrono::milliseconds interval, Lister lister, QObject *parent)
    : QObject(parent), m_lister(lister ? std::move(lister) : Lister(&ClaudeProcessMonitor::allInstances))
{
    m_known = m_lister();
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &ClaudeProcessMonitor::poll);
    m_timer.start();
}

QList<ClaudeInstance> ClaudeProcessMonitor::allInstances()
{
    return ClaudeApp::instances();
}

void ClaudeProcessMonitor::poll()
{
    const QList<ClaudeInstance> now = m_lister();
    QList<ClaudeInstance> started, ended;
    for (const ClaudeInstance &instance : now) {
        if (!m_known.contains(instance))
            started.append(instance);
    }
    for (const ClaudeInstance &instance : std::as_const(m_known)) {
        if (!now.contains(instance))
            ended.append(instance);
    }
    // Stored before anything is emitted, so a slot that calls poll() again compares with the new
    // list and doesn't report the same changes twice.
    m_known = now;
    // Ends come before starts, so a restart is seen in its natural order.
    for (const ClaudeInstance &instance : std::as_const(ended))
        emit terminated(instance);
    for (const ClaudeInstance &instance : std::as_const(started))
        emit launched(instance);
    if (!started.isEmpty() || !ended.isEmpty())
        emit changed();
    emit polled();
}

/*
 * Decides whether a text that did not parse deserves another reading, and sits out the pause
 * itself before saying yes.
 */
#include "ClaudeConfig/MidSaveRetry.h"

#include <QThread>

MidSaveRetry::MidSaveRetry(std::function<void()> wait)
    : m_wait(std::move(wait))
{
}

bool MidSaveRetry::modifiedMomentsAgo(const std::optional<FileStamp> &stamp)
{
    return stamp && FileStamp::nowNs() - stamp->modifiedNs < std::chrono::nanoseconds(recent).count();
}

bool MidSaveRetry::again(const std::optional<FileStamp> &stamp)
{
    // The count starts at 1 for the reading already made, so five attempts allow four pauses at
    // most.
    if (m_attempt >= attempts || !stamp)
        return false;
    const bool worthAPause = modifiedMomentsAgo(stamp) || (stamp->size == 0 && stamp != m_waitedOn);
    if (!worthAPause)
        return false;
    ++m_attempt;
    m_waitedOn = stamp;
    if (m_wait)
        m_wait();
    else
        QThread::msleep(static_cast<unsigned long>(pause.count()));
    return true;
}

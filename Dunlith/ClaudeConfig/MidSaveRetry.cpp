#include "ClaudeConfig/MidSaveRetry.h"

#include <QThread>

MidSaveRetry::MidSaveRetry(std::function<void()> wait)
    : m_wait(std::move(wait))
{
}

bool MidSaveRetry::maySaveNow(const std::optional<FileStamp> &stamp)
{
    if (!stamp)
        return false;
    const qint64 ageNs = FileStamp::nowNs() - stamp->modifiedNs;
    return stamp->size == 0 || ageNs < std::chrono::nanoseconds(recent).count();
}

bool MidSaveRetry::again(const std::optional<FileStamp> &stamp)
{
    if (m_attempt >= attempts || !maySaveNow(stamp))
        return false;
    ++m_attempt;
    if (m_wait)
        m_wait();
    else
        QThread::msleep(static_cast<unsigned long>(pause.count()));
    return true;
}

#pragma once

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

// Waits that end on an event rather than after a fixed time. A case that shows something
// did NOT happen waits for a later event that proves the moment has passed: the next look
// of a timer, or a marker queued behind the work under test.
namespace KelvoTest {

// Runs the event loop until everything queued so far has been handled: the work in the
// global thread pool finishes, then a marker posted behind it is served, the events
// posted before it (the continuations of that work among them) first. Continuations that
// start more work get further rounds.
inline bool drainQueued(int timeoutMs = 5000)
{
    for (int round = 0; round < 10; ++round) {
        if (!QThreadPool::globalInstance()->waitForDone(timeoutMs))
            return false;
        bool served = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&served] { served = true; }, Qt::QueuedConnection);
        if (!QTest::qWaitFor([&served] { return served; }, timeoutMs))
            return false;
        if (QThreadPool::globalInstance()->activeThreadCount() == 0)
            return true;
    }
    return false;
}

// Counts the looks of an object that works on a timer of its own (a QTimer child). The
// count goes up after the object has handled each timeout, since it connected first.
class TimerLooks
{
public:
    explicit TimerLooks(const QObject *owner)
        : m_spy(owner->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly), &QTimer::timeout)
    {
    }

    bool isValid() const { return m_spy.isValid(); }

    // Waits until the timer has fired `more` times from now on.
    bool waitFor(int more = 2, int timeoutMs = 5000)
    {
        const qsizetype target = m_spy.count() + more;
        return QTest::qWaitFor([&] { return m_spy.count() >= target; }, timeoutMs);
    }

private:
    QSignalSpy m_spy;
};

} // namespace KelvoTest

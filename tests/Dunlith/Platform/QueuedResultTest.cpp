/*
 * Checks how handedTo() passes the end of a piece of work on to a context object: a result, a
 * failure or a cancellation reaches the returned future once the context's event loop runs, and
 * continuations run on that thread. Each test keeps the returned future, ends the work by hand or
 * on the global pool, then turns the event loop until the outcome shows.
 */
#include "Platform/QueuedResult.h"

#include "Base/KelvoError.h"
#include "Common/QtPrinters.h"

#include <QCoreApplication>
#include <QPromise>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>

#include <gtest/gtest.h>

namespace {

QString outcome(QFuture<int> future)
{
    // The wait comes first because it rethrows a stored exception. A failed future also counts as
    // cancelled, so asking isCanceled() before it would report "cancelled" and hide the failure;
    // result() is reached only when there is a value.
    try {
        future.waitForFinished();
        return future.isCanceled() ? QStringLiteral("cancelled") : QString::number(future.result());
    } catch (const KelvoError &error) {
        return QStringLiteral("failed: ") + error.description();
    }
}

} // namespace

TEST(HandedTo, TheOutcomeArrivesThroughTheContextsEventLoop)
{
    const struct
    {
        const char *what;
        std::function<void(QPromise<int> &)> end;
        const char *expected;
    } cases[] = {
        {"a result", [](QPromise<int> &work) { work.addResult(7); }, "7"},
        {"a failure", [](QPromise<int> &work) { work.setException(KelvoError(QStringLiteral("disk full"))); },
         "failed: disk full"},
        {"a cancellation", [](QPromise<int> &work) { work.future().cancel(); }, "cancelled"},
    };
    for (const auto &c : cases) {
        QObject context;
        QPromise<int> work;
        work.start();
        const QFuture<int> handed = handedTo(&context, work.future());
        c.end(work);
        work.finish();
        // No event loop has turned since finish(), so a future that is finished here was completed
        // directly inside that call.
        EXPECT_FALSE(handed.isFinished()) << c.what << ": never inside the call that finished the work";
        ASSERT_TRUE(QTest::qWaitFor([&] { return handed.isFinished(); }, 10000)) << c.what;
        EXPECT_EQ(outcome(handed), QString::fromLatin1(c.expected)) << c.what;
    }
}

TEST(HandedTo, AContinuationRunsOnTheContextsThread)
{
    QObject context;
    Qt::HANDLE ranOn = nullptr;
    QFuture<void> continued = handedTo(&context, QtConcurrent::run([] { return 1; })).then([&](int) {
        ranOn = QThread::currentThreadId();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return continued.isFinished(); }, 10000));
    EXPECT_EQ(ranOn, QThread::currentThreadId());
}

// The work ends on a worker after the object that was to go on with it is gone: nothing
// reaches the object, and whoever waits on the continuation learns it was cancelled.
TEST(HandedTo, WorkEndingAfterItsContextIsGoneIsCancelledAndContinuesNowhere)
{
    QSemaphore release;
    bool continuedOn = false;
    auto context = std::make_unique<QObject>();
    const QFuture<void> continued = handedTo(context.get(), QtConcurrent::run([&] {
                                                 release.acquire();
                                                 return 1;
                                             })).then([&](int) { continuedOn = true; });

    // The worker is still held by the semaphore, so the context is certain to be gone before the
    // work can return.
    context.reset();
    release.release();
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    // Gives a delivery that was queued by mistake its chance to run before the flag is checked.
    QCoreApplication::processEvents();

    EXPECT_FALSE(continuedOn);
    EXPECT_TRUE(continued.isFinished());
    EXPECT_TRUE(continued.isCanceled());
}

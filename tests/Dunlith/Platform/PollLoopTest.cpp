#include "Platform/PollLoop.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace {

using std::chrono::milliseconds;

bool finishes(const QFuture<bool> &future)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, 20000);
}

} // namespace

// Both forms give the same verdict after the same number of looks; a look of runOn() runs
// on the pool, never on the context's thread.
TEST(PollLoop, GivesTheVerdictOfTheLooksWhereverTheyRun)
{
    QThreadPool pool;
    const struct
    {
        const char *what;
        int metAtLook; // 0: never
        bool verdict;
        int looks;
    } cases[] = {
        {"met at the first look", 1, true, 1},
        {"met at the third look", 3, true, 3},
        {"never met: four looks, no look after the last wait", 0, false, 4},
    };
    for (QThreadPool *where : {static_cast<QThreadPool *>(nullptr), &pool}) {
        for (const auto &c : cases) {
            QObject context;
            auto looks = std::make_shared<QAtomicInt>(0);
            auto onContextThread = std::make_shared<QAtomicInt>(0);
            QThread *contextThread = context.thread();
            const auto condition = [=, metAt = c.metAtLook] {
                if (QThread::currentThread() == contextThread)
                    onContextThread->ref();
                return looks->fetchAndAddOrdered(1) + 1 == metAt;
            };
            const QFuture<bool> verdict = where ? PollLoop::runOn(where, &context, 4, milliseconds(1), condition)
                                                : PollLoop::run(&context, 4, milliseconds(1), condition);
            ASSERT_TRUE(finishes(verdict)) << c.what;
            EXPECT_EQ(verdict.result(), c.verdict) << c.what;
            EXPECT_EQ(looks->loadAcquire(), c.looks) << c.what;
            EXPECT_EQ(onContextThread->loadAcquire(), where ? 0 : c.looks) << c.what;
        }
    }
}

// The context goes while a look runs on the pool: the verdict is cancelled and the look that
// ends afterwards touches nothing of it.
TEST(PollLoop, AContextGoneDuringALookCancelsTheVerdict)
{
    QThreadPool pool;
    auto started = std::make_shared<QSemaphore>();
    auto release = std::make_shared<QSemaphore>();
    auto context = std::make_unique<QObject>();
    const QFuture<bool> verdict = PollLoop::runOn(&pool, context.get(), 3, milliseconds(1), [started, release] {
        started->release();
        release->acquire();
        return true;
    });
    ASSERT_TRUE(started->tryAcquire(1, 20000));
    context.reset();
    release->release();
    pool.waitForDone();
    QCoreApplication::processEvents();
    ASSERT_TRUE(finishes(verdict));
    EXPECT_TRUE(verdict.isCanceled());
}

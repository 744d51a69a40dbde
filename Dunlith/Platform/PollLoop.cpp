#include "Platform/PollLoop.h"

#include "Platform/QueuedResult.h"

#include <QPromise>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace {

enum class Outcome { conditionMet, conditionNeverMet };

struct Loop
{
    QPromise<bool> promise;
    QObject *context = nullptr;
    // Where the looks run; none: on the context's thread.
    QThreadPool *pool = nullptr;
    int waitsLeft = 0;
    std::chrono::milliseconds interval {0};
    std::function<bool()> condition;

    void finish(Outcome outcome)
    {
        promise.addResult(outcome == Outcome::conditionMet);
        promise.finish();
    }
};

void look(const std::shared_ptr<Loop> &loop);

void afterLook(const std::shared_ptr<Loop> &loop, bool met)
{
    if (met) {
        loop->finish(Outcome::conditionMet);
        return;
    }
    // Held only by the pending timer: when the context goes away before it fires, the
    // promise is destroyed unfinished and its future reports itself cancelled.
    QTimer::singleShot(loop->interval, loop->context, [loop] {
        if (--loop->waitsLeft == 0)
            loop->finish(Outcome::conditionNeverMet);
        else
            look(loop);
    });
}

void look(const std::shared_ptr<Loop> &loop)
{
    if (!loop->pool) {
        afterLook(loop, loop->condition());
        return;
    }
    // Held by the hand-over alone, which goes with the context as the timer does.
    whenFinished(loop->context, QtConcurrent::run(loop->pool, loop->condition),
                 [loop](QFuture<bool> looked) { afterLook(loop, looked.result()); });
}

QFuture<bool> start(QThreadPool *pool, QObject *context, int looks, std::chrono::milliseconds interval,
                    std::function<bool()> condition)
{
    auto loop = std::make_shared<Loop>();
    loop->context = context;
    loop->pool = pool;
    loop->waitsLeft = looks;
    loop->interval = interval;
    loop->condition = std::move(condition);
    QFuture<bool> future = loop->promise.future();
    loop->promise.start();
    if (looks <= 0)
        loop->finish(Outcome::conditionNeverMet);
    else
        look(loop);
    return future;
}

} // namespace

QFuture<bool> PollLoop::run(QObject *context, int looks, std::chrono::milliseconds interval,
                            std::function<bool()> condition)
{
    return start(nullptr, context, looks, interval, std::move(condition));
}

QFuture<bool> PollLoop::runOn(QThreadPool *pool, QObject *context, int looks, std::chrono::milliseconds interval,
                              std::function<bool()> condition)
{
    return start(pool, context, looks, interval, std::move(condition));
}

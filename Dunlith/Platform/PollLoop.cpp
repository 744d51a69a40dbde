#include "Platform/PollLoop.h"

#include <QPromise>
#include <QTimer>

#include <memory>

namespace {

enum class Outcome { conditionMet, conditionNeverMet };

struct Loop
{
    QPromise<bool> promise;
    QObject *context = nullptr;
    int waitsLeft = 0;
    std::chrono::milliseconds interval {0};
    std::function<bool()> condition;

    void finish(Outcome outcome)
    {
        promise.addResult(outcome == Outcome::conditionMet);
        promise.finish();
    }
};

void look(const std::shared_ptr<Loop> &loop)
{
    if (loop->condition()) {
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

} // namespace

QFuture<bool> PollLoop::run(QObject *context, int looks, std::chrono::milliseconds interval,
                            std::function<bool()> condition)
{
    auto loop = std::make_shared<Loop>();
    loop->context = context;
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

#pragma once

#include <QFuture>
#include <QObject>

#include <chrono>
#include <functional>

class QThreadPool;

// Looks at a condition again and again without blocking the thread of `context`: up to
// `looks` looks, each one that finds the condition false followed by a wait of
// `interval`. The future gives true at the first look that finds it true, and false after
// the last wait (no look follows it). It is cancelled when `context` goes away first.
class PollLoop
{
public:
    PollLoop() = delete;

    // Each look runs on the context's thread: for a condition that costs next to nothing.
    static QFuture<bool> run(QObject *context, int looks, std::chrono::milliseconds interval,
                             std::function<bool()> condition);
    // Each look runs on `pool`, for a condition whose cost grows with the user's data (a walk
    // through a folder); the waits are the context thread's, so one look never overlaps the
    // next. `condition` holds copies of what it reads: it may finish after `context` is gone.
    static QFuture<bool> runOn(QThreadPool *pool, QObject *context, int looks, std::chrono::milliseconds interval,
                               std::function<bool()> condition);
};

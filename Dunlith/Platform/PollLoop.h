#pragma once

#include <QFuture>
#include <QObject>

#include <chrono>
#include <functional>

// Looks at a condition again and again without blocking the thread of `context`: up to
// `looks` looks, each one that finds the condition false followed by a wait of
// `interval`. The future gives true at the first look that finds it true, and false after
// the last wait (no look follows it). It is cancelled when `context` goes away first.
class PollLoop
{
public:
    PollLoop() = delete;

    static QFuture<bool> run(QObject *context, int looks, std::chrono::milliseconds interval,
                             std::function<bool()> condition);
};

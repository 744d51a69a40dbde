#pragma once

#include <QCoreApplication>
#include <QFuture>

// Waits for a future while the calling thread keeps serving its events (the loopback
// server answers on this thread), then hands on its result or its exception.
template <typename T>
T awaitResult(QFuture<T> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return future.result();
}

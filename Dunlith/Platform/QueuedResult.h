#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

// Hands a background result to `handler` on the context's thread, always through its event
// loop (never inside the call, even when the work is already done), and not at all once
// the context is gone. The handler receives the finished future, whose result() rethrows a
// failure.
template <typename T, typename Handler>
void whenFinished(QObject *context, QFuture<T> future, Handler handler)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, handler = std::move(handler)]() mutable {
                         handler(watcher->future());
                         watcher->deleteLater();
                     });
    watcher->setFuture(future);
}

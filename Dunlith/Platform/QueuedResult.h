#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

#include <exception>
#include <memory>
#include <type_traits>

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

// The future's outcome (its result, its failure or its cancellation) again, reported on the
// context's thread through its event loop, and cancelled when the context goes first:
// `handedTo(this, work).then(...)` continues on this object's thread while it lives.
// Write it so, never `work.then(this, ...)`: that form checks the context on the thread
// that finishes the work and then posts to it, so a context destroyed on its own thread in
// between is used after it is gone (a crash). The hand-over here is the watcher's, which
// Qt disconnects from the work under the work's own lock.
template <typename T>
QFuture<T> handedTo(QObject *context, QFuture<T> future)
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> handed = promise->future();
    whenFinished(context, std::move(future), [promise](QFuture<T> finished) {
        try {
            finished.waitForFinished(); // rethrows a failure
            if (finished.isCanceled())
                promise->future().cancel();
            else if constexpr (!std::is_void_v<T>)
                promise->addResult(finished.result());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return handed;
}

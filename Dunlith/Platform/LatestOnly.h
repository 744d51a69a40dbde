#pragma once

#include "Platform/QueuedResult.h"

#include <QFuture>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

// Background work asked for again and again, of which only the latest request matters (a
// search as one types): one run at a time; a request made while one runs waits for it and
// takes the place of a request still waiting, which is never started; a run's result is
// handed over, on the context's thread through its event loop, only when no request was made
// after it. So a burst of requests costs at most two runs, and a slow run never shows over a
// later one. Used on the context's thread only.
template <typename Result>
class LatestOnly
{
public:
    // Starts the work; runs on the context's thread.
    using Start = std::function<QFuture<Result>()>;
    // Takes the finished run, whose result() rethrows its failure.
    using Deliver = std::function<void(QFuture<Result>)>;

    explicit LatestOnly(QObject *context) : m_context(context) {}

    void request(Start start, Deliver deliver)
    {
        ++m_requests;
        m_waiting = Request {std::move(start), std::move(deliver), m_requests};
        if (!m_running)
            startWaiting();
    }

    // Forgets the waiting request and the result of the running one.
    void drop()
    {
        ++m_requests;
        m_waiting.reset();
    }

    // A run is under way or waits to start.
    bool isBusy() const { return m_running || m_waiting; }

private:
    struct Request
    {
        Start start;
        Deliver deliver;
        quint64 number = 0;
    };

    void startWaiting()
    {
        Request request = std::move(*m_waiting);
        m_waiting.reset();
        m_running = true;
        whenFinished(m_context.data(), request.start(),
                     [this, deliver = std::move(request.deliver), number = request.number](QFuture<Result> done) {
                         m_running = false;
                         if (number == m_requests)
                             deliver(std::move(done));
                         if (m_waiting && !m_running)
                             startWaiting();
                     });
    }

    QPointer<QObject> m_context;
    std::optional<Request> m_waiting;
    bool m_running = false;
    quint64 m_requests = 0;
};

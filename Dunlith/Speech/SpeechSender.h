#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QUrl>

// Sends one HTTP request to a speech service and waits for its answer: "User-Agent:
// KelvoAI", a 30-second transfer time-out, and the body kept only for status 200 (a
// failure's body is never read). Blocking, with a network manager of the calling thread's
// own: call it from a worker. A failure to reach the service throws a KelvoError carrying
// the transport's own text.
class SpeechSender
{
public:
    struct Reply
    {
        // The HTTP status; 0 when the answer was no HTTP answer.
        int status = 0;
        // Only for status 200.
        QByteArray body;
    };

    static constexpr int transferTimeoutMs = 30000;

    // `verb` is "GET" or "POST"; a POST sends `body`.
    static Reply exchange(QNetworkRequest request, const QByteArray &verb, const QByteArray &body = {});
};

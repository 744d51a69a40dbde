#include "Speech/SpeechSender.h"

#include "Base/KelvoError.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

SpeechSender::Reply SpeechSender::exchange(QNetworkRequest request, const QByteArray &verb, const QByteArray &body)
{
    // A manager of this worker thread's own, so that the request runs and ends here
    // whatever the caller's thread is doing.
    QNetworkAccessManager manager;
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("KelvoAI"));
    request.setTransferTimeout(transferTimeoutMs);
    std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, verb, body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw KelvoError(reply->errorString());
    Reply result;
    result.status = status.toInt();
    if (result.status == 200)
        result.body = reply->readAll();
    return result;
}


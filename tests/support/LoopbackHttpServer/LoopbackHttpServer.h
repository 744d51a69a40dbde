#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A one-answer-per-connection HTTP server on 127.0.0.1 for tests. Every request head
// (request line and headers) is kept in `requests`, its body (as long as its
// Content-Length says) in `bodies`; each connection gets the first of `answers` (taken
// off the queue) or, when the queue is empty, `answer`, sent as it stands, and is closed.
class LoopbackHttpServer : public QObject
{
public:
    LoopbackHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    static QByteArray http(int status, const QByteArray &body)
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " Whatever\r\nContent-Type: application/json\r\n"
               + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    QUrl address() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
    }

    QByteArray answer = http(200, "{}");
    QList<QByteArray> answers;
    QList<QByteArray> requests;
    QList<QByteArray> bodies;

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = pending.left(end);
        const QByteArray body = pending.mid(end + 4);
        if (body.size() < contentLength(head))
            return;
        requests.append(head);
        bodies.append(body);
        m_pending.remove(socket);
        socket->write(answers.isEmpty() ? answer : answers.takeFirst());
        socket->disconnectFromHost();
    }

    static qsizetype contentLength(const QByteArray &head)
    {
        for (const QByteArray &line : head.split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.toLower().startsWith("content-length:"))
                return trimmed.mid(15).trimmed().toLongLong();
        }
        return 0;
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

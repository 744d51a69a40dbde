/*
 * Frames messages over a stream socket in both directions. send() writes a header and then the
 * payload, while readMessages() cuts the incoming bytes back into whole messages and emits
 * received() for each. However the channel ends, it ends in reportClosed(), whose m_closed flag
 * stops both directions.
 */
#include "Pages/KnowledgeGraphDrawing/GraphDrawingChannel.h"

#include <QLocalSocket>
#include <QtEndian>

namespace {

constexpr qint64 headerSize = 4;

} // namespace

GraphDrawingChannel::GraphDrawingChannel(qintptr socket, QObject *parent, qint64 largestIncoming)
    : QObject(parent), m_socket(new QLocalSocket(this)), m_largestIncoming(largestIncoming)
{
    connect(m_socket, &QLocalSocket::readyRead, this, &GraphDrawingChannel::readMessages);
    connect(m_socket, &QLocalSocket::disconnected, this, &GraphDrawingChannel::reportClosed);
    // A socket that cannot be taken over is a channel closed from the start, said once the
    // owner has had the chance to listen.
    if (!m_socket->setSocketDescriptor(socket))
        QMetaObject::invokeMethod(this, &GraphDrawingChannel::reportClosed, Qt::QueuedConnection);
}

void GraphDrawingChannel::send(Kind kind, const QByteArray &bytes)
{
    if (!isOpen())
        return;
    QByteArray message(headerSize + 1, Qt::Uninitialized);
    // The length counts the kind byte: 10 payload bytes give a length of 11, and 15 bytes on the
    // wire.
    qToLittleEndian<quint32>(quint32(bytes.size() + 1), message.data());
    message[headerSize] = char(kind);
    m_socket->write(message);
    m_socket->write(bytes);
}

bool GraphDrawingChannel::isOpen() const
{
    return !m_closed && m_socket->state() == QLocalSocket::ConnectedState;
}

void GraphDrawingChannel::close()
{
    m_socket->abort();
    reportClosed();
}

void GraphDrawingChannel::readMessages()
{
    // One readyRead may bring several messages or part of one. A received() handler may close the
    // channel, so m_closed is looked at before each message.
    while (!m_closed && m_socket->bytesAvailable() >= headerSize) {
        char header[headerSize];
        // Peeked, so that the header is still there for the next readyRead when the body is
        // incomplete.
        m_socket->peek(header, headerSize);
        const qint64 length = qFromLittleEndian<quint32>(header);
        if (length < 1 || length > m_largestIncoming + 1) {
            close();
            return;
        }
        if (m_socket->bytesAvailable() < headerSize + length)
            return;
        m_socket->skip(headerSize);
        const QByteArray message = m_socket->read(length);
        emit received(Kind(quint8(message.at(0))), message.mid(1));
    }
}

void GraphDrawingChannel::reportClosed()
{
    // close() can come here twice, through disconnected and by its own call.
    if (std::exchange(m_closed, true))
        return;
    emit closed();
}

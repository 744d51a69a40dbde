#include "App/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcInstance, "ai.kelvo.instance")

constexpr int connectTimeoutMs = 2000;
constexpr int writeTimeoutMs = 5000;
constexpr int lockTimeoutMs = 10000;
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_4;

// Only processes of this user may hand us links.
bool peerIsThisUser(const QLocalSocket &socket)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == geteuid();
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
{
}

SingleInstance::~SingleInstance() = default;

QByteArray SingleInstance::encode(const QString &link)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(streamVersion);
    stream << link;
    return bytes;
}

SingleInstance::Outcome SingleInstance::claim(const QStringList &links)
{
    const QString folder = QFileInfo(m_socketPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_error = tr("Couldn't create the folder “%1”.").arg(folder);
        return Outcome::unavailable;
    }
    QLockFile lock(m_socketPath + QStringLiteral(".lock"));
    if (!lock.tryLock(lockTimeoutMs)) {
        m_error = tr("Another start of Kelvo AI holds “%1”.").arg(lock.fileName());
        return Outcome::unavailable;
    }
    if (forward(links))
        return Outcome::forwarded;
    return listen() ? Outcome::primary : Outcome::unavailable;
}

bool SingleInstance::forward(const QStringList &links)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    QByteArray bytes;
    if (links.isEmpty())
        bytes = encode(QString());
    for (const QString &link : links)
        bytes += encode(link);
    socket.write(bytes);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(writeTimeoutMs)) {
            qCWarning(lcInstance) << "the running instance took no message:" << socket.errorString();
            return true; // It is there; a second running instance would be worse.
        }
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(writeTimeoutMs);
    return true;
}

bool SingleInstance::listen()
{
    // Nobody answered under the lock, so a socket file left there is stale.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            qCWarning(lcInstance) << "refused a connection from another user";
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket *socket)
{
    QDataStream stream(socket);
    stream.setVersion(streamVersion);
    for (;;) {
        stream.startTransaction();
        QString link;
        stream >> link;
        if (!stream.commitTransaction())
            return; // The rest of the message has not arrived yet.
        if (link.isEmpty())
            emit activationRequested();
        else
            emit linkReceived(link);
    }
}

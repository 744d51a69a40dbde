#include "App/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QDeadlineTimer>
#include <QThread>
#include <QLoggingCategory>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcInstance, "ai.kelvo.instance")

constexpr int connectTimeoutMs = 2000;
constexpr int writeTimeoutMs = 5000;
constexpr qint64 peerPollMs = 200;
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

SingleInstance::SingleInstance(QString socketPath, QString lockPath, std::chrono::milliseconds startingPeer,
                               QObject *parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
    , m_lock(lockPath)
    , m_startingPeer(startingPeer)
{
    // Only a lock whose process has ended is stale, however old it is.
    m_lock.setStaleLockTime(0);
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
    if (forward(links))
        return Outcome::forwarded;
    const QString folder = QFileInfo(m_lock.fileName()).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_error = tr("Couldn't create the folder “%1”.").arg(folder);
        return Outcome::unavailable;
    }
    if (m_lock.tryLock(0))
        return Outcome::primary;
    if (m_lock.error() != QLockFile::LockFailedError) {
        m_error = tr("Couldn't make the lock file “%1”.").arg(m_lock.fileName());
        return Outcome::unavailable;
    }
    // Held: the instance of this home may still be starting before it listens.
    QDeadlineTimer deadline(m_startingPeer);
    while (!deadline.hasExpired()) {
        QThread::msleep(ulong(std::clamp<qint64>(deadline.remainingTime(), 0, peerPollMs)));
        if (forward(links))
            return Outcome::forwarded;
        if (m_lock.tryLock(0))
            return Outcome::primary; // It ended meanwhile.
    }
    qint64 pid = 0;
    QString host;
    QString program;
    m_lock.getLockInfo(&pid, &host, &program);
    m_error = tr("Kelvo AI is already running for this home folder (process %1), but this start couldn't reach it "
                 "through “%2”.")
                  .arg(pid)
                  .arg(m_socketPath);
    return Outcome::unreachable;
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
    const QString folder = QFileInfo(m_socketPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_error = tr("Couldn't create the folder “%1”.").arg(folder);
        return false;
    }
    // Nobody answered while this instance took the home's lock, so a socket file left
    // there is stale.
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

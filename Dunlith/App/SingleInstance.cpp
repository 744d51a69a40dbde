#include "App/SingleInstance.h"

#include "Platform/Folders.h"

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
    , m_lock(std::move(lockPath))
    , m_startingPeer(startingPeer)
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
    if (forward(links))
        return Outcome::forwarded;
    const QString folder = QFileInfo(m_lock.path()).absolutePath();
    const QString howToGoOn = tr("Without a lock file, another start of Kelvo AI could run beside this one and "
                                 "overwrite its files. Make the folder writable, or free space on its disk, and start "
                                 "Kelvo AI again.");
    if (const auto made = Folders::create(folder, FolderAccess::ownerOnly); !made) {
        m_error = made.error().description() + QStringLiteral(". ") + howToGoOn;
        return Outcome::unavailable;
    }
    // Held by a live process: the instance of this home, which may still be starting before
    // it listens, or ending after it stopped.
    const QDeadlineTimer deadline(m_startingPeer);
    for (;;) {
        const auto attempt = m_lock.tryLock();
        if (!attempt) {
            m_error = tr("Couldn't make the lock file “%1”: %2.").arg(m_lock.path(), attempt.error().description())
                + u' ' + howToGoOn;
            return Outcome::unavailable;
        }
        if (attempt->verdict == InstanceLock::Attempt::Verdict::taken)
            return Outcome::primary;
        if (deadline.hasExpired()) {
            m_error = heldText(attempt->holder);
            return Outcome::unreachable;
        }
        QThread::msleep(ulong(std::clamp<qint64>(deadline.remainingTime(), 0, peerPollMs)));
        if (forward(links))
            return Outcome::forwarded;
    }
}

QString SingleInstance::heldText(const InstanceLock::Holder &holder) const
{
    if (holder.pid <= 0)
        return tr("Another process holds Kelvo AI's lock file “%1” for this home folder, but this start couldn't "
                  "reach it through “%2”.")
            .arg(m_lock.path(), m_socketPath);
    if (holder.isElsewhere())
        return tr("Kelvo AI is already running for this home folder as process %1 on the computer “%2”, which "
                  "holds the lock file “%3”.")
            .arg(holder.pid)
            .arg(holder.host, m_lock.path());
    return tr("Kelvo AI is already running for this home folder as process %1, which holds the lock file “%2”, "
              "but this start couldn't reach it through “%3”.")
        .arg(holder.pid)
        .arg(m_lock.path(), m_socketPath);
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

void SingleInstance::stopListening()
{
    delete m_server;
    m_server = nullptr;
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

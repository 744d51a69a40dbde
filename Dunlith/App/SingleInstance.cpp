#include "App/SingleInstance.h"

#include "ClaudeCode/ClaudeCodeCLI.h"
#include "Platform/Folders.h"
#include "Platform/LocalProcess.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcInstance, "ai.kelvo.instance")

constexpr int connectTimeoutMs = 2000;
constexpr qint64 peerPollMs = 200;
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_4;

std::optional<ucred> credentialsOf(const QLocalSocket &socket)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return credentials;
}

// Only processes of this user may hand us links.
bool peerIsThisUser(const QLocalSocket &socket)
{
    const std::optional<ucred> credentials = credentialsOf(socket);
    return credentials && credentials->uid == geteuid();
}

} // namespace

SingleInstance::Timing SingleInstance::defaultTiming()
{
    // An instance listens once its window is up, moments after it took the lock: one that
    // still does not, hangs before it listens or listens in another runtime folder, and the
    // user hears of it within seconds, as of one that does not answer.
    // A cold start at login may take much longer before its window is up.
    return {std::chrono::seconds(3), std::chrono::seconds(5), std::chrono::seconds(60)};
}

SingleInstance::SingleInstance(QString socketPath, QString lockPath, QObject *parent)
    : SingleInstance(std::move(socketPath), std::move(lockPath), defaultTiming(), parent)
{
}

SingleInstance::SingleInstance(QString socketPath, QString lockPath, Timing timing, QObject *parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
    , m_lock(std::move(lockPath))
    , m_timing(timing)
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
    if (const std::optional<Outcome> handed = handOver(links))
        return *handed;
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
    const QDeadlineTimer deadline(m_timing.startingPeer);
    for (;;) {
        const auto attempt = m_lock.tryLock();
        if (!attempt) {
            m_error = tr("Couldn't make the lock file “%1”: %2.").arg(m_lock.path(), attempt.error().description())
                + u' ' + howToGoOn;
            return Outcome::unavailable;
        }
        if (attempt->verdict == InstanceLock::Attempt::Verdict::taken)
            return Outcome::primary;
        m_holder = attempt->holder;
        if (m_holder.isEnding())
            return Outcome::quitting;
        // An instance on another computer (a home on NFS) is never reached through this one's
        // runtime folder.
        if (m_holder.isElsewhere()) {
            m_error = heldText(m_holder);
            return Outcome::elsewhere;
        }
        if (holderListensElsewhere()) {
            // Its server is bound under a passing name and renamed to the socket's path a moment
            // later: a start that looks in between finds it listening, but not there. After a
            // pause, an instance that was just beginning to listen takes the links; one in another
            // session still does not.
            QThread::msleep(ulong(peerPollMs));
            if (const std::optional<Outcome> handed = handOver(links))
                return *handed;
            m_error = tr("Kelvo AI is already running for this home folder as process %1 in another session, "
                         "which has a runtime folder of its own.")
                          .arg(m_holder.pid);
            return Outcome::unreachable;
        }
        if (deadline.hasExpired() && !holderIsStarting())
            return notListening();
        const qint64 pause = deadline.hasExpired() ? peerPollMs : std::clamp<qint64>(deadline.remainingTime(), 0, peerPollMs);
        QThread::msleep(ulong(pause));
        if (const std::optional<Outcome> handed = handOver(links))
            return *handed;
    }
}

// What a hand-over to a listening instance comes to; nothing when none listens.
std::optional<SingleInstance::Outcome> SingleInstance::handOver(const QStringList &links)
{
    switch (forward(links)) {
    case Delivery::taken:
        return Outcome::forwarded;
    case Delivery::notListening:
        return std::nullopt;
    case Delivery::notAnswering:
        break;
    }
    m_holder = m_lock.namedHolder();
    // Earlier versions of the program take the messages without a word.
    if (m_holder.phase == InstanceLock::Holder::Phase::unknown)
        return Outcome::forwarded;
    if (m_holder.isEnding())
        return Outcome::quitting;
    m_error = notAnsweringText(m_peer > 0 ? m_peer : m_holder.pid);
    return Outcome::notAnswering;
}

// A live instance of this computer that takes no connection: hung before it listens, or
// listening in another runtime folder. Named, with how to end it, as one that does not answer.
SingleInstance::Outcome SingleInstance::notListening()
{
    if (!m_holder.runs()) {
        // The file does not name the process that holds it (one that could not write it).
        m_error = heldText(m_holder);
        return Outcome::unreachable;
    }
    qCWarning(lcInstance).noquote() << "process" << m_holder.pid << "holds" << m_lock.path()
                                    << "but takes no connection on" << m_socketPath;
    m_error = notAnsweringText(m_holder.pid);
    return Outcome::notAnswering;
}

// A process of this computer that started moments ago (a cold start at login) may take long
// before it listens.
bool SingleInstance::holderIsStarting() const
{
    if (!m_holder.runs())
        return false;
    const std::optional<std::chrono::milliseconds> age = LocalProcess::age(m_holder.pid);
    return age && *age < m_timing.coldStart;
}

// Whether the holder, which this start could not reach where it looks, listens for later starts
// all the same: in another session of the user, with a runtime folder of its own. (Its one
// local server is bound under a passing name and then renamed, so the path it was bound to
// says nothing of where it is now.)
bool SingleInstance::holderListensElsewhere() const
{
    return m_holder.runs() && !LocalProcess::listeningSockets(m_holder.pid).isEmpty();
}

QString SingleInstance::heldText(const InstanceLock::Holder &holder) const
{
    if (holder.pid > 0 && holder.isElsewhere())
        return tr("Kelvo AI is already running for this home folder as process %1 on the computer “%2”, which "
                  "holds the lock file “%3”. Quit it there. If Kelvo AI no longer runs on that computer, delete "
                  "that file (“rm %4” in a terminal), then start Kelvo AI again.")
            .arg(holder.pid)
            .arg(holder.host, m_lock.path(), ClaudeCodeCLI::shellQuote(m_lock.path()));
    return tr("Another process holds Kelvo AI's lock file “%1” for this home folder, but this start couldn't "
              "reach it through “%2”.")
        .arg(m_lock.path(), m_socketPath);
}

QString SingleInstance::notAnsweringText(qint64 pid) const
{
    // The commands are never broken across lines.
    return tr("Kelvo AI is running as process %1 but isn't answering. End it with “kill %1” in a terminal, or "
              "with “kill -9 %1” if it's still there a few seconds later, then start Kelvo AI again.")
        .arg(pid);
}

SingleInstance::Delivery SingleInstance::forward(const QStringList &links)
{
    m_peer = 0;
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(connectTimeoutMs)) {
        // A listener that takes no connection at all hangs too.
        return socket.error() == QLocalSocket::SocketTimeoutError ? Delivery::notAnswering : Delivery::notListening;
    }
    if (const std::optional<ucred> credentials = credentialsOf(socket))
        m_peer = credentials->pid;
    QByteArray bytes;
    if (links.isEmpty())
        bytes = encode(QString());
    for (const QString &link : links)
        bytes += encode(link);
    socket.write(bytes);
    // Taken once answered: the kernel takes the bytes whether or not the instance reads them.
    const qsizetype messages = std::max<qsizetype>(links.size(), 1);
    qsizetype answered = 0;
    const QDeadlineTimer deadline(m_timing.answer);
    while (answered < messages) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 0)))) {
            if (socket.state() != QLocalSocket::ConnectedState)
                return Delivery::notListening; // it stopped taking messages: it is ending
            if (deadline.hasExpired()) {
                qCWarning(lcInstance) << "the running instance took no message:" << socket.errorString();
                return Delivery::notAnswering;
            }
            continue;
        }
        answered += socket.readAll().count(acknowledgement);
    }
    socket.disconnectFromServer();
    return Delivery::taken;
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

void SingleInstance::announceEnding(InstanceLock::Holder::Phase phase)
{
    // The connections go with the server: a start whose messages were not answered yet sees
    // its connection close, and waits for this process to end.
    delete m_server;
    m_server = nullptr;
    m_lock.announce(phase);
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
        socket->write(&acknowledgement, 1);
    }
}

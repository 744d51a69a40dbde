#pragma once

#include "Platform/InstanceLock.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class QLocalServer;
class QLocalSocket;

// One KelvoAI per home folder. The running instance holds a lock in the data folder until
// its process ends, and once its start-up has read its files it listens on a local socket
// that only its own user can reach; a later start hands its links (each as one message) to
// it, or asks it to show its window, and then ends. A later start that finds the lock held
// by a live process but cannot reach the socket (another runtime folder, a socket path too
// long) ends too, and so does one that can make no lock at all: two instances on one home
// would overwrite each other's files.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        // This process is the running instance; it calls listen() once it is ready.
        primary,
        // Another instance took the links; this process should end.
        forwarded,
        // Another instance runs on this home but its socket cannot be reached; this process
        // should say so and end.
        unreachable,
        // No lock could be made (a read-only or full data folder): whether another instance
        // runs cannot be known, so this process should say so and end.
        unavailable,
    };

    // `lockPath` is the lock file of the home; `startingPeer` how long a later start waits
    // for an instance that holds the lock but does not listen yet (it may be starting, or
    // ending).
    SingleInstance(QString socketPath, QString lockPath,
                   std::chrono::milliseconds startingPeer = std::chrono::seconds(5), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Hands `links` to the running instance (an empty list asks it to show itself), or
    // becomes the running instance when there is none.
    Outcome claim(const QStringList &links);
    // The primary starts taking later starts' messages. False when the socket cannot be
    // listened on (errorString() says why); the lock is held all the same.
    bool listen();
    // The primary takes no more messages, while it still holds the lock: a later start then
    // waits for this process to end instead of handing its links to a run that is ending.
    void stopListening();

    QString socketPath() const { return m_socketPath; }
    QString lockPath() const { return m_lock.path(); }
    // Why the outcome was unreachable or unavailable, or listen() failed; for unreachable and
    // unavailable, also how to go on.
    QString errorString() const { return m_error; }

    // One message for the channel: a link, or an empty text asking to show the window.
    static QByteArray encode(const QString &link);

signals:
    // A later start passed this text on (one command-line argument, unchecked).
    void linkReceived(const QString &link);
    // A later start without links: the user asked for the application.
    void activationRequested();

private:
    bool forward(const QStringList &links);
    QString heldText(const InstanceLock::Holder &holder) const;
    void accept();
    void read(QLocalSocket *socket);

    const QString m_socketPath;
    InstanceLock m_lock;
    const std::chrono::milliseconds m_startingPeer;
    QLocalServer *m_server = nullptr;
    QString m_error;
};

#pragma once

#include "Platform/InstanceLock.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

// One KelvoAI per home folder. The running instance holds a lock in the data folder until
// its process ends, and once its window is up it listens on a local socket that only its own
// user can reach; a later start hands its links (each as one message) to it, or asks it to
// show its window, and ends once the running instance has answered that it took them. A later
// start that gets no answer says the running instance hangs, and so does one that finds the
// lock held by a live process that has run for a while and takes no connection (hung before
// it listens, a socket path too long); one that started moments ago is waited for (a cold
// start at login takes long before its window is up), and one that listens in another
// runtime folder (another session of the user) is said to run there. One that finds the
// running instance quitting waits for its end and then runs itself. A later start that can make no lock at all ends
// too: two instances on one home would overwrite each other's files.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        // This process is the running instance; it calls listen() once it is ready.
        primary,
        // Another instance took the links; this process should end.
        forwarded,
        // Another instance runs on this computer but did not answer within the limit
        // (stopped, stuck, or hung before it listens although it has run for a while); this
        // process should say so and end.
        notAnswering,
        // The running instance is quitting (holder() says how): this process should wait
        // for its end and claim again.
        quitting,
        // Another instance runs on this home but its socket cannot be reached: it listens in
        // another session of the user, or the lock file does not name it. This process should
        // say so and end.
        unreachable,
        // The lock names an instance on another computer (a shared home), which this one
        // cannot look into: this process should say so, with how to remove the lock file
        // when that instance is gone, and end.
        elsewhere,
        // No lock could be made (a read-only or full data folder): whether another instance
        // runs cannot be known, so this process should say so and end.
        unavailable,
    };

    struct Timing
    {
        // How long a later start waits for an instance that holds the lock but does not
        // listen yet: it is starting.
        std::chrono::milliseconds startingPeer;
        // How long a later start waits for the running instance to answer its messages.
        std::chrono::milliseconds answer;
        // An instance whose process has run less than this may still be starting: a later
        // start waits for it to listen until it has run this long.
        std::chrono::milliseconds coldStart;
    };
    static Timing defaultTiming();

    // `lockPath` is the lock file of the home.
    SingleInstance(QString socketPath, QString lockPath, QObject *parent = nullptr);
    SingleInstance(QString socketPath, QString lockPath, Timing timing, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Hands `links` to the running instance (an empty list asks it to show itself), or
    // becomes the running instance when there is none.
    Outcome claim(const QStringList &links);
    // Who held the lock at the last claim that did not make this process the running one.
    const InstanceLock::Holder &holder() const { return m_holder; }
    // The primary starts taking later starts' messages. False when the socket cannot be
    // listened on (errorString() says why); the lock is held all the same.
    bool listen();
    // The primary is ending: it takes no more messages, and says so in the lock it still
    // holds, so that a later start waits for this process to end and then runs with its
    // links, instead of handing them to a run that is ending.
    void announceEnding(InstanceLock::Holder::Phase phase);

    QString socketPath() const { return m_socketPath; }
    QString lockPath() const { return m_lock.path(); }
    // Why the outcome was notAnswering, unreachable or unavailable, or listen() failed; for
    // those outcomes, also how to go on.
    QString errorString() const { return m_error; }

    // One message for the channel: a link, or an empty text asking to show the window.
    static QByteArray encode(const QString &link);
    // What the running instance answers for each message it took.
    static constexpr char acknowledgement = '\x06';

signals:
    // A later start passed this text on (one command-line argument, unchecked).
    void linkReceived(const QString &link);
    // A later start without links: the user asked for the application.
    void activationRequested();

private:
    enum class Delivery { taken, notListening, notAnswering };

    std::optional<Outcome> handOver(const QStringList &links);
    Outcome notListening();
    bool holderIsStarting() const;
    bool holderListensElsewhere() const;
    Delivery forward(const QStringList &links);
    QString heldText(const InstanceLock::Holder &holder) const;
    QString notAnsweringText(qint64 pid) const;
    void accept();
    void read(QLocalSocket *socket);

    const QString m_socketPath;
    InstanceLock m_lock;
    const Timing m_timing;
    QLocalServer *m_server = nullptr;
    InstanceLock::Holder m_holder;
    // The process that took the connection of the last hand-over; 0 when unknown.
    qint64 m_peer = 0;
    QString m_error;
};

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One KelvoAI per user. The first start listens on a local socket that only its own user
// can reach; a later start hands its links (each as one message) to it, or asks it to show
// its window, and then ends. The socket file lives in the user's runtime folder.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        // This process is the running instance; it now receives later starts' messages.
        primary,
        // Another instance took the links; this process should end.
        forwarded,
        // Neither: the socket could not be reached nor listened on. The process runs alone.
        unavailable,
    };

    explicit SingleInstance(QString socketPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Hands `links` to the running instance (an empty list asks it to show itself), or
    // becomes the running instance when there is none. A lock beside the socket keeps two
    // starts at the same moment from both becoming the running one.
    Outcome claim(const QStringList &links);

    QString socketPath() const { return m_socketPath; }
    // Why the outcome was unavailable.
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
    bool listen();
    void accept();
    void read(QLocalSocket *socket);

    const QString m_socketPath;
    QLocalServer *m_server = nullptr;
    QString m_error;
};

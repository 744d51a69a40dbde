#pragma once

#include "ClaudeDesktop/ClaudeInstance.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// The claude:// link relay. While it is on, the application is the default handler of the
// scheme and every link goes to the Claude Desktop instance that was active last (else the
// default instance, else a Claude Desktop started with the link). Main thread only.
class AccountLinkRelay : public QObject
{
    Q_OBJECT

public:
    struct Timing
    {
        // After a Claude Desktop launch the scheme is checked at each of these delays (all
        // counted from the launch) and claimed again when it was taken.
        QList<std::chrono::milliseconds> reclaimDelays;
        // How long Claude Desktop has to take a forwarded link.
        std::chrono::milliseconds linkReplyLimit;
    };

    // `handlerId` is the desktop entry through which the application receives the links.
    AccountLinkRelay(QString handlerId, Timing timing, QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    // The Claude Desktop instance activated last; kept after it ends.
    const std::optional<ClaudeInstance> &lastActive() const { return m_lastActive; }

    // Turns the relay on and makes the application the scheme's handler.
    QFuture<void> claim();
    // Turns the relay off and hands the scheme back to Claude Desktop, off the calling
    // thread; meant for the application's last moments.
    QFuture<void> release();
    // Claims the scheme again when the relay is on and another program holds it.
    QFuture<void> ensure();
    // Forwards one link; links of other schemes are ignored.
    QFuture<void> handle(const QUrl &link);

    // Remembers the instance as the one the user worked with last.
    void noteActivation(const ClaudeInstance &instance);
    // A Claude Desktop instance started: it may take the scheme for itself while it starts
    // up, so the scheme is looked at after each reclaim delay.
    void launchNoticed();
    // An instance came to the front or left it: the scheme is looked at once.
    void activationNoticed();

signals:
    // A claim or a delivery failed; the text says why, for the user.
    void failed(const QString &text);

private:
    const QString m_handlerId;
    const Timing m_timing;
    std::optional<ClaudeInstance> m_lastActive;
    // On from the claim of the scheme to its release, whatever the claim's outcome.
    bool m_enabled = false;
};

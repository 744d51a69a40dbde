#include "Accounts/AccountLinkRelay.h"

#include "Base/KelvoError.h"
#include "ClaudeDesktop/ClaudeApp.h"
#include "ClaudeDesktop/ClaudeAppError.h"
#include "Platform/PollLoop.h"
#include "Platform/QueuedResult.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QtConcurrent>

Q_LOGGING_CATEGORY(relayLog, "ai.kelvo.relay")

namespace {

QFuture<void> done() { return QtFuture::makeReadyFuture(); }

// How often a hand-over process is looked at while the link's reply is awaited.
constexpr std::chrono::milliseconds replyLook {100};

} // namespace

AccountLinkRelay::AccountLinkRelay(QString handlerId, Timing timing, QObject *parent)
    : QObject(parent)
    , m_handlerId(std::move(handlerId))
    , m_timing(std::move(timing))
{
}

QFuture<void> AccountLinkRelay::claim()
{
    m_enabled = true;
    const auto claiming = QtConcurrent::run([own = m_handlerId] {
        ClaudeApp::setURLHandler(own);
        return ClaudeApp::currentURLHandler();
    });
    return handedTo(this, claiming).then([this](QFuture<std::optional<QString>> claimed) {
        try {
            const auto handler = claimed.result();
            qCInfo(relayLog).noquote() << QStringLiteral("claude:// handler claimed: %1")
                                              .arg(handler.value_or(QStringLiteral("nil")));
        } catch (const KelvoError &error) {
            qCWarning(relayLog).noquote() << QStringLiteral("claim failed: %1").arg(error.description());
            emit failed(tr("Couldn't receive claude:// sign-in links: ") + error.description());
        }
    });
}

QFuture<void> AccountLinkRelay::release()
{
    m_enabled = false;
    // Two runs of xdg-mime, away from the window's thread, which keeps answering while the
    // application quits.
    return QtConcurrent::run([] {
        if (!ClaudeApp::executable())
            return;
        const auto claude = ClaudeApp::desktopEntryId();
        // Without a desktop entry of its own, Claude Desktop cannot take the scheme back.
        if (!claude || ClaudeApp::currentURLHandler() == claude)
            return;
        try {
            ClaudeApp::setURLHandler(*claude);
        } catch (const KelvoError &) {
            // Quitting goes on; the next start claims the scheme again anyway.
        }
        qCInfo(relayLog) << "claude:// handler released";
    });
}

QFuture<void> AccountLinkRelay::ensure()
{
    if (!m_enabled)
        return done();
    return handedTo(this, QtConcurrent::run([] { return ClaudeApp::currentURLHandler(); }))
        .then([this](const std::optional<QString> &handler) {
            if (m_enabled && handler != m_handlerId)
                claim();
        });
}

QFuture<void> AccountLinkRelay::handle(const QUrl &link)
{
    if (link.scheme().compare(QLatin1String(ClaudeApp::urlScheme), Qt::CaseInsensitive) != 0)
        return done();

    std::optional<ClaudeInstance> target;
    if (m_lastActive && !m_lastActive->isTerminated())
        target = m_lastActive;
    else if (const auto fallback = ClaudeApp::defaultInstance(); fallback && !fallback->isTerminated())
        target = fallback;
    // Host and path only: the query carries the sign-in secret.
    qCInfo(relayLog).noquote()
        << QStringLiteral("url %1%2 -> pid %3").arg(link.host(), link.path()).arg(target ? int(target->pid()) : -1);

    const QString text = link.toString(QUrl::FullyEncoded);
    const auto fail = [this](const QString &description) {
        qCWarning(relayLog).noquote() << QStringLiteral("url delivery failed: %1").arg(description);
        emit failed(tr("The sign-in link couldn't be passed to Claude: ") + description);
    };
    if (!target) {
        if (!ClaudeApp::executable())
            return done();
        // Started with the link alone, Claude Desktop hands it to its default instance
        // or becomes that instance.
        try {
            ClaudeApp::start({text});
        } catch (const KelvoError &error) {
            fail(error.description());
        }
        return done();
    }

    if (!ClaudeApp::requestAutomationPermission(target->pid())) {
        fail(ClaudeAppError::automationDenied().description());
        return done();
    }
    ClaudeInstance handOver;
    try {
        handOver = ClaudeApp::startAgain(*target, {text});
    } catch (const KelvoError &error) {
        fail(error.description());
        return done();
    }
    // The second start hands the link to the running instance and quits: that is the
    // reply. Still running after the limit, it has not taken the link in time.
    const int looks = int(m_timing.linkReplyLimit / replyLook) + 1;
    return handedTo(this, PollLoop::run(this, looks, replyLook, [handOver] { return handOver.isTerminated(); }))
        .then([fail](bool answered) {
            if (!answered)
                fail(tr("Claude Desktop didn't take the link in time."));
        });
}

void AccountLinkRelay::noteActivation(const ClaudeInstance &instance)
{
    if (instance.isValid())
        m_lastActive = instance;
}

void AccountLinkRelay::launchNoticed()
{
    if (!m_enabled)
        return;
    for (const auto delay : m_timing.reclaimDelays)
        QTimer::singleShot(delay, this, [this] { ensure(); });
}

void AccountLinkRelay::activationNoticed()
{
    if (m_enabled)
        ensure();
}

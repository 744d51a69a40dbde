// The claude:// link relay and the reactions to Claude Desktop launches: while the
// application runs it is the default handler of the scheme and hands every link to the
// Claude Desktop instance that was active last.
#include "Accounts/ProfileManager.h"

#include "ClaudeDesktop/ClaudeApp.h"
#include "ClaudeDesktop/ClaudeAppError.h"
#include "Base/KelvoError.h"
#include "Platform/PollLoop.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QtConcurrent>

Q_LOGGING_CATEGORY(relayLog, "ai.kelvo.relay")

namespace {

QFuture<void> done() { return QtFuture::makeReadyFuture(); }

// How often a hand-over process is looked at while the link's reply is awaited.
constexpr std::chrono::milliseconds replyLook {100};

// A second start on a data folder whose instance already runs only hands its arguments
// over to that instance and quits: it is no launch of an account instance.
bool isHandOver(const ClaudeInstance &launched)
{
    const auto arguments = ClaudeApp::arguments(launched.pid());
    const auto folder = arguments ? ClaudeApp::userDataDirectory(*arguments) : std::nullopt;
    if (!folder)
        return false;
    const QString key = ClaudeApp::dataFolderKey(*folder);
    for (const ClaudeInstance &other : ClaudeApp::instances()) {
        const bool earlier = other.startTicks() < launched.startTicks()
                             || (other.startTicks() == launched.startTicks() && other.pid() < launched.pid());
        if (!earlier)
            continue;
        const auto otherArguments = ClaudeApp::arguments(other.pid());
        const auto otherFolder = otherArguments ? ClaudeApp::userDataDirectory(*otherArguments) : std::nullopt;
        if (otherFolder && ClaudeApp::dataFolderKey(*otherFolder) == key)
            return true;
    }
    return false;
}

} // namespace

QFuture<void> ProfileManager::claimURLHandler()
{
    m_relayEnabled = true;
    const QString own = QLatin1String(desktopEntryId);
    return QtConcurrent::run([own] {
               ClaudeApp::setURLHandler(own);
               return ClaudeApp::currentURLHandler();
           })
        .then(this, [this](QFuture<std::optional<QString>> claimed) {
            try {
                const auto handler = claimed.result();
                qCInfo(relayLog).noquote() << QStringLiteral("claude:// handler claimed: %1")
                                                  .arg(handler.value_or(QStringLiteral("nil")));
            } catch (const KelvoError &error) {
                qCWarning(relayLog).noquote() << QStringLiteral("claim failed: %1").arg(error.description());
                setGlobalError(tr("Couldn't receive claude:// sign-in links: ") + error.description());
            }
        });
}

void ProfileManager::releaseURLHandler()
{
    m_relayEnabled = false;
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
}

QFuture<void> ProfileManager::ensureURLHandler()
{
    if (!m_relayEnabled)
        return done();
    return QtConcurrent::run([] { return ClaudeApp::currentURLHandler(); })
        .then(this, [this](const std::optional<QString> &handler) {
            if (m_relayEnabled && handler != QLatin1String(desktopEntryId))
                claimURLHandler();
        });
}

QFuture<void> ProfileManager::handleOpenURL(const QUrl &link)
{
    if (link.scheme().compare(QLatin1String(ClaudeApp::urlScheme), Qt::CaseInsensitive) != 0)
        return done();

    std::optional<ClaudeInstance> target;
    if (m_lastActiveClaude && !m_lastActiveClaude->isTerminated())
        target = m_lastActiveClaude;
    else if (const auto fallback = ClaudeApp::defaultInstance(); fallback && !fallback->isTerminated())
        target = fallback;
    // Host and path only: the query carries the sign-in secret.
    qCInfo(relayLog).noquote()
        << QStringLiteral("url %1%2 -> pid %3").arg(link.host(), link.path()).arg(target ? int(target->pid()) : -1);

    const QString text = link.toString(QUrl::FullyEncoded);
    const auto fail = [this](const QString &description) {
        qCWarning(relayLog).noquote() << QStringLiteral("url delivery failed: %1").arg(description);
        setGlobalError(tr("The sign-in link couldn't be passed to Claude: ") + description);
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
    return PollLoop::run(this, looks, replyLook, [handOver] { return handOver.isTerminated(); })
        .then(this, [fail](bool answered) {
            if (!answered)
                fail(tr("Claude Desktop didn't take the link in time."));
        });
}

void ProfileManager::noteActivation(const ClaudeInstance &instance)
{
    if (instance.isValid())
        m_lastActiveClaude = instance;
}

void ProfileManager::guardExternalLaunch(const ClaudeInstance &instance)
{
    m_ownLaunches.removeIf([](const ClaudeInstance &own) { return own.isTerminated(); });
    if (m_ownLaunches.removeAll(instance) > 0)
        return;
    // Looked at before the process can quit: an ended process tells nothing.
    if (isHandOver(instance) || instance.isTerminated())
        return;
    refresh();
    const auto account = std::find_if(m_profiles.cbegin(), m_profiles.cend(), [&](const Profile &profile) {
        const auto found = m_running.constFind(profile.id);
        return found != m_running.constEnd() && found->pid() == instance.pid();
    });
    if (account == m_profiles.cend())
        return;
    const Profile profile = *account;
    if (!insertBusy(profile.id))
        return;
    touch(profile);
    const QDateTime since = instance.launchDate().value_or(QDateTime::currentDateTimeUtc()).addSecs(-1);
    const QUuid id = profile.id;
    verifyIsolation(profile, instance, m_store.userDataFolder(id), since).then(this, [this, id] { removeBusy(id); });
}

void ProfileManager::claudeEvent(ClaudeEvent event, const ClaudeInstance &instance)
{
    switch (event) {
    case ClaudeEvent::launched:
        guardExternalLaunch(instance);
        break;
    case ClaudeEvent::activated:
        noteActivation(instance);
        break;
    case ClaudeEvent::deactivated:
        break;
    }
    if (!m_relayEnabled)
        return;
    if (event != ClaudeEvent::launched) {
        ensureURLHandler();
        return;
    }
    // Claude Desktop may take the scheme for itself while it starts up.
    for (const auto delay : m_timing.reclaimDelays)
        QTimer::singleShot(delay, this, [this] { ensureURLHandler(); });
}

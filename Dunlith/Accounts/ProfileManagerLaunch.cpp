// Opening, checking the isolation of, stopping and prompting an account, and the reactions
// to Claude Desktop instances that start or come to the front.
#include "Accounts/ProfileManager.h"

#include "Accounts/AccountLinkRelay.h"
#include "Platform/AppPaths.h"
#include "ClaudeDesktop/ClaudeApp.h"
#include "ClaudeCode/ClaudeCodeCLI.h"
#include "Platform/Folders.h"
#include "Base/KelvoError.h"
#include "Platform/PollLoop.h"
#include "Platform/QueuedResult.h"
#include "Platform/Terminal.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

// The isolation window opens this long before the launch is asked for, so that the
// coarse modification times of some file systems cannot hide the instance's first write.
constexpr qint64 isolationLeadMs = 1000;

QFuture<void> done() { return QtFuture::makeReadyFuture(); }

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

QFuture<void> ProfileManager::open(const Profile &profile)
{
    if (profile.provider == AIProvider::claudeCode) {
        openInTerminal(profile, {}, std::nullopt, std::nullopt);
        return done();
    }
    const QUuid id = profile.id;
    // Busy before anything else: an instance being stopped or watched is not brought
    // forward (bringing forward one that has just quit would start an unwatched one).
    if (m_busy.contains(id))
        return done();
    if (const auto found = m_running.constFind(id); found != m_running.constEnd()) {
        if (!found->isTerminated()) {
            ClaudeApp::activate(*found);
            noteActivation(*found);
            return done();
        }
        // Ended since the last look at the process list: start a new one.
        refresh();
    }
    insertBusy(id);
    clearError(id);
    const QDateTime since = QDateTime::currentDateTimeUtc().addMSecs(-isolationLeadMs);
    const QString folder = m_store.userDataFolder(id);
    ClaudeInstance instance;
    try {
        if (auto created = Folders::create(folder, FolderAccess::ownerOnly); !created)
            throw created.error();
        instance = ClaudeApp::launch(folder);
    } catch (const KelvoError &error) {
        setError(id, tr("Couldn't launch: ") + error.description());
        removeBusy(id);
        return done();
    }
    QMap<QUuid, ClaudeInstance> running = m_running;
    running.insert(id, instance);
    setRunning(running);
    m_ownLaunches.append(instance);
    noteActivation(instance);
    touch(profile);
    return handedTo(this, verifyIsolation(profile, instance, folder, since)).then([this, id] { removeBusy(id); });
}

QFuture<void> ProfileManager::verifyIsolation(const Profile &profile, const ClaudeInstance &instance,
                                              const QString &directory, const QDateTime &since)
{
    const QUuid id = profile.id;
    const auto isolated = [instance, directory, since] {
        return instance.isTerminated() || hasWrites(directory, since);
    };
    // A data folder holds thousands of files: each look walks it on a thread of its own.
    return handedTo(this, PollLoop::runOn(&m_folderWalks, this, m_timing.isolationLooks, m_timing.isolationInterval,
                                          isolated))
        .then([this, id, instance](bool settled) {
            if (settled)
                return;
            // The entry in running() goes with the next look at the process list.
            instance.forceTerminate();
            setError(id, tr("Claude didn't use this account's folder, so isolation isn't guaranteed: the "
                            "window was stopped. A Claude update may have changed how it works."));
        });
}

bool ProfileManager::hasWrites(const QString &folder, const QDateTime &since)
{
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QDateTime modified = entries.fileInfo().lastModified();
        if (modified.isValid() && modified >= since)
            return true;
    }
    return false;
}

QFuture<void> ProfileManager::stop(const Profile &profile)
{
    const QUuid id = profile.id;
    const auto found = m_running.constFind(id);
    if (found == m_running.constEnd())
        return done();
    if (!insertBusy(id))
        return done();
    const ClaudeInstance instance = *found;
    instance.terminate();
    const QFuture<bool> stopped =
        PollLoop::run(this, m_timing.stopLooks, m_timing.stopInterval, [instance] { return instance.isTerminated(); });
    return handedTo(this, stopped).then([this, id, instance](bool) {
        if (!instance.isTerminated())
            instance.forceTerminate();
        refresh();
        removeBusy(id);
    });
}

QFuture<void> ProfileManager::send(const QString &prompt, const Profile &profile,
                                   const std::optional<QString> &workingDirectory)
{
    if (profile.provider == AIProvider::claudeCode) {
        openInTerminal(profile, {prompt}, workingDirectory, QStringLiteral("prompt"));
        return done();
    }
    return open(profile);
}

void ProfileManager::openInTerminal(const Profile &profile, const QStringList &arguments,
                                    const std::optional<QString> &workingDirectory,
                                    const std::optional<QString> &name)
{
    // Cleared first, so that a failure like the last one is reported again.
    clearError(profile.id);
    QString script;
    try {
        script = ClaudeCodeCLI::terminalScript(m_store.claudeCodeFolder(profile.id), arguments,
                                               workingDirectory.value_or(AppPaths::home()), name);
    } catch (const KelvoError &error) {
        setError(profile.id, tr("Claude Code: ") + error.description());
        return;
    }
    // Without a terminal nothing opens: saying so is the only sign the user gets.
    if (!Terminal::openScript(script)) {
        setError(profile.id, tr("Claude Code: ") +
                                 tr("No terminal could be started. Run %1 yourself.").arg(AppPaths::abbreviatingHome(script)));
        return;
    }
    touch(profile);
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
    handedTo(this, verifyIsolation(profile, instance, m_store.userDataFolder(id), since)).then([this, id] {
        removeBusy(id);
    });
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
    if (event == ClaudeEvent::launched)
        m_relay->launchNoticed();
    else
        m_relay->activationNoticed();
}

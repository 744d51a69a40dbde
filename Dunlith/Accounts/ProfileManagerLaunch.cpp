// Opening, checking the isolation of, stopping and prompting an account.
#include "Accounts/ProfileManager.h"

#include "Platform/AppPaths.h"
#include "ClaudeDesktop/ClaudeApp.h"
#include "ClaudeCode/ClaudeCodeCLI.h"
#include "Platform/Folders.h"
#include "Base/KelvoError.h"
#include "Platform/PollLoop.h"
#include "Platform/Terminal.h"

#include <QDirIterator>
#include <QFileInfo>

namespace {

// The isolation window opens this long before the launch is asked for, so that the
// coarse modification times of some file systems cannot hide the instance's first write.
constexpr qint64 isolationLeadMs = 1000;

QFuture<void> done() { return QtFuture::makeReadyFuture(); }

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
        if (auto created = Folders::create(folder); !created)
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
    return verifyIsolation(profile, instance, folder, since).then(this, [this, id] { removeBusy(id); });
}

QFuture<void> ProfileManager::verifyIsolation(const Profile &profile, const ClaudeInstance &instance,
                                              const QString &directory, const QDateTime &since)
{
    const QUuid id = profile.id;
    const auto isolated = [instance, directory, since] {
        return instance.isTerminated() || hasWrites(directory, since);
    };
    return PollLoop::run(this, m_timing.isolationLooks, m_timing.isolationInterval, isolated)
        .then(this, [this, id, instance](bool settled) {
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
    return PollLoop::run(this, m_timing.stopLooks, m_timing.stopInterval,
                         [instance] { return instance.isTerminated(); })
        .then(this, [this, id, instance](bool) {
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
    QString script;
    try {
        script = ClaudeCodeCLI::terminalScript(m_store.claudeCodeFolder(profile.id), arguments,
                                               workingDirectory.value_or(AppPaths::home()), name);
    } catch (const KelvoError &error) {
        setError(profile.id, tr("Claude Code: ") + error.description());
        return;
    }
    Terminal::openScript(script);
    touch(profile);
    clearError(profile.id);
}

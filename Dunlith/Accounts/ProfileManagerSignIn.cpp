// Sign-in state of the accounts: the checks, signing in and signing out.
#include "Accounts/ProfileManager.h"

#include "ClaudeCode/ClaudeCodeCLI.h"
#include "ClaudeDesktop/ClaudeDesktopSession.h"
#include "Base/KelvoError.h"

#include <QTimer>
#include <QtConcurrent>

namespace {

QFuture<void> done() { return QtFuture::makeReadyFuture(); }

// The failure a finished future holds, worded for the user; nothing when it holds none.
template <typename T>
std::optional<QString> failureOf(QFuture<T> &future)
{
    // waitForFinished() rethrows what the worker threw, so this also serves a QFuture<void>, which
    // has no value to fetch.
    try {
        future.waitForFinished();
        return std::nullopt;
    } catch (const std::exception &error) {
        return errorText(error);
    }
}

} // namespace

QFuture<void> ProfileManager::refreshConnection(const Profile &profile)
{
    const QUuid id = profile.id;
    // One check per account at a time: a second caller gets a future that has already finished and
    // does not wait for the running check.
    if (m_checkingConnection.contains(id))
        return done();
    m_checkingConnection.insert(id);
    emit checkingConnectionChanged();

    if (profile.provider == AIProvider::claudeCode) {
        const QString folder = m_store.claudeCodeFolder(id);
        // The continuation takes the QFuture rather than its value: Qt skips a value continuation
        // when the worker threw, and the id would then stay in m_checkingConnection and block
        // later checks. With this as context, the maps change in this object's thread.
        return QtConcurrent::run([folder] { return ClaudeCodeCLI::status(folder); })
            .then(this, [this, id](QFuture<ClaudeCodeStatus> answer) {
                if (const auto failure = failureOf(answer)) {
                    if (m_codeStatus.remove(id) > 0)
                        emit codeStatusChanged();
                    setError(id, tr("Claude Code: ") + *failure);
                } else {
                    const ClaudeCodeStatus status = answer.result();
                    if (const auto found = m_codeStatus.constFind(id);
                        found == m_codeStatus.constEnd() || *found != status) {
                        m_codeStatus.insert(id, status);
                        emit codeStatusChanged();
                    }
                    // An error from elsewhere, such as one starting with "Couldn't launch: ", is
                    // not settled by a status answer and stays.
                    if (m_errors.value(id).startsWith(QLatin1String("Claude Code")))
                        clearError(id);
                }
                finishConnectionCheck(id);
            });
    }

    // Read in place, without a worker. No answer removes the entry, so the map tells signed in,
    // signed out and unknown apart.
    const auto signedIn = ClaudeDesktopSession::isSignedIn(m_store.userDataFolder(id));
    QMap<QUuid, bool> states = m_desktopSignedIn;
    if (signedIn)
        states.insert(id, *signedIn);
    else
        states.remove(id);
    if (states != m_desktopSignedIn) {
        m_desktopSignedIn = states;
        emit desktopSignedInChanged();
    }
    finishConnectionCheck(id);
    return done();
}

void ProfileManager::finishConnectionCheck(const QUuid &id)
{
    // Failed checks are stamped too. Listeners to this first signal still find the id in
    // m_checkingConnection.
    m_lastConnectionCheck.insert(id, QDateTime::currentDateTimeUtc());
    emit lastConnectionCheckChanged();
    if (m_checkingConnection.remove(id))
        emit checkingConnectionChanged();
}

QFuture<void> ProfileManager::refreshConnections()
{
    return refreshConnectionsFrom(m_profiles, 0);
}

QFuture<void> ProfileManager::refreshConnectionsFrom(const QList<Profile> &profiles, qsizetype index)
{
    // With three accounts the calls run with index 0, 1 and 2, each after the previous check has
    // finished; index 3 ends the chain. The list travels by copy, so changes to m_profiles
    // meanwhile cannot shift the index.
    if (index >= profiles.size())
        return done();
    return refreshConnection(profiles.at(index)).then(this, [this, profiles, index] {
        // The next check's future stands for the rest of the list.
        return refreshConnectionsFrom(profiles, index + 1);
    }).unwrap();
}

void ProfileManager::signIn(const Profile &profile)
{
    if (profile.provider == AIProvider::claudeCode) {
        openInTerminal(profile, {QStringLiteral("auth"), QStringLiteral("login")}, std::nullopt, std::nullopt);
        return;
    }
    // Runs once control is back in the event loop, when the caller's reference may be gone; hence
    // the copy of the profile.
    QTimer::singleShot(0, this, [this, profile] { open(profile); });
}

QFuture<void> ProfileManager::signOut(const Profile &profile)
{
    if (profile.provider != AIProvider::claudeCode)
        return done();
    const QUuid id = profile.id;
    const QString folder = m_store.claudeCodeFolder(id);
    return QtConcurrent::run([folder] {
               ClaudeCodeCLI::run({QStringLiteral("auth"), QStringLiteral("logout")}, folder);
           })
        .then(this, [this, id, profile](QFuture<void> logout) {
            if (const auto failure = failureOf(logout))
                setError(id, tr("Claude Code: ") + *failure);
            // Asked after a failed logout as well, so the stored status comes from the command's
            // answer and is not assumed.
            return refreshConnection(profile);
        })
        .unwrap();
}

/*
 * Finds out whether accounts are signed in and keeps the latest answers, announcing changes by
 * signals. Claude Desktop accounts are answered at once from their data folder, while Claude Code
 * accounts need a command that runs on a worker thread. Checking the whole list and signing out
 * both end in the single-account check, which marks the account as being checked until its answer
 * is stored. A failing command is reported by a signal and not through the returned future.
 */
#include "Accounts/SignInCheck.h"

#include "Base/KelvoError.h"
#include "ClaudeCode/ClaudeCodeCLI.h"
#include "ClaudeDesktop/ClaudeDesktopSession.h"
#include "Platform/AssignIfChanged.h"
#include "Platform/QueuedResult.h"

#include <QtConcurrent>

namespace {

QFuture<void> done() { return QtFuture::makeReadyFuture(); }

// The failure a finished future holds, worded for the user; nothing when it holds none.
template <typename T>
std::optional<QString> failureOf(QFuture<T> &future)
{
    try {
        future.waitForFinished();
        return std::nullopt;
    } catch (const std::exception &error) {
        return errorText(error);
    }
}

} // namespace

SignInCheck::SignInCheck(ProfileStore store, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
{
}

void SignInCheck::readDesktopSessions(const QList<Profile> &profiles)
{
    // Changes are gathered in a copy and set once, so a pass over many accounts signals at most
    // one change. Entries of accounts outside the list are kept, and neither m_checking nor
    // m_lastCheck is touched.
    QMap<QUuid, bool> states = m_desktopSignedIn;
    for (const Profile &profile : profiles) {
        if (profile.provider != AIProvider::claudeDesktop)
            continue;
        if (const auto answer = ClaudeDesktopSession::isSignedIn(m_store.userDataFolder(profile.id)))
            states.insert(profile.id, *answer);
        else
            states.remove(profile.id);
    }
    setDesktopSignedIn(states);
}

QFuture<void> SignInCheck::check(const Profile &profile)
{
    const QUuid id = profile.id;
    // The set keeps two status commands from running for one account; the second caller's future
    // is finished at once and carries no answer.
    if (m_checking.contains(id))
        return done();
    m_checking.insert(id);
    emit checkingChanged();

    if (profile.provider == AIProvider::claudeCode) {
        const QString folder = m_store.claudeCodeFolder(id);
        // This then() names no context object, so it runs in the thread that finishes the future
        // from handedTo; the maps and signals below rely on that being this object's thread.
        return handedTo(this, QtConcurrent::run([folder] { return ClaudeCodeCLI::status(folder); }))
            .then([this, id](QFuture<ClaudeCodeStatus> answer) {
                if (const auto failure = failureOf(answer)) {
                    // After a failure the old status is dropped, not kept as if still valid;
                    // remove() returns 0 when there was none, and then no change is signalled.
                    if (m_codeStatus.remove(id) > 0)
                        emit codeStatusChanged();
                    emit failed(id, tr("Claude Code: ") + *failure);
                } else {
                    const ClaudeCodeStatus status = answer.result();
                    if (const auto found = m_codeStatus.constFind(id);
                        found == m_codeStatus.constEnd() || *found != status) {
                        m_codeStatus.insert(id, status);
                        emit codeStatusChanged();
                    }
                    emit answered(id);
                }
                // Reached on both branches; otherwise the account would stay in m_checking and
                // later checks would return at the guard above.
                finish(id);
            });
    }

    QMap<QUuid, bool> states = m_desktopSignedIn;
    if (const auto signedIn = ClaudeDesktopSession::isSignedIn(m_store.userDataFolder(id)))
        states.insert(id, *signedIn);
    else
        states.remove(id);
    setDesktopSignedIn(states);
    finish(id);
    return done();
}

QFuture<void> SignInCheck::checkAll(const QList<Profile> &profiles)
{
    return checkAllFrom(profiles, 0);
}

QFuture<void> SignInCheck::checkAllFrom(const QList<Profile> &profiles, qsizetype index)
{
    if (index >= profiles.size())
        return done();
    // The next check starts when this one has finished, so the commands of one pass do not run
    // side by side. unwrap() turns the nested future into one that finishes with the last account.
    return handedTo(this, check(profiles.at(index))).then([this, profiles, index] {
        // The next check's future stands for the rest of the list.
        return checkAllFrom(profiles, index + 1);
    }).unwrap();
}

QFuture<void> SignInCheck::signOut(const Profile &profile)
{
    if (profile.provider != AIProvider::claudeCode)
        return done();
    const QUuid id = profile.id;
    const QString folder = m_store.claudeCodeFolder(id);
    const auto loggingOut = QtConcurrent::run([folder] {
        ClaudeCodeCLI::run({QStringLiteral("auth"), QStringLiteral("logout")}, folder);
    });
    return handedTo(this, loggingOut)
        .then([this, id, profile](QFuture<void> logout) {
            // Taking the future as a parameter lets the continuation run even when the logout
            // threw, so the check below follows in both cases.
            if (const auto failure = failureOf(logout))
                emit failed(id, tr("Claude Code: ") + *failure);
            return check(profile);
        })
        .unwrap();
}

void SignInCheck::setDesktopSignedIn(const QMap<QUuid, bool> &states)
{
    if (assignIfChanged(m_desktopSignedIn, states))
        emit desktopSignedInChanged();
}

void SignInCheck::finish(const QUuid &id)
{
    // The time marks the end of a check, whatever its outcome, and is set before the id leaves
    // m_checking.
    m_lastCheck.insert(id, QDateTime::currentDateTimeUtc());
    emit lastCheckChanged();
    if (m_checking.remove(id))
        emit checkingChanged();
}

#pragma once

#include "Accounts/Profile.h"
#include "Accounts/ProfileStore.h"
#include "ClaudeCode/ClaudeCodeStatus.h"

#include <QDateTime>
#include <QFuture>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QUuid>

// The accounts' sign-in state: whether a Claude Desktop account's folder holds a signed-in
// session, what `claude auth status` answers for a Claude Code account, when each account
// was last checked and which are being checked now. Signing a Claude Code account out
// belongs here too, as it ends with a check. Main thread only; every change signal is
// emitted only when the value really changed.
class SignInCheck : public QObject
{
    Q_OBJECT

public:
    explicit SignInCheck(ProfileStore store, QObject *parent = nullptr);

    const QMap<QUuid, bool> &desktopSignedIn() const { return m_desktopSignedIn; }
    const QMap<QUuid, ClaudeCodeStatus> &codeStatus() const { return m_codeStatus; }
    const QMap<QUuid, QDateTime> &lastCheck() const { return m_lastCheck; }
    const QSet<QUuid> &checking() const { return m_checking; }

    // Reads again the session of every Claude Desktop account of the list; an account whose
    // folder tells nothing loses its entry.
    void readDesktopSessions(const QList<Profile> &profiles);
    // Checks one account. A check of an account already being checked returns at once.
    QFuture<void> check(const Profile &profile);
    // Checks the accounts in list order, one after the other.
    QFuture<void> checkAll(const QList<Profile> &profiles);
    // Runs `claude auth logout` for a Claude Code account, then checks it again; other
    // accounts are left as they are.
    QFuture<void> signOut(const Profile &profile);

signals:
    void desktopSignedInChanged();
    void codeStatusChanged();
    void lastCheckChanged();
    void checkingChanged();
    // A Claude Code check or sign-out failed; the text says why, for the user.
    void failed(const QUuid &id, const QString &text);
    // A Claude Code check was answered: an error left by an earlier failure is out of date.
    void answered(const QUuid &id);

private:
    QFuture<void> checkAllFrom(const QList<Profile> &profiles, qsizetype index);
    void setDesktopSignedIn(const QMap<QUuid, bool> &states);
    void finish(const QUuid &id);

    const ProfileStore m_store;
    QMap<QUuid, bool> m_desktopSignedIn;
    QMap<QUuid, ClaudeCodeStatus> m_codeStatus;
    QMap<QUuid, QDateTime> m_lastCheck;
    QSet<QUuid> m_checking;
};

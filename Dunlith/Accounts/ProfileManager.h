#pragma once

#include "ClaudeCode/ClaudeCodeStatus.h"
#include "ClaudeDesktop/ClaudeInstance.h"
#include "Accounts/LauncherApps.h"
#include "Accounts/Profile.h"
#include "Accounts/ProfileStore.h"

#include <QDateTime>
#include <QFuture>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <memory>
#include <optional>

class AccountLinkRelay;
class ClaudeProcessMonitor;
class QSettings;
class SignInCheck;

// The one owner of the accounts and of everything the pages show about them: the list,
// the Claude Desktop instance running on each account's folder, the accounts at work,
// per-account errors, the global notices, the launcher applications and the sign-in
// state. The link relay and the sign-in check are objects of its own (AccountLinkRelay,
// SignInCheck); it passes their signals on and shows their failures as errors. Lives on
// the main thread for the whole run; every change signal is emitted only when the value
// really changed.
//
// The operations never throw to their callers (restoreProfiles excepted): a failure
// becomes the account's entry in errors(), or globalError() when it concerns no account.
// The asynchronous ones return a future that finishes when the operation has ended; the
// caller may ignore it.
class ProfileManager : public QObject
{
    Q_OBJECT

public:
    // The waits of launching and stopping, and how often /proc is looked at for Claude
    // Desktop instances that started or ended. Tests shorten them.
    struct Timing
    {
        int isolationLooks = 30;
        std::chrono::milliseconds isolationInterval {1000};
        int stopLooks = 40;
        std::chrono::milliseconds stopInterval {250};
        std::chrono::milliseconds processPoll {1000};
        // After a Claude Desktop launch the claude:// scheme is checked at each of these
        // delays (all counted from the launch) and claimed again when it was taken.
        QList<std::chrono::milliseconds> reclaimDelays {std::chrono::seconds(1), std::chrono::seconds(3),
                                                        std::chrono::seconds(6), std::chrono::seconds(12)};
        // How long Claude Desktop has to take a forwarded link.
        std::chrono::milliseconds linkReplyLimit {10000};
    };

    // What the window system and the process list report of a Claude Desktop instance.
    enum class ClaudeEvent { launched, activated, deactivated };

    // The desktop entry through which the application receives claude:// links.
    static constexpr const char *desktopEntryId = "kelvo-ai.desktop";

    // Loads the accounts, starts watching for Claude Desktop instances, reads the running
    // instances, the launcher applications and the installed Claude Desktop version, and
    // schedules a sign-in check of every account. `generator` may be null: there are no
    // launcher applications then. The Claude Desktop version seen last is read from and
    // written to `preferences` while the manager is made; it is not kept.
    ProfileManager(ProfileStore store, std::unique_ptr<LauncherApps> generator, QSettings &preferences,
                   Timing timing, QObject *parent = nullptr);
    ProfileManager(ProfileStore store, std::unique_ptr<LauncherApps> generator, QSettings &preferences,
                   QObject *parent = nullptr);
    ~ProfileManager() override;

    const QList<Profile> &profiles() const { return m_profiles; }
    // The account with that id as it is now; none when there is no such account.
    std::optional<Profile> profile(const QUuid &id) const;
    // The live Claude Desktop instance of each account that has one.
    const QMap<QUuid, ClaudeInstance> &running() const { return m_running; }
    // Accounts with a launch, a stop or a take-over in progress.
    const QSet<QUuid> &busy() const { return m_busy; }
    const QMap<QUuid, QString> &errors() const { return m_errors; }
    const std::optional<QString> &globalError() const { return m_globalError; }
    const std::optional<QString> &claudeUpdateNotice() const { return m_claudeUpdateNotice; }
    const ProfileStore &store() const { return m_store; }
    LauncherApps *generator() const { return m_generator.get(); }
    // Launcher application of each account that has one: its bundle folder.
    const QMap<QUuid, QString> &generatedApps() const { return m_generatedApps; }
    const QMap<QUuid, bool> &desktopSignedIn() const;
    const QMap<QUuid, ClaudeCodeStatus> &codeStatus() const;
    const QMap<QUuid, QDateTime> &lastConnectionCheck() const;
    const QSet<QUuid> &checkingConnection() const;
    // Reports every Claude Desktop process that starts or ends.
    ClaudeProcessMonitor *processMonitor() const { return m_monitor; }

    // The notices the user closes.
    void dismissGlobalError();
    void dismissClaudeUpdateNotice();
    // Removes the account's error text.
    void dismissError(const QUuid &id);

    // Re-reads the Claude Desktop sign-in state of the Claude Desktop accounts and rebuilds
    // running() from the instances that run now.
    void refresh();

    // Account edits, each saved at once. add() gives nothing when the name is blank.
    std::optional<Profile> add(const QString &name, AIProvider provider, ProfileColor color,
                               const QString &symbol);
    void update(const Profile &profile);
    void remove(const Profile &profile);
    // Merges the accounts of a backed-up accounts file that are not here yet, at the end,
    // in file order. Returns how many were added. Throws ProfileStoreError when the file
    // cannot be read or decoded; nothing changes then.
    int restoreProfiles(const QString &path);

    // Builds or rebuilds an account's launcher application, or removes it.
    void createApp(const Profile &profile);
    void removeApp(const Profile &profile);
    // Shows the account's launcher application selected in the file manager; nothing
    // happens when the account has none.
    void revealApp(const Profile &profile);

    // A Claude Desktop account: brings its instance forward, or starts one on the
    // account's folder and checks that the instance keeps its data there. A Claude Code
    // account: a terminal session running `claude` on the account's configuration.
    QFuture<void> open(const Profile &profile);
    // Quits the account's instance, by force when it does not quit within the stop wait.
    QFuture<void> stop(const Profile &profile);
    // A Claude Code account starts `claude` with the prompt in a terminal; a Claude
    // Desktop account is opened (the prompt is not handed over).
    QFuture<void> send(const QString &prompt, const Profile &profile,
                       const std::optional<QString> &workingDirectory = std::nullopt);

    // Sign-in state. A check of an account already being checked returns at once.
    QFuture<void> refreshConnection(const Profile &profile);
    // Checks every account in list order, one after the other.
    QFuture<void> refreshConnections();
    void signIn(const Profile &profile);
    QFuture<void> signOut(const Profile &profile);

    // Whether anything in the folder (at any depth, hidden entries included) was modified
    // at or after the moment.
    static bool hasWrites(const QString &folder, const QDateTime &since);

    // The claude:// link relay. While it is on, the application is the default handler of
    // the scheme and every link goes to the Claude Desktop instance that was active last
    // (else the default instance, else a Claude Desktop started with the link).
    // Turns the relay on and makes the application the scheme's handler.
    QFuture<void> claimURLHandler();
    // Turns the relay off and hands the scheme back to Claude Desktop, off the window's
    // thread; meant for the application's last moments.
    QFuture<void> releaseURLHandler();
    // Claims the scheme again when the relay is on and another program holds it.
    QFuture<void> ensureURLHandler();
    // Forwards one link; links of other schemes are ignored.
    QFuture<void> handleOpenURL(const QUrl &link);
    // Remembers the instance as the one the user worked with last.
    void noteActivation(const ClaudeInstance &instance);
    // Reacts to a Claude Desktop instance that started, came to the front or left it.
    void claudeEvent(ClaudeEvent event, const ClaudeInstance &instance);

signals:
    void profilesChanged();
    void runningChanged();
    void busyChanged();
    void errorsChanged();
    void globalErrorChanged();
    void claudeUpdateNoticeChanged();
    void generatedAppsChanged();
    void desktopSignedInChanged();
    void codeStatusChanged();
    void lastConnectionCheckChanged();
    void checkingConnectionChanged();

private:
    void detectClaudeUpdate(QSettings &preferences);
    void persist();
    void touch(const Profile &profile);
    void reloadGeneratedApps();

    QFuture<void> verifyIsolation(const Profile &profile, const ClaudeInstance &instance,
                                  const QString &directory, const QDateTime &since);
    void openInTerminal(const Profile &profile, const QStringList &arguments,
                        const std::optional<QString> &workingDirectory, const std::optional<QString> &name);
    // Checks the isolation of an account instance that the application did not start.
    void guardExternalLaunch(const ClaudeInstance &instance);

    void setProfiles(const QList<Profile> &profiles);
    void setRunning(const QMap<QUuid, ClaudeInstance> &running);
    void setGlobalError(const std::optional<QString> &text);
    void setError(const QUuid &id, const QString &text);
    void clearError(const QUuid &id);
    // Both return false when the id was there already (insert) or absent (remove).
    bool insertBusy(const QUuid &id);
    bool removeBusy(const QUuid &id);

    QList<Profile> m_profiles;
    QMap<QUuid, ClaudeInstance> m_running;
    QSet<QUuid> m_busy;
    QMap<QUuid, QString> m_errors;
    std::optional<QString> m_globalError;
    std::optional<QString> m_claudeUpdateNotice;
    ProfileStore m_store;
    std::unique_ptr<LauncherApps> m_generator;
    QMap<QUuid, QString> m_generatedApps;

    Timing m_timing;
    ClaudeProcessMonitor *m_monitor = nullptr;
    AccountLinkRelay *m_relay = nullptr;
    SignInCheck *m_signIn = nullptr;
    // The accounts file could not be read at start: it is set aside before the first
    // save instead of being overwritten with the (empty) list in memory.
    bool m_keepUnreadableFile = false;

    // Instances that open() started and the process list has not reported yet: their
    // launch is no outside launch, even when it is noticed after their check ended.
    QList<ClaudeInstance> m_ownLaunches;
    // The isolation checks' walks through the accounts' data folders, one at a time, away from
    // the window's thread. Declared last: it waits for a walk under way before the rest goes.
    QThreadPool m_folderWalks;
};

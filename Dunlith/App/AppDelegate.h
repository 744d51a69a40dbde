#pragma once

#include "Shell/Model/AppEnvironment.h"
#include "Accounts/CodeSessionSharer.h"
#include "Accounts/ProfileManager.h"
#include "App/AutoBackupLoop.h"
#include "Platform/InstanceLock.h"
#include "Platform/WindowList.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ClaudeActivationWatcher;
class PreferencesSaveCheck;
class PromptEngineSettings;
class QSettings;
class SingleInstance;
class SoftwareUpdater;
class WindowCloseWatcher;

// Owns the one object graph of the running application and runs the sequences around its
// life: before launch completes, once it has completed, and the quit. Links handed to the
// application arrive here. Main thread only.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    using WindowListFactory = std::function<std::unique_ptr<WindowList>()>;

    // What the graph is built from besides the user's folders; tests shorten the waits and
    // replace the window system and the clock.
    struct Setup
    {
        // The update feed of this build; empty when there is none.
        QUrl updateFeed {};
        // The profile manager's waits.
        ProfileManager::Timing timing {};
        // The window system both window watchers look at; X11 when not given.
        WindowListFactory windows {};
        // How often the window watchers look.
        std::chrono::milliseconds windowPoll = std::chrono::seconds(1);
        // How often Claude Desktop's Code conversations are shared.
        std::chrono::milliseconds sessionSharePoll = CodeSessionSharer::defaultInterval;
        // How often the automatic backups look at the clock, and the clock they read.
        std::chrono::milliseconds backupPoll = std::chrono::minutes(1);
        AutoBackupLoop::Clock clock {};
        // How long the quit waits for claude:// links to be given back to Claude Desktop.
        std::chrono::milliseconds releaseLimit = std::chrono::seconds(2);
    };

    // Builds the object graph, each object a child of the delegate in the order made, on one
    // handle of the user's preferences that the delegate holds for the whole run.
    explicit AppDelegate(Setup setup, QObject *parent = nullptr);
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The delegate of the running application, once launch has begun; null otherwise.
    static AppDelegate *shared();

    ProfileManager *manager() const { return m_manager; }
    ShellModel *shell() const { return m_shell; }
    SoftwareUpdater *updater() const { return m_updater; }
    KelvoHub *kelvo() const { return m_kelvo; }
    ClaudeAccountsModel *claudeAccounts() const { return m_claudeAccounts; }
    UsageHub *usage() const { return m_usage; }
    DashboardStore *dashboards() const { return m_dashboards; }
    PromptEngineSettings *promptSettings() const { return m_promptSettings; }
    // Made when launch completes; null before.
    WindowCloseWatcher *closeWatcher() const { return m_closeWatcher; }
    CodeSessionSharer *sessionSharer() const { return m_sessionSharer; }
    // The automatic backups; made on first use.
    AutoBackupLoop *autoBackups();

    // The shared objects for the windows (actions and pages are the application's).
    AppEnvironment environment() const;

    // Before the windows open: registers as the shared delegate, starts taking links from
    // `links` (later starts of the program, whose lock the quit marks) and applies the stored
    // appearance.
    void willFinishLaunching(SingleInstance *links);
    // Once the windows are open: installs the desktop entry of this program off the window's
    // thread and then claims claude:// links, rebuilds outdated launcher applications, and
    // starts the background work: the window-close watcher, the session sharing, the
    // updater and the backups.
    void didFinishLaunching();

    // A text handed to the application as a link: a claude:// link goes to the profile
    // manager; anything else is dropped.
    void handleGetURL(const QString &text);
    // The link in `text` when it is one the application takes: a well-formed URL whose
    // scheme is "claude", in any letter case.
    static std::optional<QUrl> acceptedLink(const QString &text);

    // One automatic-backup check: a backup of the memory with the accounts file when one
    // is due. The settings call it after a change of the backup frequency or folder.
    void runAutoBackup();

    // The quit sequence: stops the accounts' instances when the preference
    // "stopInstancesOnQuit" says so, gives claude:// links back to Claude Desktop (off the
    // window's thread, for at most the release limit), then emits terminationReplied(). A
    // second request while one runs is ignored.
    // The running instance says, from the start of the quit, that it is ending: later starts
    // wait for it to end, then run with their links.
    void applicationShouldTerminate();
    bool isTerminating() const { return m_terminating; }
    // What the ending run still does, for later starts to say while they wait for it.
    InstanceLock::Holder::Phase endingPhase() const;
    // When the quit begins, and again at the end of the run: the jobs of the thread pool that
    // can last (the usage log's reading) stop at their next step, so that the process ends soon.
    void stopBackgroundWork();

signals:
    // The quit sequence has ended; the application may end now.
    void terminationReplied();

private:
    void stopInstancesFrom(const QList<Profile> &profiles, qsizetype index);
    void replyToTermination();
    std::unique_ptr<WindowList> windowList() const;

    static QPointer<AppDelegate> s_shared;

    const Setup m_setup;
    // Read by the objects of the graph to their end: the destructor removes them first.
    const std::unique_ptr<QSettings> m_preferences;

    PreferencesSaveCheck *m_preferencesSaved = nullptr;
    ProfileManager *m_manager = nullptr;
    ClaudeActivationWatcher *m_activationWatcher = nullptr;
    ShellModel *m_shell = nullptr;
    SoftwareUpdater *m_updater = nullptr;
    KelvoHub *m_kelvo = nullptr;
    ClaudeAccountsModel *m_claudeAccounts = nullptr;
    WindowCloseWatcher *m_closeWatcher = nullptr;
    CodeSessionSharer *m_sessionSharer = nullptr;
    AutoBackupLoop *m_autoBackups = nullptr;
    AutoBackupStatus *m_autoBackupStatus = nullptr;
    UsageHub *m_usage = nullptr;
    DashboardStore *m_dashboards = nullptr;
    PromptEngineSettings *m_promptSettings = nullptr;
    bool m_terminating = false;
    QPointer<SingleInstance> m_instance;
    // One thread for the launch's file work, apart from the pool the usage log fills.
    QThreadPool m_fileWork;
};

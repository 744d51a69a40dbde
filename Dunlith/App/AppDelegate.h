#pragma once

#include "Shell/Model/AppEnvironment.h"
#include "Accounts/ProfileManager.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class AutoBackupLoop;
class ClaudeActivationWatcher;
class CodeSessionSharer;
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
    // When this variable is in the environment (any value), launch stops after starting the
    // claim of claude:// links: no launcher rebuild, no timers, no updater, no backups.
    static constexpr const char *testHarnessVariable = "KELVO_TEST_HARNESS";

    struct Setup
    {
        // The update feed of this build; empty when there is none.
        QUrl updateFeed {};
        // The profile manager's waits (tests shorten them).
        ProfileManager::Timing timing {};
    };

    // Builds the object graph, each object a child of the delegate in the order made.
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
    // Made when launch completes (outside a test harness); null before.
    WindowCloseWatcher *closeWatcher() const { return m_closeWatcher; }
    CodeSessionSharer *sessionSharer() const { return m_sessionSharer; }
    // The automatic backups; made on first use.
    AutoBackupLoop *autoBackups();

    // The shared objects for the windows (actions and pages are the application's).
    AppEnvironment environment() const;

    // Before the windows open: registers as the shared delegate, starts taking links from
    // `links` (later starts of the program) and applies the stored appearance.
    void willFinishLaunching(SingleInstance *links);
    // Once the windows are open: installs the desktop entry of this program and claims
    // claude:// links, then (outside a test harness) starts the background work.
    void didFinishLaunching();
    bool underTestHarness() const { return m_underTestHarness; }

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
    // "stopInstancesOnQuit" says so, gives claude:// links back to Claude Desktop, then
    // emits terminationReplied(). A second request while one runs is ignored.
    void applicationShouldTerminate();
    bool isTerminating() const { return m_terminating; }

signals:
    // The quit sequence has ended; the application may end now.
    void terminationReplied();

private:
    void stopInstancesFrom(const QList<Profile> &profiles, qsizetype index);
    void replyToTermination();

    static QPointer<AppDelegate> s_shared;

    ProfileManager *m_manager = nullptr;
    ClaudeActivationWatcher *m_activationWatcher = nullptr;
    ShellModel *m_shell = nullptr;
    SoftwareUpdater *m_updater = nullptr;
    KelvoHub *m_kelvo = nullptr;
    ClaudeAccountsModel *m_claudeAccounts = nullptr;
    WindowCloseWatcher *m_closeWatcher = nullptr;
    CodeSessionSharer *m_sessionSharer = nullptr;
    AutoBackupLoop *m_autoBackups = nullptr;
    UsageHub *m_usage = nullptr;
    DashboardStore *m_dashboards = nullptr;
    bool m_underTestHarness = false;
    bool m_terminating = false;
};

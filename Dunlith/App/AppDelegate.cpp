#include "App/AppDelegate.h"

#include "DesignSystem/Tokens/AppAppearance.h"
#include "Accounts/AppGenerator.h"
#include "App/AutoBackupLoop.h"
#include "Settings/AutoBackupStatus.h"
#include "Accounts/ClaudeAccountsModel.h"
#include "Accounts/ClaudeActivationWatcher.h"
#include "Accounts/CodeSessionSharer.h"
#include "Dashboards/DashboardStore.h"
#include "App/LinkHandlerEntry.h"
#include "Accounts/Migration.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreCopier.h"
#include "KelvoCore/KelvoStore.h"
#include "Platform/Preferences.h"
#include "Platform/PreferencesSaveCheck.h"
#include "Platform/QueuedResult.h"
#include "Prompts/PromptEngineSettings.h"
#include "AccountIcons/ProfileIconPainter.h"
#include "Shell/Model/ShellModel.h"
#include "App/SingleInstance.h"
#include "App/SoftwareUpdater.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "Usage/UsageHub.h"
#include "Usage/UsageIndex.h"
#include "Accounts/WindowCloseWatcher.h"
#include "PlatformX11/X11WindowList.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSettings>
#include <QTimer>
#include <QVersionNumber>
#include <QtConcurrent/QtConcurrentRun>

namespace {

Q_LOGGING_CATEGORY(lcDelegate, "ai.kelvo.app")

// The usage log's sources: the default Claude Code configuration, then each Claude Code
// account's own, in the accounts' order.
QList<UsageSource> usageSources(const ProfileManager &manager)
{
    QList<std::pair<QString, QString>> accounts;
    for (const Profile &profile : manager.profiles()) {
        if (profile.provider == AIProvider::claudeCode)
            accounts.append({profile.name, manager.store().claudeCodeFolder(profile.id)});
    }
    return UsageHub::sources(accounts);
}

// The generator of the accounts' launcher applications, their icons drawn with the
// interface's symbols.
std::unique_ptr<LauncherApps> launcherGenerator()
{
    auto painter = std::make_shared<ProfileIconPainter>(
        [](QPainter &p, const QRectF &box, const QString &symbol, qreal pointSize, const QColor &color) {
            SymbolImage::paint(p, box, symbol, pointSize, color, SymbolImage::Weight::Semibold);
        });
    return std::make_unique<AppGenerator>(std::move(painter));
}

} // namespace

QPointer<AppDelegate> AppDelegate::s_shared;

AppDelegate::AppDelegate(Setup setup, QObject *parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_preferences(Preferences::open())
{
    m_manager = new ProfileManager(ProfileStore(ProfileStore::defaultRoot()), launcherGenerator(), *m_preferences,
                                   m_setup.timing, this);
    // The manager learns which Claude Desktop instance the user brought forward last (where
    // sign-in links go) from the window system.
    m_activationWatcher = new ClaudeActivationWatcher(m_manager, windowList(), m_setup.windowPoll, this);
    m_activationWatcher->start();
    m_shell = new ShellModel(*m_preferences, this);
    m_updater = new SoftwareUpdater(
        m_setup.updateFeed, QVersionNumber::fromString(QCoreApplication::applicationVersion()), this);
    // Opens the memory database now; a failure leaves the hub without a store, holding why.
    m_kelvo = new KelvoHub(KelvoStore::defaultPath(), this);
    // Writes of the window wait for their turn in the background: one that could not be done
    // is said in the notifications, the latest one kept.
    connect(m_kelvo, &KelvoHub::writeFailed, this, [this](const QString &message) {
        m_shell->setNotice({QStringLiteral("memory-unsaved"), tr("A change to the memory wasn't saved"), message,
                            KelvoTone::error});
    });
    m_claudeAccounts = new ClaudeAccountsModel(this);
    m_usage = new UsageHub(UsageIndex::cachePath(), [manager = m_manager] { return usageSources(*manager); },
                           {}, this);
    // The logs are read once the window has shown itself (didFinishLaunching).
    m_usage->holdReadings();
    m_dashboards = new DashboardStore(DashboardStore::defaultPath(), this);
    m_promptSettings = new PromptEngineSettings(*m_preferences, this);
    m_autoBackupStatus = new AutoBackupStatus(*m_preferences, this);
    m_preferencesSaved = new PreferencesSaveCheck(*m_preferences, this);
    connect(m_preferencesSaved, &PreferencesSaveCheck::failed, this, [this] {
        m_shell->setNotice({QStringLiteral("preferences-unsaved"), tr("Settings aren't saved"),
                            m_preferencesSaved->failure().value_or(QString()), KelvoTone::error});
    });
}

AppDelegate::AppDelegate(QObject *parent)
    : AppDelegate(Setup(), parent)
{
}

AppDelegate::~AppDelegate()
{
    // Children go before the members, so the graph would outlive the preferences it reads.
    while (!children().isEmpty())
        delete children().constLast();
}

AppDelegate *AppDelegate::shared()
{
    return s_shared.data();
}

AppEnvironment AppDelegate::environment() const
{
    AppEnvironment environment;
    environment.preferences = m_preferences.get();
    environment.preferencesSaved = m_preferencesSaved;
    environment.appearance = AppAppearance::instance();
    environment.manager = m_manager;
    environment.shell = m_shell;
    environment.kelvo = m_kelvo;
    environment.claudeAccounts = m_claudeAccounts;
    environment.usage = m_usage;
    environment.dashboards = m_dashboards;
    environment.promptSettings = m_promptSettings;
    environment.autoBackup = m_autoBackupStatus;
    return environment;
}

void AppDelegate::willFinishLaunching(SingleInstance *links)
{
    s_shared = this;
    // The previous application's preferences, once; which ones were copied is not needed.
    // What the migrations record reaches the disk away from the window's thread.
    Migration::migratePreferences(Preferences::openLegacy().get(), *m_preferences);
    Preferences::saveInBackground(*m_preferences, m_fileWork);
    m_instance = links;
    if (links)
        connect(links, &SingleInstance::linkReceived, this, &AppDelegate::handleGetURL);
    AppAppearance::instance()->applyStoredSetting(*m_preferences);
}

void AppDelegate::didFinishLaunching()
{
    m_usage->startReading();
    // The desktop entry names this program as the handler of claude:// links, so the claim
    // follows it. Writing it (flushed to disk) and refreshing the desktop's cache (a program
    // run) happen away from the window's thread.
    const QString program = QCoreApplication::applicationFilePath();
    whenFinished(this, QtConcurrent::run(&m_fileWork, [program] {
                     return LinkHandlerEntry::install(QLatin1String(ProfileManager::desktopEntryId), program);
                 }),
                 [this](QFuture<tl::expected<void, KelvoError>> installed) {
                     if (!installed.result())
                         qCWarning(lcDelegate).noquote()
                             << "the desktop entry could not be written:" << installed.result().error().description();
                     // A quit that has begun meanwhile has given the links back already.
                     if (!m_terminating)
                         m_manager->claimURLHandler();
                 });
    // Outdated launcher applications are rebuilt before anything else starts.
    Migration::upgradeGeneratedApps(*m_manager, *m_preferences);
    Preferences::saveInBackground(*m_preferences, m_fileWork);
    m_closeWatcher = new WindowCloseWatcher(m_manager, windowList(), WindowCloseWatcher::preferenceSwitch(*m_preferences),
                                            m_setup.windowPoll, this);
    m_closeWatcher->start();
    m_sessionSharer = new CodeSessionSharer(m_manager, *m_preferences, m_setup.sessionSharePoll, this);
    m_sessionSharer->start();
    m_updater->start();
    autoBackups()->start(m_setup.backupPoll);
    // Launch has written its preferences (migration, last versions, the backup's time): they
    // reach the disk away from the window's thread, and only then is a failed save looked for.
    whenFinished(this, Preferences::saveInBackground(*m_preferences, m_fileWork),
                 [this](const QFuture<void> &) { m_preferencesSaved->check(); });
}

std::unique_ptr<WindowList> AppDelegate::windowList() const
{
    return m_setup.windows ? m_setup.windows() : std::make_unique<X11WindowList>();
}

std::optional<QUrl> AppDelegate::acceptedLink(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("claude"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return url;
}

void AppDelegate::handleGetURL(const QString &text)
{
    const std::optional<QUrl> link = acceptedLink(text);
    if (!link) {
        qCInfo(lcDelegate) << "dropped a link that is not a claude:// link";
        return;
    }
    m_manager->handleOpenURL(*link);
}

AutoBackupLoop *AppDelegate::autoBackups()
{
    if (!m_autoBackups) {
        m_autoBackups = new AutoBackupLoop(*m_kelvo,
                                           [this] {
                                               return QStringList {m_manager->store().profilesFile(),
                                                                   m_dashboards->url()};
                                           },
                                           *m_preferences, m_setup.clock, this);
        connect(m_autoBackups, &AutoBackupLoop::checked, m_autoBackupStatus, &AutoBackupStatus::checkDone);
        connect(m_autoBackups, &AutoBackupLoop::leftOut, this, [this](const QString &files) {
            m_shell->setNotice({QStringLiteral("backup-left-out"), tr("Backup without some files"),
                                tr("The automatic backup holds the memory but left out, as unreadable: %1.").arg(files),
                                KelvoTone::warning});
        });
    }
    return m_autoBackups;
}

void AppDelegate::runAutoBackup()
{
    autoBackups()->runCheck();
}

void AppDelegate::applicationShouldTerminate()
{
    if (m_terminating)
        return;
    m_terminating = true;
    if (m_instance)
        m_instance->announceEnding(endingPhase());
    // A first reading of the usage logs lasts seconds on a large home: it stops now, so that
    // the process can end as soon as the quit is answered.
    stopBackgroundWork();
    // Answered later: the sequence runs on the event loop, which keeps serving the windows.
    QTimer::singleShot(0, this, [this] {
        // Without the preference no account is stopped; the scheme is given back either way.
        const bool stop = m_preferences->value(QStringLiteral("stopInstancesOnQuit"), false).toBool();
        stopInstancesFrom(stop ? m_manager->profiles() : QList<Profile>(), 0);
    });
}

InstanceLock::Holder::Phase AppDelegate::endingPhase() const
{
    return m_kelvo->copier()->current() == StoreCopier::Kind::backup ? InstanceLock::Holder::Phase::finishingBackup
                                                                     : InstanceLock::Holder::Phase::quitting;
}

void AppDelegate::stopBackgroundWork()
{
    m_usage->stop();
}

// Stops the accounts' instances one after the other, in the order of the list taken when
// the quit began; an account is skipped when it has no instance at the moment it is reached.
// Then the quit is answered.
void AppDelegate::stopInstancesFrom(const QList<Profile> &profiles, qsizetype index)
{
    for (; index < profiles.size(); ++index) {
        const Profile &profile = profiles.at(index);
        if (!m_manager->running().contains(profile.id))
            continue;
        handedTo(this, m_manager->stop(profile)).then([this, profiles, index] {
            stopInstancesFrom(profiles, index + 1);
        });
        return;
    }
    replyToTermination();
}

// Gives claude:// links back to Claude Desktop, whether or not anything was stopped, then
// lets the application end: once that is done, or once the limit is over (a release that
// hangs ends with the application's children).
void AppDelegate::replyToTermination()
{
    const auto replied = std::make_shared<bool>(false);
    const auto reply = [this, replied] {
        if (!std::exchange(*replied, true))
            emit terminationReplied();
    };
    handedTo(this, m_manager->releaseURLHandler()).then(reply);
    QTimer::singleShot(m_setup.releaseLimit, this, reply);
}

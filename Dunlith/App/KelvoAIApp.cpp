#include "App/KelvoAIApp.h"

#include "App/AppDelegate.h"
#include "App/AppPages.h"
#include "App/FirstPaint.h"
#include "Platform/AppPaths.h"
#include "DesignSystem/Components/KelvoAlert.h"
#include "DesignSystem/Components/ReturnKeyPresses.h"
#include "DesignSystem/Tokens/AppAppearance.h"
#include "DesignSystem/Tokens/ApplicationPalette.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "App/MainWindow.h"
#include "App/QuitAfterWrites.h"
#include "App/SettingsWindow.h"
#include "App/ShellCommands.h"
#include "Shell/Views/AppCommands.h"
#include "App/SingleInstance.h"
#include "App/SoftwareUpdater.h"
#include "Platform/ChildProcess.h"
#include "Platform/Preferences.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QPointer>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QThreadPool>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcApp, "ai.kelvo.app")

// SIGTERM and SIGINT ask for the quit sequence: the handler only writes a byte that the
// event loop reads.
int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}

void watchTerminationSignals(QObject *context, std::function<void()> quit)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [quit = std::move(quit)] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[1], &byte, 1);
        quit();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void presentUpdateOutcome(const SoftwareUpdater::Outcome &outcome, QWidget *parent)
{
    auto *alert = new KelvoAlert(QCoreApplication::translate("SoftwareUpdater", "Software Update"), outcome.text, parent);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->addButton(QCoreApplication::translate("SoftwareUpdater", "Close"), KelvoAlert::Role::cancel);
    const bool webPage = outcome.page.scheme() == QLatin1String("https")
        || outcome.page.scheme() == QLatin1String("http");
    if (outcome.kind == SoftwareUpdater::Outcome::Kind::available && webPage) {
        alert->addButton(QCoreApplication::translate("SoftwareUpdater", "Open Download Page"), KelvoAlert::Role::primary);
        QObject::connect(alert, &QDialog::accepted, alert, [page = outcome.page] { QDesktopServices::openUrl(page); });
    }
    alert->open();
}

// How long a child still running at quit has to end on SIGTERM before it is killed.
constexpr std::chrono::milliseconds childGrace {300};

// What Qt draws itself (menus, scroll bars, dialogs) follows the tokens too: Fusion draws
// from the palette, which follows the appearance.
void followAppearance(QObject *owner)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    new ApplicationPalette(AppAppearance::instance(), owner);
}

// What a start shows before its window is drawn in the user's appearance.
void useStoredAppearance(QObject *owner)
{
    AppAppearance::instance()->applyStoredSetting(*Preferences::open());
    followAppearance(owner);
}

// A start that ends before its window: it says why, on standard error and in a dialog drawn
// in the user's appearance.
void tellWhyItEnds(const QString &title, const QString &text)
{
    qCCritical(lcApp).noquote() << text;
    QObject look;
    useStoredAppearance(&look);
    KelvoAlert alert(title, text);
    alert.addButton(QCoreApplication::translate("KelvoAIApp", "OK"), KelvoAlert::Role::primary);
    alert.exec();
}

// How often a start looks whether the running instance has ended its quit, and when it says
// that it waits for it.
constexpr std::chrono::milliseconds quitLook {200};
constexpr std::chrono::milliseconds quitNoticeAfter {1500};

KelvoAlert *quitNotice(InstanceLock::Holder::Phase phase, QObject *look)
{
    useStoredAppearance(look);
    const QString title = phase == InstanceLock::Holder::Phase::finishingBackup
        ? QCoreApplication::translate("KelvoAIApp", "Kelvo AI is finishing a backup…")
        : QCoreApplication::translate("KelvoAIApp", "Kelvo AI is quitting…");
    qCInfo(lcApp).noquote() << title;
    auto *notice = new KelvoAlert(
        title, QCoreApplication::translate("KelvoAIApp", "Kelvo AI opens again as soon as it has finished."));
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->addCancelButton();
    return notice;
}

// A start while the running instance quits waits for that quit to end, and then claims the
// home again with its links. When the quit lasts, it says what it waits for, and the user may
// give up waiting (nothing, then).
std::optional<SingleInstance::Outcome> waitForTheQuit(SingleInstance &instance, const QStringList &links)
{
    qCInfo(lcApp) << "waiting for Kelvo AI to quit, as process" << instance.holder().pid;
    QEventLoop waiting;
    std::optional<SingleInstance::Outcome> outcome = SingleInstance::Outcome::quitting;
    QObject look;
    QPointer<KelvoAlert> notice;
    QTimer::singleShot(quitNoticeAfter, &waiting, [&] {
        notice = quitNotice(instance.holder().phase, &look);
        QObject::connect(notice, &QDialog::rejected, &waiting, [&] {
            outcome.reset();
            waiting.quit();
        });
        notice->open();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &waiting, [&] {
        outcome = instance.claim(links);
        if (outcome != SingleInstance::Outcome::quitting)
            waiting.quit();
    });
    poll.start(quitLook);
    waiting.exec();
    // Gone without a word: closing it would say the user gave up.
    delete notice;
    return outcome;
}

// A second instance on the same home would overwrite the first one's files: this start
// ends, and says why.
void tellAlreadyRunning(const QString &reason)
{
    tellWhyItEnds(QCoreApplication::translate("KelvoAIApp", "Kelvo AI is already running"),
                  QCoreApplication::translate("KelvoAIApp", "%1 Switch to its window, or quit it and start "
                                                            "Kelvo AI again.")
                      .arg(reason));
}

// The run's last moments, after its event loop: later starts wait for this process to end
// rather than hand it their links, and what the run started ends, while the process still
// holds the home's lock (it lets go of it last, as the process ends, once a backup under way
// is written).
void endWhatTheRunStarted(SingleInstance &instance, AppDelegate &delegate)
{
    instance.announceEnding(delegate.endingPhase());
    delegate.stopBackgroundWork();
    ChildProcess::endAll(childGrace);
    // Their children ended, the jobs left are the reading and writing of files.
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace

int KelvoAIApp::exec(QApplication &app)
{
    // Voice previews play through Qt's FFmpeg media backend: the GStreamer one needs plugin
    // packages that a Debian desktop often lacks and then crashes. A choice of the user's
    // own (the variable already set) stands.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication::setApplicationName(QStringLiteral("KelvoAI"));
    QApplication::setApplicationVersion(QStringLiteral(KELVO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvo-ai"));
    InterfaceLanguage::install(app);

    const QStringList links = app.arguments().mid(1);
    SingleInstance instance(AppPaths::instanceSocket(), AppPaths::instanceLock());
    std::optional<SingleInstance::Outcome> claimed = instance.claim(links);
    if (claimed == SingleInstance::Outcome::quitting)
        claimed = waitForTheQuit(instance, links);
    if (!claimed)
        return 0;
    switch (*claimed) {
    case SingleInstance::Outcome::forwarded:
    case SingleInstance::Outcome::quitting:
        return 0;
    case SingleInstance::Outcome::notAnswering:
        tellWhyItEnds(QCoreApplication::translate("KelvoAIApp", "Kelvo AI isn't answering"), instance.errorString());
        return 1;
    case SingleInstance::Outcome::unreachable:
        tellAlreadyRunning(instance.errorString());
        return 1;
    case SingleInstance::Outcome::elsewhere:
        tellWhyItEnds(QCoreApplication::translate("KelvoAIApp", "Kelvo AI is already running"), instance.errorString());
        return 1;
    case SingleInstance::Outcome::unavailable:
        tellWhyItEnds(QCoreApplication::translate("KelvoAIApp", "Kelvo AI can't start"), instance.errorString());
        return 1;
    case SingleInstance::Outcome::primary:
        break;
    }
    Preferences::keepOwnerOnly();

    AppDelegate delegate({.updateFeed = QUrl(QStringLiteral(KELVO_UPDATE_FEED))});
    delegate.willFinishLaunching(&instance);
    KelvoAIApp application(delegate);
    QObject::connect(&instance, &SingleInstance::activationRequested, &application,
                     &KelvoAIApp::openMainWindow);
    application.openMainWindow();
    // The rest of the launch waits for the window's first picture.
    FirstPaint::then(application.mainWindow(), [&delegate] { delegate.didFinishLaunching(); });
    // Links of this start are handled like those of later starts, once the loop runs.
    for (const QString &link : links)
        QTimer::singleShot(0, &delegate, [&delegate, link] { delegate.handleGetURL(link); });
    // Later starts are answered once the loop runs, with the window up: until then they wait
    // for this one, which could still be stuck before its window.
    QTimer::singleShot(0, &instance, [&instance] {
        if (!instance.listen())
            qCWarning(lcApp) << "links from later starts will not reach this one:" << instance.errorString();
    });
    const int status = app.exec();
    endWhatTheRunStarted(instance, delegate);
    return status;
}

KelvoAIApp::KelvoAIApp(AppDelegate &delegate, QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_environment(delegate.environment())
{
    followAppearance(this);
    ReturnKeyPresses::install(this);
    registerPages(m_pages);
    m_environment.actions = this;
    m_environment.pages = &m_pages;
    m_environment.commands = new AppCommands(m_delegate.shell(), this, this);

    m_main = new MainWindow(m_environment);
    m_quitAfterWrites = new QuitAfterWrites(*m_delegate.kelvo(), m_main, this);
    ShellCommands::install(m_main->menuBar(), {m_environment.commands, m_delegate.updater(),
                                               [this] { showAbout(); },
                                               [this] { m_delegate.applicationShouldTerminate(); }});

    connect(m_delegate.updater(), &SoftwareUpdater::checked, this,
            [this](const SoftwareUpdater::Outcome &outcome) { presentUpdateOutcome(outcome, m_main); });
    connect(&m_delegate, &AppDelegate::terminationReplied, this, &KelvoAIApp::quit);

    // Closing the last window quits, through the quit sequence.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    connect(qApp, &QGuiApplication::lastWindowClosed, &m_delegate,
            &AppDelegate::applicationShouldTerminate);
    watchTerminationSignals(this, [this] {
        m_quitAfterWrites->sessionEnds();
        m_delegate.applicationShouldTerminate();
    });
}

KelvoAIApp::~KelvoAIApp()
{
    delete m_settings;
    delete m_main;
}

void KelvoAIApp::openMainWindow()
{
    // A minimised window comes back as it was before (maximised or not).
    m_main->setWindowState(m_main->windowState() & ~Qt::WindowMinimized);
    m_main->show();
    m_main->raise();
    m_main->activateWindow();
}

void KelvoAIApp::openSettings()
{
    if (!m_settings)
        m_settings = new SettingsWindow(m_environment);
    // The palette may have stored another section since the window last showed.
    m_settings->showStoredSection();
    // Over the main window rather than wherever the window manager puts a new window; it
    // has no parent, so that the main window can still come in front of it.
    if (!m_settings->isVisible())
        m_settings->placeOver(m_main);
    m_settings->show();
    m_settings->raise();
    m_settings->activateWindow();
}

void KelvoAIApp::runAutoBackup()
{
    m_delegate.runAutoBackup();
}

void KelvoAIApp::requestQuit()
{
    m_delegate.applicationShouldTerminate();
}

void KelvoAIApp::quit()
{
    m_quitAfterWrites->run([this] { endNow(); });
}

void KelvoAIApp::endNow()
{
    if (m_main->isVisible())
        m_main->saveFrame();
    // The windows go at once; what the run started ends after the event loop, unseen.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::quit();
}

void KelvoAIApp::showAbout()
{
    auto *about = new KelvoAlert(tr("About Kelvo AI"), tr("Kelvo AI %1").arg(QCoreApplication::applicationVersion()),
                                 m_main);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->addButton(tr("OK"), KelvoAlert::Role::primary);
    about->open();
}

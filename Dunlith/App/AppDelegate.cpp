#include "AppDelegate.h"

#include "AppAppearance.h"
#include "ShellModel.h"
#include "SingleInstance.h"
#include "SoftwareUpdater.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <QVersionNumber>

namespace {
Q_LOGGING_CATEGORY(lcDelegate, "ai.kelvo.app")
}

QPointer<AppDelegate> AppDelegate::s_shared;

AppDelegate::AppDelegate(const QUrl &updateFeed, QObject *parent)
    : QObject(parent)
{
    m_shell = new ShellModel(this);
    m_updater = new SoftwareUpdater(
        updateFeed, QVersionNumber::fromString(QCoreApplication::applicationVersion()), this);
}

AppDelegate::~AppDelegate() = default;

AppDelegate *AppDelegate::shared()
{
    return s_shared.data();
}

AppEnvironment AppDelegate::environment() const
{
    AppEnvironment environment;
    environment.shell = m_shell;
    return environment;
}

void AppDelegate::willFinishLaunching(SingleInstance *links)
{
    s_shared = this;
    if (links)
        connect(links, &SingleInstance::linkReceived, this, &AppDelegate::handleGetURL);
    AppAppearance::instance()->applyStoredSetting();
}

void AppDelegate::didFinishLaunching()
{
    m_underTestHarness = qEnvironmentVariableIsSet(testHarnessVariable);
    if (m_underTestHarness)
        return;
    m_updater->start();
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
    emit linkHandled(*link);
}

void AppDelegate::runAutoBackup()
{
}

void AppDelegate::applicationShouldTerminate()
{
    if (m_terminating)
        return;
    m_terminating = true;
    // Answered later: the sequence runs on the event loop, which keeps serving the windows.
    QTimer::singleShot(0, this, &AppDelegate::replyToTermination);
}

void AppDelegate::replyToTermination()
{
    emit terminationReplied();
}

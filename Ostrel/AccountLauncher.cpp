/*
 * Starts from an Info.plist found through the running executable, takes a display name and a data
 * folder from it, and ends in an instance brought forward, a new one started or an alert. The name
 * is settled first because each alert uses it as its window title. Running instances are looked up
 * by a key derived from the folder, and launching is tried only when none could be activated.
 */
#include "AccountLauncher.h"

#include "Alert.h"
#include "ClaudeDesktop/ClaudeApp.h"
#include "LauncherBundle/BundleKeys.h"
#include "LauncherBundle/InfoPlist.h"
#include "Base/KelvoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

AccountLauncher::AccountLauncher(int &argc, char **argv)
    : m_argc(argc)
    , m_argv(argv)
{
}

QString AccountLauncher::ownInfoPlist()
{
    // The link gives the program's real path whatever the working directory or argv[0]. For
    // example, X.app/Contents/MacOS/run gives X.app/Contents/MacOS/../Info.plist, which cleanPath
    // shortens to X.app/Contents/Info.plist.
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QDir::cleanPath(QFileInfo(program).absolutePath() + QStringLiteral("/../Info.plist"));
}

int AccountLauncher::run()
{
    // An unreadable plist becomes an empty map, so it ends in the same "Invalid app" alert as a
    // plist without a folder.
    const QVariantMap info = InfoPlist::read(ownInfoPlist()).value_or(QVariantMap());
    const QVariant name = info.value(QLatin1String(BundleKeys::name));
    m_profileName = name.typeId() == QMetaType::QString ? name.toString() : QStringLiteral("Claude");

    const QVariant folder = info.value(QLatin1String(BundleKeys::userDataDir));
    if (folder.typeId() != QMetaType::QString)
        return fail(QStringLiteral("Invalid app"), QStringLiteral("Create this app again from Kelvo AI."));
    const QString directory = folder.toString();
    const QFileInfo entry(directory);
    if (!entry.exists())
        return fail(QStringLiteral("Account not found"),
                    QStringLiteral("The data for “%1” no longer exists. The account may have been deleted in Kelvo AI.")
                        .arg(m_profileName));

    const QMap<QString, ClaudeInstance> running = ClaudeApp::runningInstances();
    const auto it = running.find(ClaudeApp::dataFolderKey(directory));
    // An instance that ended since the listing cannot be brought forward: start a new one.
    if (it != running.end() && ClaudeApp::activate(*it))
        return 0;

    try {
        ClaudeApp::launch(directory);
    } catch (const KelvoError &error) {
        return fail(QStringLiteral("Couldn't open Claude"), error.description());
    }
    return 0;
}

int AccountLauncher::fail(const QString &title, const QString &message)
{
    Alert::show(m_argc, m_argv, m_profileName, title, message);
    return 1;
}

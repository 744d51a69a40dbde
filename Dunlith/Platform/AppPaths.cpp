/*
 * Computes paths from environment variables at each call and stores nothing, so a changed variable
 * takes effect at the next call. absoluteEnvironmentPath filters a variable, xdgFolder adds the
 * fallback under home, and the named files and folders are appended to those results. Paths are
 * put together without testing that anything exists there; only companionProgram checks its
 * candidates on disk.
 */
#include "Platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// An unset, empty or relative value gives an empty string, which the callers take as not set.
// Cleaning drops a trailing slash, so "/srv/data/" becomes "/srv/data" and can be continued with
// "/".
QString absoluteEnvironmentPath(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

// The fallback is written without a leading slash. With HOME=/home/user, both an unset
// XDG_DATA_HOME and the relative value "data" give /home/user/.local/share.
QString xdgFolder(const char *name, const QString &fallbackUnderHome)
{
    const QString value = absoluteEnvironmentPath(name);
    return value.isEmpty() ? AppPaths::home() + QLatin1Char('/') + fallbackUnderHome : value;
}

} // namespace

QString AppPaths::home()
{
    const QString value = absoluteEnvironmentPath("HOME");
    return value.isEmpty() ? QDir::homePath() : value;
}

QString AppPaths::abbreviatingHome(const QString &path)
{
    return abbreviatingHome(path, home());
}

QString AppPaths::abbreviatingHome(const QString &path, const QString &home)
{
    QString root = home;
    // Stops at one character so that "/" survives for the test below; "/home/user//" becomes
    // "/home/user".
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    // Every absolute path lies under "/", so with such a home nothing is shortened.
    if (root.isEmpty() || root == QStringLiteral("/"))
        return path;
    if (path == root)
        return QStringLiteral("~");
    // The equality test above has to come first: a path that starts with root and differs from it
    // is longer, so at(root.size()) is in range. For the home /home/user, "/home/user/a" becomes
    // "~/a", while "/home/user2/a" has a "2" at that position and stays whole.
    if (path.startsWith(root) && path.at(root.size()) == QLatin1Char('/'))
        return QLatin1Char('~') + path.mid(root.size());
    return path;
}

QString AppPaths::dataHome() { return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")); }
QString AppPaths::configHome() { return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")); }
QString AppPaths::cacheHome() { return xdgFolder("XDG_CACHE_HOME", QStringLiteral(".cache")); }
// Unlike the three folders above it has no fallback under home; instanceSocket deals with the
// empty result.
QString AppPaths::runtimeDir() { return absoluteEnvironmentPath("XDG_RUNTIME_DIR"); }

QString AppPaths::kelvoDataFolder() { return dataHome() + QStringLiteral("/KelvoAI"); }
QString AppPaths::dunlithDataFolder() { return dataHome() + QStringLiteral("/Dunlith"); }
QString AppPaths::defaultMemoryDatabase() { return kelvoDataFolder() + QStringLiteral("/kelvo.sqlite"); }
QString AppPaths::defaultBackupsFolder() { return kelvoDataFolder() + QStringLiteral("/Backups"); }

QString AppPaths::preferencesFile() { return configHome() + QStringLiteral("/KelvoAI/KelvoAI.conf"); }
QString AppPaths::legacyPreferencesFile() { return configHome() + QStringLiteral("/Dunlith/Dunlith.conf"); }

QStringList AppPaths::ownFolders()
{
    // The preferences folders are taken from the file paths, so moving either file in its own
    // function moves its entry here too.
    return {kelvoDataFolder(), dunlithDataFolder(), QFileInfo(preferencesFile()).path(),
            QFileInfo(legacyPreferencesFile()).path()};
}

QString AppPaths::claudeDesktopConfigFolder() { return configHome() + QStringLiteral("/Claude"); }
QString AppPaths::defaultClaudeCodeFolder() { return home() + QStringLiteral("/.claude"); }
QString AppPaths::defaultClaudeCodeConfigFile() { return home() + QStringLiteral("/.claude.json"); }

QString AppPaths::applicationsFolder() { return home() + QStringLiteral("/Applications"); }
QString AppPaths::desktopEntriesFolder() { return dataHome() + QStringLiteral("/applications"); }
QString AppPaths::trashFolder() { return dataHome() + QStringLiteral("/Trash"); }
QString AppPaths::autostartFolder() { return configHome() + QStringLiteral("/autostart"); }

QString AppPaths::instanceSocket()
{
    QString folder = runtimeDir();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder + QStringLiteral("/KelvoAI.socket");
}

QString AppPaths::instanceLock() { return kelvoDataFolder() + QStringLiteral("/KelvoAI.lock"); }

QString AppPaths::videosFolder()
{
    // QStandardPaths falls back to the home folder itself when no videos folder is
    // configured; a home folder full of generated videos is not what anybody wants.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    // Cleaned before comparing, because home() has no trailing slash: "/home/user/" must still
    // count as the home folder.
    if (location.isEmpty() || QDir::cleanPath(location) == home())
        return home() + QStringLiteral("/Videos");
    return QDir::cleanPath(location);
}

QString AppPaths::motionWorkspaceRoot() { return videosFolder() + QStringLiteral("/Kelvo AI"); }

std::optional<QString> AppPaths::memoryServerExecutable()
{
    return memoryServerExecutable(QCoreApplication::applicationDirPath());
}

namespace {

// A program of the installation: beside the running program, else in its libexec folder.
std::optional<QString> companionProgram(const QString &programFolder, const QString &name)
{
    // Made absolute first, so the path found does not depend on the working directory later on.
    const QString folder = QDir::cleanPath(QDir(programFolder).absolutePath());
    // For /opt/app/bin and kelvo-mcp this tries /opt/app/bin/kelvo-mcp, then
    // /opt/app/libexec/KelvoAI/kelvo-mcp. The ".." is resolved in the text alone, without
    // following links.
    for (const QString &candidate : {folder + u'/' + name,
                                     QDir::cleanPath(folder + QStringLiteral("/../libexec/KelvoAI/") + name)}) {
        const QFileInfo info(candidate);
        // A folder of that name or a file without execute permission is passed over, and the
        // search goes on to the next candidate.
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> AppPaths::memoryServerExecutable(const QString &programFolder)
{
    return companionProgram(programFolder, QStringLiteral("kelvo-mcp"));
}

std::optional<QString> AppPaths::launcherExecutable()
{
    return companionProgram(QCoreApplication::applicationDirPath(), QStringLiteral("Ostrel"));
}

// As in launcherExecutable, the search starts from the running program's folder, which Qt knows
// only once a QCoreApplication exists.
std::optional<QString> AppPaths::graphDrawingExecutable()
{
    return companionProgram(QCoreApplication::applicationDirPath(), QStringLiteral("kelvo-graph"));
}

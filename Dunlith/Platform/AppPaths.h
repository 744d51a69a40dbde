#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where Kelvo AI and the Claude products keep their files on Linux. Every program of the
// project computes these the same way, from the environment of the moment (never from
// the application's name), so KelvoAI and kelvo-mcp always agree on the memory file.
class AppPaths
{
public:
    AppPaths() = delete;

    static QString home();
    // `path` with a leading home folder written "~": only the home folder itself or a path
    // continuing it with "/" (a sibling such as "<home>2" stays whole).
    static QString abbreviatingHome(const QString &path);
    static QString abbreviatingHome(const QString &path, const QString &home);
    // $XDG_DATA_HOME, else ~/.local/share. A relative value is ignored, as XDG requires.
    static QString dataHome();
    // $XDG_CONFIG_HOME, else ~/.config.
    static QString configHome();
    // $XDG_CACHE_HOME, else ~/.cache.
    static QString cacheHome();
    // $XDG_RUNTIME_DIR; empty when unset.
    static QString runtimeDir();

    // <runtime dir>/KelvoAI.socket: where the running KelvoAI takes links from later starts.
    // Without $XDG_RUNTIME_DIR, Qt's private runtime folder (created user-only).
    static QString instanceSocket();

    // <data home>/KelvoAI/KelvoAI.lock: held by the running KelvoAI of this home.
    static QString instanceLock();

    // <data home>/KelvoAI: memory database, usage cache, layouts, backups.
    static QString kelvoDataFolder();
    // <data home>/Dunlith: profiles.json and the account folders.
    static QString dunlithDataFolder();
    // <data home>/KelvoAI/kelvo.sqlite
    static QString defaultMemoryDatabase();
    // <data home>/KelvoAI/Backups
    static QString defaultBackupsFolder();

    // <config home>/KelvoAI/KelvoAI.conf, the application's preferences.
    static QString preferencesFile();
    // <config home>/Dunlith/Dunlith.conf, the previous application's preferences.
    static QString legacyPreferencesFile();

    // The folders whose files are Kelvo AI's own: the two data folders and the two
    // preferences folders. Links among our files may lead only inside them.
    static QStringList ownFolders();

    // <config home>/Claude, Claude Desktop's own folder.
    static QString claudeDesktopConfigFolder();
    // ~/.claude, the default Claude Code configuration folder.
    static QString defaultClaudeCodeFolder();
    // ~/.claude.json, the default Claude Code user configuration file.
    static QString defaultClaudeCodeConfigFile();

    // ~/Applications, where generated launcher bundles go.
    static QString applicationsFolder();
    // <data home>/applications, where .desktop files register programs.
    static QString desktopEntriesFolder();
    // <data home>/Trash, the user's freedesktop trash.
    static QString trashFolder();
    // <config home>/autostart, the login items.
    static QString autostartFolder();
    // The user's videos folder (XDG_VIDEOS_DIR), else ~/Videos.
    static QString videosFolder();
    // <videos>/Kelvo AI, the motion workspace (also where the default Claude Code
    // account's sign-in script is written).
    static QString motionWorkspaceRoot();

    // The memory server kelvo-mcp that this installation registers with the Claude
    // clients: beside the running program (a build folder, an unpacked archive), else in
    // the installation's libexec folder (<prefix>/libexec/KelvoAI beside <prefix>/bin).
    // Looked up afresh on every call; none when neither is an executable file.
    static std::optional<QString> memoryServerExecutable();
    // The same, for a program living in `programFolder`.
    static std::optional<QString> memoryServerExecutable(const QString &programFolder);
    // The account launcher Ostrel that the launcher bundles carry a copy of, found the
    // same way.
    static std::optional<QString> launcherExecutable();
    // The program that draws the knowledge graph, kelvo-graph, found the same way.
    static std::optional<QString> graphDrawingExecutable();
};

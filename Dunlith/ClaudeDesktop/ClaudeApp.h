#pragma once

#include "ClaudeDesktop/ClaudeInstance.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Locates, starts, lists and addresses Claude Desktop. Stateless: every call looks at
// the system afresh. Each account's instance runs on its own data folder, given as the
// single argument "--user-data-dir=<folder>"; running instances are found again through
// that argument in /proc/<pid>/cmdline and filed under the folder's key (dataFolderKey).
class ClaudeApp
{
public:
    ClaudeApp() = delete;

    static constexpr const char *urlScheme = "claude";
    static constexpr const char *schemeMimeType = "x-scheme-handler/claude";
    static constexpr const char *dataFolderOption = "--user-data-dir=";
    // Names the executable to use instead of the fixed places (tests point it at a fake).
    static constexpr const char *overrideVariable = "KELVO_CLAUDE_DESKTOP";

    // Where the executable is looked for, in order: the override alone when it is set,
    // otherwise ~/.local/bin, /usr/local/bin and /usr/bin.
    static QStringList candidates();
    // The installed Claude Desktop executable; nothing when none is installed.
    static std::optional<QString> executable();
    // The installed version, from the package.json of the application beside the
    // executable (resources/app.asar or resources/app/); nothing when it cannot be read.
    static std::optional<QString> version();

    // Starts a new instance on the folder, with exactly one argument: the option followed
    // by the path as given. Does not wait for the instance to finish starting. Throws
    // ClaudeAppError (notInstalled, launchFailed).
    static ClaudeInstance launch(const QString &userDataDirectory);
    // Brings a running instance forward: the executable is started again with the same
    // data-folder option (followed by `extraArguments`, a link for instance), and hands
    // itself over to the running instance. False when the instance has ended or Claude
    // Desktop cannot be started.
    static bool activate(const ClaudeInstance &instance, const QStringList &extraArguments = {});
    // The same start again, and the process it started (which quits once it has handed
    // over, or stays as the instance when the old one has gone meanwhile). Throws
    // ClaudeAppError (notInstalled, launchFailed).
    static ClaudeInstance startAgain(const ClaudeInstance &instance, const QStringList &extraArguments);
    // Starts the executable with these arguments alone. With a link and no data-folder
    // option it hands the link to the default instance, or becomes it. Throws
    // ClaudeAppError (notInstalled, launchFailed).
    static ClaudeInstance start(const QStringList &arguments);

    // Every running instance started with the data-folder option, by data-folder key.
    // Of two instances under one key the one started later is kept.
    static QMap<QString, ClaudeInstance> runningInstances();
    // The earliest running instance started without the data-folder option.
    static std::optional<ClaudeInstance> defaultInstance();
    // Every running instance, with or without the data-folder option, oldest first.
    static QList<ClaudeInstance> instances();

    // The desktop entry (its id, for example "kelvo-ai.desktop") that opens claude://
    // links now; nothing when there is none.
    static std::optional<QString> currentURLHandler();
    // Makes the desktop entry the default handler of the claude scheme (xdg-mime).
    // Throws ClaudeAppError (handlerFailed).
    static void setURLHandler(const QString &desktopEntryId);
    // The desktop entry of Claude Desktop itself: the first one in the applications
    // folders whose Exec starts the installed executable.
    static std::optional<QString> desktopEntryId();

    // There is no permission for addressing another program on Linux: always granted.
    static bool requestAutomationPermission(pid_t pid);

    // The argument list of a process, argument 0 included; nothing when unreadable.
    static std::optional<QStringList> arguments(pid_t pid);
    // The value of the first data-folder option after argument 0, as it stands.
    static std::optional<QString> userDataDirectory(const QStringList &arguments);
    // Decodes the bytes of /proc/<pid>/cmdline: arguments ended by zero bytes (a process
    // that rewrote its title may leave the last one unterminated); invalid UTF-8 is
    // replaced. An empty buffer (a zombie or kernel thread) gives nothing.
    static std::optional<QStringList> parseProcArgs(const QByteArray &buffer);
    // Chromium helper processes (renderer, GPU, zygote) carry a "--type=" argument.
    static bool isHelperProcess(const QStringList &arguments);
    // The data-folder key of a path: made absolute, "." and ".." removed, symbolic links
    // resolved (as far as the path exists), no trailing separator.
    static QString dataFolderKey(const QString &path);
};

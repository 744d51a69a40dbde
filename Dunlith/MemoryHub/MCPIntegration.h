#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QString>

#include <optional>

// Registers the memory server kelvo-mcp under the name "kelvo-ai" with the Claude
// clients, removes it again, and tells how one client configuration stands. Claude
// Desktop: the `mcpServers` object of a claude_desktop_config.json, edited directly.
// Claude Code: the `claude` tool's `mcp` commands on a configuration folder (none = the
// default configuration, CLAUDE_CONFIG_DIR removed), plus the slash commands setup.md and
// set.md in that configuration's `commands` folder. Keeps nothing between calls.
//
// The Claude Desktop operations and writeCommands work synchronously on the caller's
// thread; the Claude Code operations run the tool on the thread pool and report through
// their future. Two operations on the same configuration must not overlap: the caller
// (KelvoHub) serialises them.
//
// Failures: KelvoStoreError (invalid) for a Claude Desktop file that is not a JSON object,
// ClaudeCodeCLIError for the tool, KelvoError with the system's reason for file work.
class MCPIntegration
{
public:
    MCPIntegration() = delete;

    // How the memory server is registered with one configuration.
    struct State
    {
        enum class Kind {
            outdated,      // registered, with something else than this installation's server
            unavailable,   // cannot be told or cannot be registered; the text says why
            installed,     // registered with this installation's server
            notInstalled,  // no usable registration
        };

        Kind kind = Kind::notInstalled;
        // outdated: what is registered instead; unavailable: the (translated) reason.
        QString text;

        static State outdated(const QString &registered) { return {Kind::outdated, registered}; }
        static State unavailable(const QString &reason) { return {Kind::unavailable, reason}; }
        static State installed() { return {Kind::installed, {}}; }
        static State notInstalled() { return {Kind::notInstalled, {}}; }

        // "Needs repair", the reason itself, "Connected", "Not connected".
        QString title() const;

        bool operator==(const State &) const = default;
    };

    static const QString serverName;       // "kelvo-ai"
    static const QString commandMarker;    // the line that marks a command file as ours
    static const QString setupCommand;     // the text of setup.md
    static const QString setCommand;       // the text of set.md

    // <config home>/Claude/claude_desktop_config.json, Claude Desktop's own file.
    static QString mainDesktopConfig();

    // Claude Desktop. The state never fails: an unreadable file holds no registration.
    static State desktopState(const QString &configFile, const std::optional<QString> &executable);
    // Sets mcpServers."kelvo-ai" to {command, args: []} and keeps everything else. A file
    // that exists but is not a JSON object is refused and left as it is (GuardedJsonEdit).
    static void installDesktop(const QString &configFile, const QString &executable);
    // Removes mcpServers."kelvo-ai"; a file without it is not written. A file that exists
    // but is not a JSON object is refused, as by installDesktop.
    static void uninstallDesktop(const QString &configFile);

    // Claude Code. The state's future never fails.
    static QFuture<State> codeState(const std::optional<QString> &configDirectory,
                                    const std::optional<QString> &executable);
    // `mcp remove` (outcome ignored), `mcp add`, then the slash commands.
    static QFuture<void> installCode(const std::optional<QString> &configDirectory, const QString &executable);
    // `mcp remove`, then deletes the slash commands that carry the marker.
    static QFuture<void> uninstallCode(const std::optional<QString> &configDirectory);
    // How a failure status of `mcp remove` counts: uninstallCode takes a server that was not
    // registered for removed; removing the registration the user sees listed reports the
    // tool's error (ClaudeCodeCLIError) and keeps the slash commands.
    enum class RemoveStatus { ignored, checked };
    // What uninstallCode runs, on the calling thread: for every removal of the registration,
    // so that its slash commands always go with it.
    static void uninstallCodeNow(const std::optional<QString> &configDirectory, RemoveStatus status);

    // <configuration folder>/commands; ~/.claude/commands for the default configuration.
    static QString commandsDirectory(const std::optional<QString> &configDirectory);
    // Writes setup.md and set.md unless a file of that name without the marker is there.
    static void writeCommands(const std::optional<QString> &configDirectory);

private:
    static State codeStateNow(const std::optional<QString> &configDirectory,
                              const std::optional<QString> &executable);
    static void installCodeNow(const std::optional<QString> &configDirectory, const QString &executable);
    static void removeCommands(const std::optional<QString> &configDirectory);
};

/*
 * Runs the claude tool's mcp commands to look up, add and remove the user-scope registration. The
 * methods that return a future pass their work to a pool thread, where the matching Now method
 * waits for the tool; what it throws reaches the caller through the future. Installing removes,
 * adds, then writes the slash commands; uninstalling removes the registration before the slash
 * commands.
 */
#include "MemoryHub/MCPIntegration.h"

#include "Platform/AppPaths.h"
#include "ClaudeCode/ClaudeCodeCLI.h"
#include "ClaudeCode/ClaudeCodeCLIError.h"

#include <QCoreApplication>
#include <QStringList>
#include <QtConcurrent>

namespace {

QStringList mcpArguments(std::initializer_list<QString> rest)
{
    QStringList arguments {QStringLiteral("mcp")};
    arguments.append(QStringList(rest));
    return arguments;
}

// Shared by install and uninstall, so both remove from the user scope that the add writes to.
QStringList removeArguments()
{
    return mcpArguments({QStringLiteral("remove"), QStringLiteral("--scope"), QStringLiteral("user"),
                         MCPIntegration::serverName});
}

// The command of the registration that `claude mcp get` prints, on a line of its own:
//     Command: /path/to/kelvo-mcp
std::optional<QString> registeredCommand(const QString &output)
{
    static const QLatin1String label("Command: ");
    // The first matching line wins: an indented "Command: /usr/bin/kelvo-mcp" ending in a carriage
    // return gives /usr/bin/kelvo-mcp.
    for (QStringView line : QStringView(output).split(QLatin1Char('\n'))) {
        while (!line.isEmpty() && line.front().isSpace())
            line = line.mid(1);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(label))
            return line.mid(label.size()).toString();
    }
    return std::nullopt;
}

} // namespace

QFuture<MCPIntegration::State> MCPIntegration::codeState(const std::optional<QString> &configDirectory,
                                                         const std::optional<QString> &executable)
{
    // Captured by value, since the task can outlive the caller's arguments.
    return QtConcurrent::run([configDirectory, executable] { return codeStateNow(configDirectory, executable); });
}

QFuture<void> MCPIntegration::installCode(const std::optional<QString> &configDirectory, const QString &executable)
{
    return QtConcurrent::run([configDirectory, executable] { installCodeNow(configDirectory, executable); });
}

QFuture<void> MCPIntegration::uninstallCode(const std::optional<QString> &configDirectory)
{
    return QtConcurrent::run([configDirectory] { uninstallCodeNow(configDirectory, RemoveStatus::ignored); });
}

MCPIntegration::State MCPIntegration::codeStateNow(const std::optional<QString> &configDirectory,
                                                   const std::optional<QString> &executable)
{
    if (!executable)
        return State::unavailable(QCoreApplication::translate("MCPIntegration", "kelvo-mcp missing from the app"));
    if (!ClaudeCodeCLI::executable())
        return State::unavailable(QCoreApplication::translate("MCPIntegration", "Claude Code not installed"));
    ClaudeCodeCLI::RunResult result;
    // Caught here so that a tool that cannot be run becomes a reason to show, not a failed future.
    try {
        result = ClaudeCodeCLI::runRaw(mcpArguments({QStringLiteral("get"), serverName}), configDirectory);
    } catch (const std::exception &) {
        return State::unavailable(QCoreApplication::translate("MCPIntegration", "Claude Code didn't answer"));
    }
    if (result.status != 0)
        return State::notInstalled();
    // Kept whole as the outdated text. Output without a command line is outdated too, since an
    // empty optional never equals a path.
    const QString output = QString::fromUtf8(result.out);
    // Only the registered command itself counts: an older installation whose path merely
    // contains this one (/home/u/old/bin/kelvo-mcp for /bin/kelvo-mcp) needs repair.
    return registeredCommand(output) == *executable ? State::installed() : State::outdated(output);
}

void MCPIntegration::installCodeNow(const std::optional<QString> &configDirectory, const QString &executable)
{
    try {
        // The status is dropped as well: having nothing to remove must not stop the install.
        ClaudeCodeCLI::runRaw(removeArguments(), configDirectory);
    } catch (const std::exception &) {
        // Removing is only a clean start; the add below reports what matters.
    }
    const ClaudeCodeCLI::RunResult added = ClaudeCodeCLI::runRaw(
        mcpArguments({QStringLiteral("add"), QStringLiteral("--scope"), QStringLiteral("user"), serverName,
                      QStringLiteral("--"), executable}),
        configDirectory);
    // Thrown before writeCommands, so a failed add writes no slash commands.
    if (added.status != 0)
        throw ClaudeCodeCLIError(ClaudeCodeCLIError::Kind::failed, QString::fromUtf8(added.err + added.out));
    writeCommands(configDirectory);
}

void MCPIntegration::uninstallCodeNow(const std::optional<QString> &configDirectory, RemoveStatus status)
{
    // Not caught, unlike in installCodeNow: if running the tool throws, the slash commands stay,
    // whichever status was asked for.
    const ClaudeCodeCLI::RunResult removed = ClaudeCodeCLI::runRaw(removeArguments(), configDirectory);
    if (status == RemoveStatus::checked && removed.status != 0)
        throw ClaudeCodeCLIError(ClaudeCodeCLIError::Kind::failed, QString::fromUtf8(removed.err));
    removeCommands(configDirectory);
}

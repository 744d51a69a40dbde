/*
 * Finds the Claude Code program, runs it as a child process and writes shell scripts that start it
 * in a terminal. Runs go through runRaw, which throws when the program is missing, does not start,
 * is stopped or runs out of time, but leaves a nonzero exit status to its caller. The
 * configuration directory travels in an environment variable that is set or removed for each run,
 * so an inherited value never picks the account. The script builders share the quoting and the
 * file writing, and two text tests sort error messages into limit and sign-in problems.
 */
#include "ClaudeCode/ClaudeCodeCLI.h"

#include "Platform/ChildProcess.h"
#include "ClaudeCode/ClaudeCodeCLIError.h"
#include "Platform/Folders.h"
#include "Platform/AppPaths.h"
#include "Platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <algorithm>

namespace {

const QString configVariable = QStringLiteral("CLAUDE_CONFIG_DIR");
constexpr QFileDevice::Permissions scriptMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Throws instead of returning nothing, so callers that invoke it first stop before they create a
// folder or a file.
QString requireExecutable()
{
    const auto tool = ClaudeCodeCLI::executable();
    if (!tool)
        throw ClaudeCodeCLIError::notInstalled();
    return *tool;
}

void createFolder(const QString &path)
{
    if (auto created = Folders::create(path); !created)
        throw ClaudeCodeCLIError(ClaudeCodeCLIError::Kind::fileFailed, created.error().description());
}

QString writeScript(const QString &path, const QStringList &lines)
{
    if (auto written = AtomicFile::write(path, lines.join(QLatin1Char('\n')).toUtf8(), {.newFileMode = scriptMode}); !written)
        throw ClaudeCodeCLIError(ClaudeCodeCLIError::Kind::fileFailed,
                                 path + QStringLiteral(": ") + written.error().description());
    // An older script keeps its mode through the atomic write; the mode must be 0700.
    QFile file(path);
    if (!file.setPermissions(scriptMode))
        throw ClaudeCodeCLIError(ClaudeCodeCLIError::Kind::fileFailed, path + QStringLiteral(": ") + file.errorString());
    return path;
}

QString scriptName(const std::optional<QString> &name, const QStringList &arguments)
{
    // The name becomes part of a file name: nothing in it may lead out of the folder.
    const QString given = name ? *name : arguments.value(0, QStringLiteral("session"));
    // Only ASCII letters, digits, hyphens and underscores survive: "../my work" becomes "mywork".
    QString reduced;
    for (const QChar c : given) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_'))
            reduced.append(c);
    }
    // A name that loses all its characters, such as "..", falls back to "session".
    return reduced.isEmpty() ? QStringLiteral("session") : reduced;
}

ClaudeCodeStatus decodeStatusOrFail(const ClaudeCodeCLI::RunResult &result)
{
    // The exit status is not consulted: any output is decoded, even after a nonzero exit, and only
    // an empty output counts as failure, reported with the error stream's text.
    if (result.out.isEmpty())
        throw ClaudeCodeCLIError(ClaudeCodeCLIError::Kind::failed, QString::fromUtf8(result.err));
    return ClaudeCodeStatus::decode(result.out);
}

} // namespace

QStringList ClaudeCodeCLI::candidates()
{
    // The order is the precedence: an installation in the user's home wins over the system-wide
    // ones.
    return {AppPaths::home() + QStringLiteral("/.local/bin/claude"), QStringLiteral("/usr/local/bin/claude"),
            QStringLiteral("/usr/bin/claude")};
}

std::optional<QString> ClaudeCodeCLI::executable() { return firstExecutable(candidates()); }

std::optional<QString> ClaudeCodeCLI::firstExecutable(const QStringList &paths)
{
    const auto found = std::find_if(paths.begin(), paths.end(), [](const QString &path) {
        // Directories can carry the execute bit too, so being executable is not enough.
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    });
    return found == paths.end() ? std::nullopt : std::optional<QString>(*found);
}

ClaudeCodeCLI::RunResult ClaudeCodeCLI::runRaw(const QStringList &arguments,
                                               const std::optional<QString> &configDirectory,
                                               const std::optional<QString> &currentDirectory,
                                               std::chrono::milliseconds timeLimit,
                                               const std::optional<QByteArray> &standardInput)
{
    const QString tool = requireExecutable();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without a directory the variable is removed, not just left alone; otherwise one inherited
    // from this application's own environment would redirect the run.
    if (configDirectory)
        environment.insert(configVariable, *configDirectory);
    else
        environment.remove(configVariable);

    const auto result = ChildProcess::run(tool, arguments, timeLimit, environment, currentDirectory.value_or(QString()),
                                          standardInput);
    using Outcome = ChildProcess::Result::Outcome;
    // These outcomes are ruled out before the result is returned, so a caller that looks at the
    // status knows the program started and was neither stopped nor timed out.
    if (result.outcome == Outcome::failedToStart)
        throw ClaudeCodeCLIError(ClaudeCodeCLIError::Kind::launchFailed, result.startError);
    if (result.outcome == Outcome::stopped)
        throw ClaudeCodeCLIError(ClaudeCodeCLIError::Kind::stopped,
                                 QCoreApplication::translate("ClaudeCodeCLIError",
                                                             "Claude Code was stopped: Kelvo AI is quitting."));
    if (result.outcome == Outcome::timedOut)
        throw ClaudeCodeCLIError(ClaudeCodeCLIError::Kind::timedOut,
                                 QCoreApplication::translate("ClaudeCodeCLIError",
                                                             "Claude Code didn't finish in time and was stopped."));
    return {result.status, result.out, result.err};
}

QByteArray ClaudeCodeCLI::run(const QStringList &arguments, const QString &configDirectory,
                              std::chrono::milliseconds timeLimit)
{
    // Looked up before the folder is created, so that a missing installation leaves no new folder
    // behind. runRaw looks it up again for the run itself.
    requireExecutable();
    createFolder(configDirectory);
    RunResult result = runRaw(arguments, configDirectory, std::nullopt, timeLimit);
    // Output outweighs the exit status: status 1 with text on standard output is returned as a
    // result, while status 1 with none throws the error stream's text. An empty output with status
    // 0 is returned as it is.
    if (result.status != 0 && result.out.isEmpty())
        throw ClaudeCodeCLIError(ClaudeCodeCLIError::Kind::failed, QString::fromUtf8(result.err));
    return result.out;
}

ClaudeCodeStatus ClaudeCodeCLI::status(const QString &configDirectory)
{
    return ClaudeCodeStatus::decode(run({QStringLiteral("auth"), QStringLiteral("status")}, configDirectory));
}

ClaudeCodeStatus ClaudeCodeCLI::defaultStatus()
{
    // Passing no directory makes runRaw remove the variable, so this asks about the default
    // account.
    return decodeStatusOrFail(runRaw({QStringLiteral("auth"), QStringLiteral("status")}));
}

QString ClaudeCodeCLI::defaultLoginScript(const QString &folder)
{
    const QString tool = requireExecutable();
    createFolder(folder);
    // The unset line keeps the sign-in on the default account even if the terminal's environment
    // has the variable. The closing message follows && and so appears only after a successful
    // login. The file name is fixed, so each call rewrites the same script.
    return writeScript(folder + QStringLiteral("/claude-code-login.command"),
                       {QStringLiteral("#!/bin/sh"),
                        QStringLiteral("# Generated by Kelvo AI: sign Claude Code in, then come back to Kelvo AI."),
                        QStringLiteral("unset CLAUDE_CONFIG_DIR"),
                        shellQuote(tool)
                            + QStringLiteral(" auth login && echo && echo \"Claude Code is connected. "
                                             "You can close this window and go back to Kelvo AI.\"")});
}

QString ClaudeCodeCLI::terminalScript(const QString &configDirectory, const QStringList &arguments,
                                      const QString &workingDirectory, const std::optional<QString> &name)
{
    const QString tool = requireExecutable();
    // The script goes beside the configuration directory, not into it. cleanPath drops a trailing
    // slash first: "/a/b/" becomes "/a/b", whose parent is "/a"; with the slash kept, the answer
    // would be "/a/b" itself.
    const QString folder = QFileInfo(QDir::cleanPath(configDirectory)).absolutePath();
    createFolder(configDirectory);
    // exec replaces the shell with Claude Code, so no shell stays behind it, and nothing put after
    // this line in the script would run. Each argument is quoted on its own, so one with spaces
    // stays one argument.
    QString exec = QStringLiteral("exec ") + shellQuote(tool);
    for (const QString &argument : arguments)
        exec += QLatin1Char(' ') + shellQuote(argument);
    // The name "work" gives claude-code-work.command. Names that reduce to the same text in the
    // same folder share one file, and the later call replaces the earlier script.
    return writeScript(folder + QStringLiteral("/claude-code-") + scriptName(name, arguments) + QStringLiteral(".command"),
                       {QStringLiteral("#!/bin/sh"),
                        QStringLiteral("# Generated by Kelvo AI: Claude Code with an isolated account."),
                        QStringLiteral("export CLAUDE_CONFIG_DIR=") + shellQuote(configDirectory),
                        QStringLiteral("cd ") + shellQuote(workingDirectory), exec});
}

QString ClaudeCodeCLI::shellQuote(const QString &value)
{
    QString quoted = value;
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool ClaudeCodeCLI::isLimitError(const QString &text)
{
    // The two fragments may stand apart, so "You've hit your weekly limit" matches whatever word
    // is between them.
    const QString lower = text.toLower();
    return (lower.contains(QLatin1String("hit your")) && lower.contains(QLatin1String("limit")))
           || lower.contains(QLatin1String("usage limit")) || lower.contains(QLatin1String("out of usage credits"));
}

bool ClaudeCodeCLI::isSignInError(const QString &text)
{
    const QString lower = text.toLower();
    // The markers must be written in lower case, because they are compared with the lowered text.
    // One match anywhere in it is enough.
    static const QLatin1String markers[] = {QLatin1String("failed to authenticate"), QLatin1String("oauth"),
                                            QLatin1String("not logged in"), QLatin1String("please run /login"),
                                            QLatin1String("invalid api key"), QLatin1String("authentication_error")};
    return std::any_of(std::begin(markers), std::end(markers),
                       [&lower](QLatin1String marker) { return lower.contains(marker); });
}

#pragma once

#include "ClaudeCode/ClaudeCodeStatus.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// Where the `claude` tool lives and how it is started for an account. An account is a
// configuration folder passed as CLAUDE_CONFIG_DIR; the default account runs with that
// variable removed. Stateless: the tool is located afresh on every call.
//
// The runs block until the tool ends: call them from a worker (QtConcurrent::run). Their
// errors are ClaudeCodeCLIError, which a QFuture hands on with its type.
class ClaudeCodeCLI
{
public:
    ClaudeCodeCLI() = delete;

    struct RunResult
    {
        int status = 0;
        QByteArray out;
        QByteArray err;
    };

    // Every run has a time limit; a child still running then is killed with everything it
    // started, and the run fails (timedOut). Status and `mcp` calls take the short limit,
    // runs that work on a prompt the long one.
    static constexpr std::chrono::milliseconds shortTimeLimit = std::chrono::seconds(60);
    static constexpr std::chrono::milliseconds longTimeLimit = std::chrono::minutes(30);

    // ~/.local/bin/claude (Claude Code's own installer), /usr/local/bin/claude and
    // /usr/bin/claude (npm's global installs): the first that is an executable file. No
    // search of PATH.
    static QStringList candidates();
    static std::optional<QString> executable();
    // The first of the paths that is an executable file.
    static std::optional<QString> firstExecutable(const QStringList &paths);

    // Runs the tool with the arguments; standard input gets the given bytes (the null
    // device when none are given), both outputs are read in full. Never fails on a
    // non-zero exit. Creates no folder. Throws ClaudeCodeCLIError (notInstalled,
    // launchFailed, timedOut).
    static RunResult runRaw(const QStringList &arguments,
                            const std::optional<QString> &configDirectory = std::nullopt,
                            const std::optional<QString> &currentDirectory = std::nullopt,
                            std::chrono::milliseconds timeLimit = shortTimeLimit,
                            const std::optional<QByteArray> &standardInput = std::nullopt);
    // Creates the configuration folder, runs the tool there and returns its standard
    // output; fails (failed, with standard error) on a non-zero exit with empty output.
    static QByteArray run(const QStringList &arguments, const QString &configDirectory,
                          std::chrono::milliseconds timeLimit = shortTimeLimit);
    // `claude auth status` of an account folder (created when missing).
    static ClaudeCodeStatus status(const QString &configDirectory);
    // `claude auth status` of the default account; empty output fails whatever the exit.
    static ClaudeCodeStatus defaultStatus();

    // Writes claude-code-login.command into the folder (created when missing): a
    // /bin/sh script, mode 0700, that signs the default account in. Returns its path.
    static QString defaultLoginScript(const QString &folder);
    // Writes claude-code-<name>.command beside the configuration folder: a /bin/sh script,
    // mode 0700, that runs the tool with the arguments in the working folder on that
    // configuration. The name part is `name`, else the first argument, else "session",
    // reduced to letters, digits, "-" and "_". Returns its path.
    static QString terminalScript(const QString &configDirectory, const QStringList &arguments,
                                  const QString &workingDirectory,
                                  const std::optional<QString> &name = std::nullopt);

    // A value in single quotes for a shell; a quote inside becomes '\''.
    static QString shellQuote(const QString &value);

    // Whether the tool's error text says a usage limit was reached.
    static bool isLimitError(const QString &text);
    // Whether the tool's error text says the account is not signed in.
    static bool isSignInError(const QString &text);
};

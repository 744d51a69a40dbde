#pragma once

#include "ClaudeCode/ClaudeCodeCLI.h"
#include "Prompts/ClaudeModel.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One non-interactive run of the `claude` tool that answers with JSON following a schema:
// no MCP servers, no settings sources, no saved session, only the tools asked for.
struct ClaudePrintRun
{
    enum class Tools {
        none,
        // Read, Glob and Grep, allowed without asking.
        readOnly,
    };

    // The largest argument Linux passes to a program, its ending zero included. A prompt
    // that does not fit goes on standard input instead.
    static constexpr qsizetype argumentLimit = 131072;

    QString prompt {};
    QJsonObject schema {};
    QString systemPrompt {};
    ClaudeModel model = ClaudeModel::sonnet;
    Tools tools = Tools::none;
    // Folders the tool may read, each passed with --add-dir.
    QStringList readableFolders {};

    struct Invocation
    {
        QStringList arguments {};
        // The prompt, when it is too long to be an argument; otherwise none.
        std::optional<QByteArray> standardInput {};
        bool operator==(const Invocation &) const = default;
    };

    Invocation invocation() const;
};

// Runs the tool once with these arguments and standard input, blocking until it has
// exited and both outputs are read. Throws when it cannot be started.
using ClaudeRunFunction =
    std::function<ClaudeCodeCLI::RunResult(const QStringList &arguments, const std::optional<QByteArray> &standardInput)>;

// The runner for one account's configuration folder (none: the default configuration),
// with the time limit of prompt runs.
ClaudeRunFunction claudeRunner(const std::optional<QString> &configDirectory,
                               const std::optional<QString> &currentDirectory = std::nullopt);

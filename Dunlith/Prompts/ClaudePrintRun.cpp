/*
 * Turns the settings of a run into the command line of the `claude` tool, and makes the function
 * that starts it. The prompt travels either as an argument or as standard input, not both, so a
 * runner has to pass on both parts of the invocation.
 */
#include "Prompts/ClaudePrintRun.h"

#include <QJsonDocument>

ClaudePrintRun::Invocation ClaudePrintRun::invocation() const
{
    const QByteArray promptBytes = prompt.toUtf8();
    // The limit counts UTF-8 bytes, not characters, and the ending zero takes one: 131071 bytes
    // still fit, 131072 go to standard input.
    const bool promptFits = promptBytes.size() + 1 <= argumentLimit;
    const QString toolList = tools == Tools::readOnly ? QStringLiteral("Read,Glob,Grep") : QString();

    Invocation result;
    QStringList &arguments = result.arguments;
    arguments << QStringLiteral("-p");
    if (promptFits)
        arguments << prompt;
    else
        result.standardInput = promptBytes;
    arguments << QStringLiteral("--output-format") << QStringLiteral("json") << QStringLiteral("--json-schema")
              << QString::fromUtf8(QJsonDocument(schema).toJson(QJsonDocument::Compact))
              << QStringLiteral("--system-prompt") << systemPrompt << QStringLiteral("--model") << toRaw(model)
              << QStringLiteral("--tools") << toolList;
    if (tools == Tools::readOnly)
        arguments << QStringLiteral("--allowedTools") << toolList;
    arguments << QStringLiteral("--strict-mcp-config") << QStringLiteral("--setting-sources") << QString()
              << QStringLiteral("--no-session-persistence");
    for (const QString &folder : readableFolders)
        arguments << QStringLiteral("--add-dir") << folder;
    return result;
}

ClaudeRunFunction claudeRunner(const std::optional<QString> &configDirectory,
                               const std::optional<QString> &currentDirectory)
{
    // Both folders are captured by copy, so the runner can be kept and called after claudeRunner()
    // has returned.
    return [configDirectory, currentDirectory](const QStringList &arguments,
                                               const std::optional<QByteArray> &standardInput) {
        return ClaudeCodeCLI::runRaw(arguments, configDirectory, currentDirectory, ClaudeCodeCLI::longTimeLimit,
                                     standardInput);
    };
}

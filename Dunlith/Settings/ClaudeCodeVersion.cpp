/*
 * Runs the tool with --version and, when that gives no answer, lets the presence of the executable
 * decide between "Unknown" and nothing.
 */
#include "Settings/ClaudeCodeVersion.h"

#include "ClaudeCode/ClaudeCodeCLI.h"

#include <QtConcurrent>

QFuture<std::optional<QString>> ClaudeCodeVersion::check()
{
    return QtConcurrent::run(&ClaudeCodeVersion::read);
}

std::optional<QString> ClaudeCodeVersion::read()
{
    try {
        const ClaudeCodeCLI::RunResult result = ClaudeCodeCLI::runRaw({QStringLiteral("--version")});
        if (result.status == 0)
            return QString::fromUtf8(result.out).trimmed();
    } catch (const std::exception &) {
        // Told below by whether the tool is there.
    }
    // Reached after an exception and after a nonzero status alike.
    if (!ClaudeCodeCLI::executable())
        return std::nullopt;
    return tr("Unknown");
}

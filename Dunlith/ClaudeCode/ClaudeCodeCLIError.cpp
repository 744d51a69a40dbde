/*
 * Builds the error value for a run of the tool: a kind for code to branch on and a translated
 * description for people to read.
 */
#include "ClaudeCode/ClaudeCodeCLIError.h"

#include <QCoreApplication>

ClaudeCodeCLIError::ClaudeCodeCLIError(Kind kind, QString description)
    : KelvoError(std::move(description))
    , m_kind(kind)
{
}

ClaudeCodeCLIError ClaudeCodeCLIError::notInstalled()
{
    return {Kind::notInstalled,
            QCoreApplication::translate("ClaudeCodeCLIError",
                                        "Claude Code isn't installed (no claude program in ~/.local/bin, "
                                        "/usr/local/bin or /usr/bin).")};
}

/*
 * Builds the errors of a usage reading, each pairing a kind for code with a translated text for
 * the user.
 */
#include "ClaudeCode/ClaudeUsageError.h"

#include <QCoreApplication>

ClaudeUsageError::ClaudeUsageError(Kind kind, QString description)
    : KelvoError(std::move(description))
    , m_kind(kind)
{
}

ClaudeUsageError ClaudeUsageError::failed(int status)
{
    return {Kind::failed, QCoreApplication::translate("ClaudeUsageError", "Limits unavailable (HTTP %1).").arg(status)};
}

ClaudeUsageError ClaudeUsageError::signedOut()
{
    return {Kind::signedOut, QCoreApplication::translate("ClaudeUsageError", "Not connected")};
}

// Covers two cases in ClaudeUsageService: an expiry time that has already passed, and an HTTP 401
// answer.
ClaudeUsageError ClaudeUsageError::expired()
{
    return {Kind::expired,
            QCoreApplication::translate("ClaudeUsageError", "Use this account once in Claude Code to see its limits.")};
}

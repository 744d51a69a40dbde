/*
 * Pairs a kind that callers can branch on with a readable description, which is passed to the
 * KelvoError base. The two factories supply fixed texts, translated when the error is created and
 * not when it is shown.
 */
#include "ClaudeDesktop/ClaudeAppError.h"

#include <QCoreApplication>

ClaudeAppError::ClaudeAppError(Kind kind, QString description)
    : KelvoError(std::move(description))
    , m_kind(kind)
{
}

ClaudeAppError ClaudeAppError::notInstalled()
{
    return {Kind::notInstalled,
            QCoreApplication::translate("ClaudeAppError", "Claude Desktop isn't installed. Get it from %1.")
                .arg(QLatin1String(downloadAddress))};
}

ClaudeAppError ClaudeAppError::automationDenied()
{
    return {Kind::automationDenied,
            QCoreApplication::translate("ClaudeAppError",
                                        "Allow Kelvo AI to control Claude in system settings › "
                                        "Privacy & Security › Automation.")};
}

/*
 * Builds the failures of the Anthropic engine, each pairing a kind that code can test with a
 * translated sentence for the user. The constructor is private, so the factory functions here are
 * the way to make one and decide which text goes with which kind.
 */
#include "Prompts/AnthropicEngineError.h"

#include <QCoreApplication>

AnthropicEngineError::AnthropicEngineError(Kind kind, int status, const QString &description)
    : KelvoError(description)
    , m_kind(kind)
    , m_status(status)
{
}

AnthropicEngineError AnthropicEngineError::http(int status, const QString &message)
{
    // The order of the tests matters: 401 and 429 are also below 500 and would otherwise get the
    // general text. A 404 with "Not found" reads "Anthropic API error 404: Not found", while 503
    // counts as unavailable. The message is filled in after the status, so a "%1" inside it stays
    // as it is.
    QString description;
    if (status == 401)
        description = QCoreApplication::translate("AnthropicEngineError",
                                                  "The Anthropic API rejected the key. Check it in %1.")
                          .arg(QStringLiteral("console.anthropic.com"));
    else if (status == 429)
        description = QCoreApplication::translate("AnthropicEngineError",
                                                  "Rate limited by the Anthropic API. Wait a moment and try again.");
    else if (status < 500)
        description = QCoreApplication::translate("AnthropicEngineError", "Anthropic API error %1: %2")
                          .arg(status)
                          .arg(message);
    else
        description = QCoreApplication::translate("AnthropicEngineError", "The Anthropic API is unavailable (%1). %2")
                          .arg(status)
                          .arg(message);
    return {Kind::http, status, description};
}

// Status 0 here and in the functions below means that the failure is not tied to an HTTP status.
AnthropicEngineError AnthropicEngineError::unreadable(const QString &reason)
{
    return {Kind::unreadable, 0,
            QCoreApplication::translate("AnthropicEngineError", "The answer could not be read: %1").arg(reason)};
}

AnthropicEngineError AnthropicEngineError::missingKey()
{
    return {Kind::missingKey, 0,
            QCoreApplication::translate("AnthropicEngineError", "Add an Anthropic API key to use this engine.")};
}

AnthropicEngineError AnthropicEngineError::refused()
{
    return {Kind::refused, 0, QCoreApplication::translate("AnthropicEngineError", "Claude declined this request.")};
}

AnthropicEngineError AnthropicEngineError::truncated()
{
    return {Kind::truncated, 0,
            QCoreApplication::translate("AnthropicEngineError",
                                        "The answer was cut off before it was complete. Try again.")};
}

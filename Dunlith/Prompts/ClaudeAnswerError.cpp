/*
 * Builds the message once, at construction, from the kind and the text, and keeps the bare text
 * beside it for callers that do not want the prefix.
 */
#include "Prompts/ClaudeAnswerError.h"

#include <QCoreApplication>

namespace {

QString describe(ClaudeAnswerError::Kind kind, const QString &text)
{
    if (kind == ClaudeAnswerError::Kind::failed)
        return text;
    return QCoreApplication::translate("ClaudeAnswerError", "Claude Code's answer could not be read: %1").arg(text);
}

} // namespace

ClaudeAnswerError::ClaudeAnswerError(Kind kind, const QString &text)
    : KelvoError(describe(kind, text))
    , m_kind(kind)
    , m_text(text)
{
}

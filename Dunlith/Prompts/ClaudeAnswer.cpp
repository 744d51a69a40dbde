/*
 * Sorts a finished run into one of three ends: the object that follows the schema, a failure in
 * the tool's words, or an unreadable answer. The checks go from the outside in, first the JSON,
 * then the error flag, then the structured part, so a reported error wins over a structured output
 * that came with it.
 */
#include "Prompts/ClaudeAnswer.h"

#include "Prompts/ClaudeAnswerError.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace {

[[noreturn]] void failWithOutput(const ClaudeCodeCLI::RunResult &run)
{
    const QByteArray &words = run.err.isEmpty() ? run.out : run.err;
    const QString text = QString::fromUtf8(words).trimmed();
    if (!text.isEmpty())
        throw ClaudeAnswerError(ClaudeAnswerError::Kind::failed, text);
    throw ClaudeAnswerError(ClaudeAnswerError::Kind::failed,
                            QCoreApplication::translate("ClaudeAnswer", "Claude Code stopped with status %1.").arg(run.status));
}

} // namespace

QJsonObject ClaudeAnswer::structuredOutput(const ClaudeCodeCLI::RunResult &run)
{
    const QJsonDocument document = QJsonDocument::fromJson(run.out);
    if (!document.isObject())
        failWithOutput(run);
    const QJsonObject answer = document.object();

    // Only a JSON true matches: a missing key gives an undefined value, which compares unequal, as
    // would the string "true".
    if (answer.value(QLatin1String("is_error")) == QJsonValue(true)) {
        const QJsonValue result = answer.value(QLatin1String("result"));
        throw ClaudeAnswerError(ClaudeAnswerError::Kind::failed,
                                result.isString() ? result.toString() : QCoreApplication::translate("ClaudeAnswer", "Claude Code reported an error."));
    }
    // Tested apart from the type, so a missing key and one that holds null get different reasons.
    if (!answer.contains(QLatin1String("structured_output")))
        throw ClaudeAnswerError(ClaudeAnswerError::Kind::unreadable, QCoreApplication::translate("ClaudeAnswer", "no structured output"));
    const QJsonValue output = answer.value(QLatin1String("structured_output"));
    if (!output.isObject())
        throw ClaudeAnswerError(ClaudeAnswerError::Kind::unreadable, QCoreApplication::translate("ClaudeAnswer", "the structured output is not a JSON object"));
    return output.toObject();
}

/*
 * Splits with one regular expression, built on first use and kept for later calls.
 */
#include "Prompts/PromptTextLines.h"

#include <QRegularExpression>

QStringList PromptTextLines::nonEmptyLines(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\n\r\v\f\u0085\u2028\u2029]"));
    return text.split(lineBreak, Qt::SkipEmptyParts);
}

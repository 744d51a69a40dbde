#pragma once

#include <QByteArray>
#include <QStringList>
#include <QStringView>

#include <optional>

// JSON text of single values, as UTF-8, for script calls and the graph's payload. Besides
// the escapes JSON requires, the line and paragraph separators U+2028 and U+2029 are escaped
// too, so a literal stays on one line of script whatever the engine.
namespace JsonLiteral {

void appendString(QByteArray &out, QStringView text);
QByteArray string(QStringView text);
// null when absent.
QByteArray optionalString(const std::optional<QString> &text);
QByteArray stringArray(const QStringList &texts);
// The shortest form that reads back as the same number: 14, 1.5.
QByteArray number(double value);

} // namespace JsonLiteral

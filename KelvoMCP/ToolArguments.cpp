/*
 * Reads typed values from a tool call's JSON arguments. A value of the wrong type is treated like
 * an absent one; only requireString turns that into an error, and the other methods leave the
 * choice of a default to the caller.
 */
#include "ToolArguments.h"

#include "KelvoCore/KelvoStoreError.h"

#include <QJsonArray>

#include <cmath>

std::optional<QString> ToolArguments::string(const QString &key) const
{
    std::optional<QString> value = anyString(key);
    // Trimming serves only the test: " a " is returned with its spaces.
    if (value && value->trimmed().isEmpty())
        return std::nullopt;
    return value;
}

QString ToolArguments::requireString(const QString &key) const
{
    if (std::optional<QString> value = string(key))
        return *value;
    throw KelvoStoreError::invalid(QStringLiteral("Missing argument “") + key + QStringLiteral("”."));
}

std::optional<QString> ToolArguments::anyString(const QString &key) const
{
    const QJsonValue value = m_arguments.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

QStringList ToolArguments::stringList(const QString &key) const
{
    const QJsonValue value = m_arguments.value(key);
    if (!value.isArray())
        return {};
    QStringList list;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isString())
            return {};
        list.append(item.toString());
    }
    return list;
}

std::optional<int> ToolArguments::wholeNumber(const QString &key, int minimum, int maximum) const
{
    const QJsonValue value = m_arguments.value(key);
    if (!value.isDouble())
        return std::nullopt;
    // Clamped as a double: converting 1e300 or -1e300 to an integer first is undefined.
    const double number = value.toDouble();
    // A fraction such as 4000.5 counts as not given rather than being rounded. Whole numbers
    // outside the range move to the nearest bound.
    if (!std::isfinite(number) || number != std::floor(number))
        return std::nullopt;
    return int(std::clamp(number, double(minimum), double(maximum)));
}

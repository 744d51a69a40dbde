/*
 * Turns loosely typed JSON into values of known type. File reading is left to ClaudeJsonFile; the
 * typed readers answer empty or none instead of a partly valid result.
 */
#include "Extensions/ConfigJson.h"

#include "Extensions/CodePointOrder.h"

#include <cmath>

QJsonObject ConfigJson::readObject(const QString &path, qint64 largest)
{
    return ClaudeJsonFile::readObject(path, largest);
}

QJsonObject ConfigJson::objectOf(const QJsonValue &value, QJsonValue::Type memberType)
{
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // One odd member discards the whole object: {"a": "x", "b": 1} read as strings gives {},
        // not {"a": "x"}.
        if (it.value().type() != memberType)
            return {};
    }
    return object;
}

QJsonArray ConfigJson::arrayOf(const QJsonValue &value, QJsonValue::Type elementType)
{
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array) {
        if (element.type() != elementType)
            return {};
    }
    return array;
}

std::optional<QString> ConfigJson::text(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<qint64> ConfigJson::integer(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    constexpr double exactLimit = 9007199254740992.0;  // 2^53: beyond it doubles skip integers
    // 3.0 passes as 3 and 3.5 gives none. The range test also stops infinity, which equals its own
    // truncation, before the cast to qint64.
    if (std::trunc(number) != number || std::fabs(number) > exactLimit)
        return std::nullopt;
    return qint64(number);
}

QStringList ConfigJson::sortedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    sortByCodePoints(keys, [](const QString &key) { return key; });
    return keys;
}

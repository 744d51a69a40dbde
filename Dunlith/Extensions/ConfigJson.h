#pragma once

#include "ClaudeConfig/ClaudeJsonFile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <optional>

// How the catalogue reads Claude's JSON files: a value of the wrong type counts as absent,
// and a collection counts only when every member has the expected type.
class ConfigJson
{
public:
    ConfigJson() = delete;

    // The file's top-level object; empty when the file is missing, unreadable, larger than
    // `largest` (ClaudeJsonFile's limits) or not one.
    static QJsonObject readObject(const QString &path, qint64 largest = ClaudeJsonFile::configLimit);

    // `value` as an object whose members all have `memberType`; empty otherwise.
    static QJsonObject objectOf(const QJsonValue &value, QJsonValue::Type memberType);
    // `value` as an array whose elements all have `elementType`; empty otherwise.
    static QJsonArray arrayOf(const QJsonValue &value, QJsonValue::Type elementType);
    // The member as a text; none when absent or of another type.
    static std::optional<QString> text(const QJsonObject &object, const QString &key);
    // A whole number of seconds and the like; none for a fraction or another type.
    static std::optional<qint64> integer(const QJsonValue &value);
    // The object's keys in code point order.
    static QStringList sortedKeys(const QJsonObject &object);
};

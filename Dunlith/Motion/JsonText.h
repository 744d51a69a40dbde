#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

// The JSON object a text holds; none when the text is not one JSON object.
inline std::optional<QJsonObject> jsonObjectOf(const QByteArray &text)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

template <typename Record>
std::optional<Record> recordOf(const QByteArray &text)
{
    const auto object = jsonObjectOf(text);
    return object ? Record::fromJson(*object) : std::nullopt;
}

// The compact JSON text of a record.
template <typename Record>
QByteArray compactJson(const Record &record)
{
    return QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact);
}

#pragma once

#include "Base/EnumText.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The JSON form shared by the memory records: keys as the field names, absent optionals
// left out, enumerations as their stored texts, dates as ISO 8601 text in UTC with
// milliseconds.
class JsonWriter
{
public:
    JsonWriter &set(const char *key, const QString &value);
    JsonWriter &set(const char *key, const std::optional<QString> &value);
    JsonWriter &set(const char *key, const QDateTime &value);
    JsonWriter &set(const char *key, const std::optional<QDateTime> &value);
    JsonWriter &set(const char *key, const QStringList &value);
    JsonWriter &set(const char *key, bool value);
    JsonWriter &set(const char *key, qint64 value);
    template <typename E>
    JsonWriter &setRaw(const char *key, E value) { return set(key, toRaw(value)); }
    template <typename E>
    JsonWriter &setRaw(const char *key, const std::optional<E> &value)
    {
        return value ? set(key, toRaw(*value)) : *this;
    }

    QJsonObject object() const { return m_object; }

private:
    QJsonObject m_object;
};

// Reads the fields of one record; a missing required key, a value of the wrong type or
// an unknown enumeration text makes the whole record fail (ok() false). A missing or
// null optional key is absent.
class JsonReader
{
public:
    explicit JsonReader(const QJsonObject &object) : m_object(object) {}

    QString text(const char *key);
    std::optional<QString> optionalText(const char *key);
    QDateTime date(const char *key);
    std::optional<QDateTime> optionalDate(const char *key);
    QStringList textList(const char *key);
    bool boolean(const char *key);
    qint64 integer(const char *key);
    template <typename E>
    E enumeration(const char *key)
    {
        const auto value = fromJsonValue<E>(m_object.value(QLatin1StringView(key)));
        m_ok = m_ok && value.has_value();
        return value.value_or(E {});
    }
    template <typename E>
    std::optional<E> optionalEnumeration(const char *key)
    {
        const QJsonValue raw = m_object.value(QLatin1StringView(key));
        if (raw.isUndefined() || raw.isNull())
            return std::nullopt;
        const auto value = fromJsonValue<E>(raw);
        m_ok = m_ok && value.has_value();
        return value;
    }

    bool ok() const { return m_ok; }

    template <typename Record>
    std::optional<Record> result(Record &&record) const
    {
        return m_ok ? std::optional<Record>(std::move(record)) : std::nullopt;
    }

private:
    QJsonValue required(const char *key);
    std::optional<QJsonValue> optional(const char *key);

    QJsonObject m_object;
    bool m_ok = true;
};

#pragma once

#include "Base/EnumText.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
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
    JsonWriter &set(const char *key, const std::optional<QStringList> &value);
    // An object whose members are texts.
    JsonWriter &set(const char *key, const QMap<QString, QString> &value);
    JsonWriter &setJson(const char *key, const QJsonValue &value);
    // A real number (named apart so that integers never take this overload by accident).
    JsonWriter &setReal(const char *key, double value);
    // Nested records: each written with its own toJson().
    template <typename Record>
    JsonWriter &setRecord(const char *key, const Record &record)
    {
        return setJson(key, QJsonValue(record.toJson()));
    }
    template <typename Record>
    JsonWriter &setRecord(const char *key, const std::optional<Record> &record)
    {
        return record ? setRecord(key, *record) : *this;
    }
    template <typename Record>
    JsonWriter &setRecords(const char *key, const QList<Record> &records)
    {
        QJsonArray array;
        for (const Record &record : records)
            array.append(record.toJson());
        return setJson(key, QJsonValue(array));
    }
    template <typename Record>
    JsonWriter &setRecords(const char *key, const std::optional<QList<Record>> &records)
    {
        return records ? setRecords(key, *records) : *this;
    }
    template <typename E>
    JsonWriter &setRawList(const char *key, const QList<E> &values)
    {
        QStringList texts;
        for (E value : values)
            texts.append(toRaw(value));
        return set(key, texts);
    }
    template <typename E>
    JsonWriter &setRawList(const char *key, const std::optional<QList<E>> &values)
    {
        return values ? setRawList(key, *values) : *this;
    }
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
    // Any JSON number, whole or not.
    double real(const char *key);
    std::optional<QStringList> optionalTextList(const char *key);
    // An object whose members are all texts.
    QMap<QString, QString> textMap(const char *key);

    // Nested records, each read with Record::fromJson; a failing element fails the whole.
    template <typename Record>
    Record record(const char *key)
    {
        return decodeRecord<Record>(required(key));
    }
    template <typename Record>
    std::optional<Record> optionalRecord(const char *key)
    {
        const auto value = optional(key);
        return value ? std::optional<Record>(decodeRecord<Record>(*value)) : std::nullopt;
    }
    template <typename Record>
    QList<Record> recordList(const char *key)
    {
        return decodeList<Record>(required(key));
    }
    template <typename Record>
    std::optional<QList<Record>> optionalRecordList(const char *key)
    {
        const auto value = optional(key);
        return value ? std::optional<QList<Record>>(decodeList<Record>(*value)) : std::nullopt;
    }
    template <typename E>
    std::optional<QList<E>> optionalEnumerationList(const char *key)
    {
        const auto texts = optionalTextList(key);
        if (!texts)
            return std::nullopt;
        QList<E> values;
        for (const QString &text : *texts) {
            const auto value = fromRaw<E>(text);
            check(value.has_value());
            values.append(value.value_or(E {}));
        }
        return values;
    }
    template <typename E>
    E enumeration(const char *key)
    {
        m_reading = key;
        const auto value = fromJsonValue<E>(m_object.value(QLatin1StringView(key)));
        check(value.has_value());
        return value.value_or(E {});
    }
    template <typename E>
    std::optional<E> optionalEnumeration(const char *key)
    {
        m_reading = key;
        const QJsonValue raw = m_object.value(QLatin1StringView(key));
        if (raw.isUndefined() || raw.isNull())
            return std::nullopt;
        const auto value = fromJsonValue<E>(raw);
        check(value.has_value());
        return value;
    }

    bool ok() const { return m_ok; }
    // The first key that failed, for error messages; empty while every read succeeded.
    QString failedKey() const { return m_failedKey; }

    template <typename Record>
    std::optional<Record> result(Record &&record) const
    {
        return m_ok ? std::optional<Record>(std::move(record)) : std::nullopt;
    }

private:
    QJsonValue required(const char *key);
    std::optional<QJsonValue> optional(const char *key);
    QStringList decodeTextList(const QJsonValue &value);
    // Marks the record failed unless `condition` holds, naming the key being read.
    void check(bool condition);

    template <typename Record>
    Record decodeRecord(const QJsonValue &value)
    {
        const auto record = value.isObject() ? Record::fromJson(value.toObject()) : std::nullopt;
        check(record.has_value());
        return record.value_or(Record {});
    }
    template <typename Record>
    QList<Record> decodeList(const QJsonValue &value)
    {
        QList<Record> records;
        check(value.isArray());
        const QJsonArray array = value.toArray();
        for (const QJsonValue &item : array)
            records.append(decodeRecord<Record>(item));
        return records;
    }

    QJsonObject m_object;
    bool m_ok = true;
    const char *m_reading = "";
    QString m_failedKey;
};

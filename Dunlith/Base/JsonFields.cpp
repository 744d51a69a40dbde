/*
 * Puts record fields into a JSON object and takes them out again. Writer calls return the writer
 * itself, so they chain. Reader calls fetch a value through required or optional, which note the
 * key in m_reading, and then pass a type test to check. A failed test does not stop the reading:
 * the call returns a default or an absent value and m_ok stays false from then on. Callers can
 * therefore read every field in a row, but must consult ok() or result() before using the record.
 */
#include "Base/JsonFields.h"

#include <QJsonArray>

#include <cmath>

namespace {

QString dateText(const QDateTime &value)
{
    // The conversion to UTC comes before the formatting, so the text ends in "Z" whatever zone the
    // value had.
    return value.toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QDateTime> parseDate(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    // Qt reads a text without a zone as local time; toUTC then converts it, so the result is in
    // UTC either way.
    const QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return date.isValid() ? std::optional(date.toUTC()) : std::nullopt;
}

} // namespace

JsonWriter &JsonWriter::set(const char *key, const QString &value)
{
    m_object.insert(QLatin1StringView(key), value);
    return *this;
}

JsonWriter &JsonWriter::set(const char *key, const std::optional<QString> &value)
{
    // An empty optional changes nothing, so a value set earlier under the same key stays.
    return value ? set(key, *value) : *this;
}

JsonWriter &JsonWriter::set(const char *key, const QDateTime &value)
{
    return set(key, dateText(value));
}

JsonWriter &JsonWriter::set(const char *key, const std::optional<QDateTime> &value)
{
    return value ? set(key, *value) : *this;
}

JsonWriter &JsonWriter::set(const char *key, const QStringList &value)
{
    m_object.insert(QLatin1StringView(key), QJsonArray::fromStringList(value));
    return *this;
}

JsonWriter &JsonWriter::set(const char *key, bool value)
{
    m_object.insert(QLatin1StringView(key), value);
    return *this;
}

JsonWriter &JsonWriter::set(const char *key, qint64 value)
{
    m_object.insert(QLatin1StringView(key), value);
    return *this;
}

JsonWriter &JsonWriter::set(const char *key, const std::optional<QStringList> &value)
{
    return value ? set(key, *value) : *this;
}

JsonWriter &JsonWriter::set(const char *key, const QMap<QString, QString> &value)
{
    QJsonObject object;
    for (auto it = value.cbegin(); it != value.cend(); ++it)
        object.insert(it.key(), it.value());
    // An empty map is written as an empty object rather than left out, because textMap requires
    // the key.
    return setJson(key, QJsonValue(object));
}

JsonWriter &JsonWriter::setJson(const char *key, const QJsonValue &value)
{
    m_object.insert(QLatin1StringView(key), value);
    return *this;
}

JsonWriter &JsonWriter::setReal(const char *key, double value)
{
    return setJson(key, QJsonValue(value));
}

void JsonReader::check(bool condition)
{
    // Later failures return here, so m_failedKey keeps the first one: if "a" and then "b" fail, it
    // names "a".
    if (condition || !m_ok)
        return;
    m_ok = false;
    m_failedKey = QString::fromLatin1(m_reading);
}

QJsonValue JsonReader::required(const char *key)
{
    // Set before any check, since check takes the failed key's name from here.
    m_reading = key;
    const QJsonValue value = m_object.value(QLatin1StringView(key));
    // Only a missing key fails here. A JSON null passes and is refused by the caller's own type
    // test.
    if (value.isUndefined())
        check(false);
    return value;
}

std::optional<QJsonValue> JsonReader::optional(const char *key)
{
    m_reading = key;
    const QJsonValue value = m_object.value(QLatin1StringView(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

QString JsonReader::text(const char *key)
{
    const QJsonValue value = required(key);
    check(value.isString());
    return value.toString();
}

std::optional<QString> JsonReader::optionalText(const char *key)
{
    const auto value = optional(key);
    if (!value)
        return std::nullopt;
    // A value of the wrong type fails the record, yet comes back as an empty text and not as an
    // absent one.
    check(value->isString());
    return value->toString();
}

QDateTime JsonReader::date(const char *key)
{
    const auto value = parseDate(required(key));
    check(value.has_value());
    return value.value_or(QDateTime());
}

std::optional<QDateTime> JsonReader::optionalDate(const char *key)
{
    const auto raw = optional(key);
    if (!raw)
        return std::nullopt;
    const auto value = parseDate(*raw);
    check(value.has_value());
    // A malformed date returns nothing, just like a missing key; only ok() tells the two apart.
    return value;
}

QStringList JsonReader::textList(const char *key)
{
    return decodeTextList(required(key));
}

std::optional<QStringList> JsonReader::optionalTextList(const char *key)
{
    const auto value = optional(key);
    return value ? std::optional(decodeTextList(*value)) : std::nullopt;
}

QMap<QString, QString> JsonReader::textMap(const char *key)
{
    const QJsonValue value = required(key);
    check(value.isObject());
    QMap<QString, QString> map;
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // A member that is no string fails the record but is still inserted, with an empty text.
        check(it.value().isString());
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

double JsonReader::real(const char *key)
{
    const QJsonValue value = required(key);
    check(value.isDouble());
    return value.toDouble();
}

QStringList JsonReader::decodeTextList(const QJsonValue &value)
{
    QStringList list;
    if (!value.isArray()) {
        check(false);
        return list;
    }
    const QJsonArray array = value.toArray();
    for (const QJsonValue &item : array) {
        check(item.isString());
        list.append(item.toString());
    }
    return list;
}

bool JsonReader::boolean(const char *key)
{
    const QJsonValue value = required(key);
    check(value.isBool());
    return value.toBool();
}

qint64 JsonReader::integer(const char *key)
{
    const QJsonValue value = required(key);
    const double number = value.toDouble();
    // Accepts 3.0 and refuses 3.5. The strict bound keeps the cast below defined, because 2^63
    // itself does not fit a qint64.
    const bool whole = value.isDouble() && std::trunc(number) == number && std::abs(number) < 0x1p63;
    check(whole);
    return whole ? qint64(number) : 0;
}

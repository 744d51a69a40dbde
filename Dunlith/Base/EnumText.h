#pragma once

#include <QByteArrayView>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

// Stored texts of enumerations. Each enumeration specialises EnumTexts with its cases in
// their listing order, paired with the text stored in files, preferences or the database;
// the functions below serve all of them.
template <typename E>
struct EnumTexts;

template <typename E>
constexpr auto allCases()
{
    constexpr auto &table = EnumTexts<E>::table;
    std::array<E, table.size()> cases {};
    for (std::size_t i = 0; i < table.size(); ++i)
        cases[i] = table[i].first;
    return cases;
}

template <typename E>
QList<E> allCasesList()
{
    QList<E> cases;
    for (const auto &[candidate, text] : EnumTexts<E>::table)
        cases.append(candidate);
    return cases;
}

template <typename E>
QString toRaw(E value)
{
    for (const auto &[candidate, text] : EnumTexts<E>::table) {
        if (candidate == value)
            return QString::fromLatin1(text);
    }
    return {};
}

// Exact, case-sensitive match of a stored text; anything else gives no value.
template <typename E>
std::optional<E> fromRaw(QStringView text)
{
    for (const auto &[candidate, raw] : EnumTexts<E>::table) {
        if (text == QLatin1StringView(raw))
            return candidate;
    }
    return std::nullopt;
}

// As fromRaw, for a stored text given as its UTF-8 bytes. Memory rows are read this way by
// the thousand, so the texts' lengths are taken once.
template <typename E>
std::optional<E> fromRawUtf8(QByteArrayView text)
{
    static const auto raws = [] {
        std::array<QByteArrayView, EnumTexts<E>::table.size()> views;
        for (std::size_t i = 0; i < views.size(); ++i)
            views[i] = QByteArrayView(EnumTexts<E>::table[i].second);
        return views;
    }();
    const auto same = [text](QByteArrayView raw) {
        if (raw.size() != text.size())
            return false;
        for (qsizetype at = 0; at < raw.size(); ++at) {
            if (raw[at] != text[at])
                return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < raws.size(); ++i) {
        if (same(raws[i]))
            return EnumTexts<E>::table[i].first;
    }
    return std::nullopt;
}

template <typename E>
std::optional<E> fromJsonValue(const QJsonValue &value)
{
    return value.isString() ? fromRaw<E>(value.toString()) : std::nullopt;
}

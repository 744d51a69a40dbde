#pragma once

#include "DesignSystem/Tokens/AttributedText.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

// The shared display formatters. The date and count forms come from ICU's CLDR data in the
// interface locale (InterfaceLanguage::locale(), read at every call); markdown and duration
// use no locale. Nothing is cached: each call builds its formatter, so any thread may call.
class KelvoFormat
{
public:
    KelvoFormat() = delete;

    // Inline Markdown with whitespace kept; the whole text as one plain run when it cannot
    // be parsed. Never fails.
    static AttributedText markdown(const QString &text);

    // "2 hours ago", "yesterday", "in 3 days": against now, in the interface locale.
    static QString relative(const QDateTime &date);
    static QString relative(const QDateTime &date, const QDateTime &now, const QLocale &locale);

    // Short weekday, day, short month, hour and minute in the locale's order and clock, in
    // the system's current time zone: "Wed 16 Dec, 14:05".
    static QString dayTime(const QDateTime &date);
    static QString dayTime(const QDateTime &date, const QLocale &locale);

    // 1234 → "1.23K": short compact notation, 1 to 3 significant digits. English
    // interfaces use the United States forms, French ones the French forms.
    static QString compact(qint64 value);
    static QString compact(qint64 value, const QLocale &interfaceLocale);

    // "< 1 min", "59 min", "1 h 00", "25 h 01": whole minutes, never rounded up.
    static QString duration(double seconds);
};

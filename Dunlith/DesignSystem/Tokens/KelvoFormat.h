#pragma once

#include "DesignSystem/Tokens/AttributedText.h"

#include <QColor>
#include <QFontMetrics>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>

#include <atomic>

// The date forms of the interface, as CLDR skeletons the locale orders and completes.
enum class DateForm {
    time,            // "jm": 14:05, 2:05 PM
    weekdayTime,     // "EEEjm": Wed 14:05
    dateTime,        // "dMMMyjm": 16 Dec 2026, 14:05
    date,            // "dMMMy": 16 Dec 2026
    weekdayDayMonth, // "EEEEdMMMM": Wednesday 16 December
    dayTime,         // "EEEdMMMjmm": Wed 16 Dec, 14:05
};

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
    // Stops early, giving the text as one plain run, once `stop` is set: for a long text
    // parsed away from the window's thread that is no longer wanted.
    static AttributedText markdown(const QString &text, const std::atomic_bool *stop);
    // A line of text elided on the right to `width`: only its beginning is measured, so a
    // text of any length (a title an AI client chose) costs no more than a short one.
    static QString elidedLine(const QFontMetrics &metrics, const QString &text, int width);
    // How a text view draws a run of it: bold, italic, the mono font for code, struck through,
    // a link underlined in the accent of the appearance now. Main thread only.
    static QTextCharFormat textFormat(const TextRun &run);
    // The same for any thread: the accent and the mono font as they are when runFormats() is
    // called on the main thread.
    struct RunFormats
    {
        QColor link;
        QStringList codeFamilies;
        QTextCharFormat of(const TextRun &run) const;
    };
    static RunFormats runFormats();

    // "2 hours ago", "yesterday", "in 3 days": against now, in the interface locale.
    static QString relative(const QDateTime &date);
    static QString relative(const QDateTime &date, const QDateTime &now, const QLocale &locale);

    // A date in one of the interface's forms, in the locale's order and clock and the
    // system's current time zone.
    static QString date(const QDateTime &date, DateForm form);
    static QString date(const QDateTime &date, DateForm form, const QLocale &locale);

    // Short weekday, day, short month, hour and minute: "Wed 16 Dec, 14:05".
    static QString dayTime(const QDateTime &date) { return KelvoFormat::date(date, DateForm::dayTime); }
    static QString dayTime(const QDateTime &date, const QLocale &locale)
    {
        return KelvoFormat::date(date, DateForm::dayTime, locale);
    }

    // 1234 → "1.23K": short compact notation, 1 to 3 significant digits. English
    // interfaces use the United States forms, French ones the French forms.
    static QString compact(qint64 value);
    static QString compact(qint64 value, const QLocale &interfaceLocale);

    // A whole number with the interface locale's digit grouping: 10,040 in English, 10 040 in
    // French.
    static QString integer(qint64 value);
    // A fraction as a whole percentage, as the interface locale writes one: 0.456 is 46% in
    // English, 46 % in French (a narrow no-break space before the sign).
    static QString percent(double fraction);
    static QString percent(double fraction, const QLocale &locale);
    // Whether the interface language writes the count in the singular: English 1 alone,
    // French 0 and 1.
    static bool takesSingular(qint64 count);
    // A text that counts: `one` when the count takes the singular, else `other`. %1 in either
    // becomes integer(count).
    static QString counted(qint64 count, const QString &one, const QString &other);

    // A size as file managers show it: decimal units (1 KB is 1,000 bytes), kilobytes
    // whole, megabytes to one decimal, larger units to two, without trailing zeros; nothing
    // at all is "Zero KB". Units and separators follow the locale (French: Ko, Mo, octets).
    static QString byteCount(qint64 bytes);
    static QString byteCount(qint64 bytes, const QLocale &locale);

    // "< 1 min", "59 min", "1 h 00", "25 h 01": whole minutes, never rounded up.
    static QString duration(double seconds);
};

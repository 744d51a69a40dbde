/*
 * Turns dates, counts, sizes, durations and inline Markdown into what the interface shows.
 * Overloads without a locale pass InterfaceLanguage::locale() to those that take one. Dates go
 * through ICU formatters kept per thread and locale, which followZone() brings to the system's
 * time zone before each use; the ICU number formatters are built anew at each call. When ICU
 * fails, the date forms give an empty string and the number forms fall back to plain digits.
 */
#include "DesignSystem/Tokens/KelvoFormat.h"

#include "Base/TextExcerpt.h"
#include "DesignSystem/Tokens/InlineMarkdown.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/nounit.h>
#include <unicode/numberformatter.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace {

icu::Locale icuLocale(const QLocale &locale)
{
    // QLocale names such as "fr_FR" are also valid ICU locale identifiers.
    return icu::Locale(locale.name().toUtf8().constData());
}

QString toQString(const icu::UnicodeString &text)
{
    // Both sides hold UTF-16, so the length carries over unchanged. It must be passed, as ICU's
    // buffer need not end in a null. The QString makes its own copy.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// The system's time zone as it is now, so that a change of TZ or of the system setting is
// followed (ICU's own default is fixed at its first use).
icu::TimeZone *currentTimeZone()
{
    // The caller owns the zone returned from either branch; here it goes to adoptTimeZone(), which
    // takes it over.
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (id.isEmpty())
        return icu::TimeZone::detectHostTimeZone();
    return icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.constData()));
}

UDate toUDate(const QDateTime &date)
{
    // Both count milliseconds from the same UTC epoch, so no time zone enters here; the
    // formatter's zone decides the hour shown.
    return UDate(date.toMSecsSinceEpoch());
}

// Making an ICU formatter reads the locale's data, which takes milliseconds: a list of dates
// made one formatter per row. Each thread keeps its own (ICU formatters are not shared between
// threads), per locale and kind, for the whole run; the time zone follows the system's.
template <typename Formatter>
struct KeptFormatter
{
    std::unique_ptr<Formatter> formatter {};
    // The zone id last applied. It starts empty, so a new formatter is given a zone on its first
    // use.
    QByteArray zone {};
};

// Gives `formatter` the system's time zone when it changed since the formatter last got one.
template <typename Formatter, typename SetZone>
void followZone(KeptFormatter<Formatter> &kept, SetZone setZone)
{
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    // An empty id says nothing about whether the zone changed, so in that case the zone is set
    // again at every call.
    if (kept.zone == zone && !zone.isEmpty())
        return;
    kept.zone = zone;
    setZone(currentTimeZone());
}

} // namespace

AttributedText KelvoFormat::markdown(const QString &text)
{
    return markdown(text, nullptr);
}

AttributedText KelvoFormat::markdown(const QString &text, const std::atomic_bool *stop)
{
    // A parse that was stopped and a text that cannot be parsed end alike: the caller gets the
    // text unstyled and cannot tell which happened.
    return InlineMarkdown::parse(text, stop).value_or(AttributedText::plain(text));
}

QString KelvoFormat::elidedLine(const QFontMetrics &metrics, const QString &text, int width)
{
    // Two lines' worth is more than one line of the widest window shows.
    return metrics.elidedText(textExcerpt(text, twoLinesLength), Qt::ElideRight, width);
}

QTextCharFormat KelvoFormat::textFormat(const TextRun &run)
{
    // Reads the accent and the font families again for each run; for many runs, take runFormats()
    // once and call of() on it.
    return runFormats().of(run);
}

KelvoFormat::RunFormats KelvoFormat::runFormats()
{
    // The order must match the members of RunFormats: link colour, then code families.
    return {KelvoColor::accent().color(), KelvoFont::mono().families()};
}

QTextCharFormat KelvoFormat::RunFormats::of(const TextRun &run) const
{
    // Each test stands alone, so styles add up: a strong link in italics gets all three.
    // Properties not set here are left to the format this one is merged into.
    QTextCharFormat format;
    if (run.strong)
        format.setFontWeight(QFont::Bold);
    if (run.emphasis)
        format.setFontItalic(true);
    if (run.code)
        format.setFontFamilies(codeFamilies);
    if (run.strikethrough)
        format.setFontStrikeOut(true);
    if (!run.link.isEmpty()) {
        format.setFontUnderline(true);
        // This is the stored accent colour, not the run's own link.
        format.setForeground(link);
    }
    return format;
}

QString KelvoFormat::relative(const QDateTime &date)
{
    return relative(date, QDateTime::currentDateTime(), InterfaceLanguage::locale());
}

QString KelvoFormat::relative(const QDateTime &date, const QDateTime &now, const QLocale &locale)
{
    struct Relative
    {
        KeptFormatter<icu::Calendar> calendar {};
        std::unique_ptr<icu::RelativeDateTimeFormatter> formatter {};
    };
    // Being per thread, the map needs no lock, and a formatter is never used by two threads at
    // once.
    thread_local std::map<QString, Relative> kept;
    UErrorCode status = U_ZERO_ERROR;
    Relative &relative = kept[locale.name()];
    if (!relative.formatter) {
        const icu::Locale loc = icuLocale(locale);
        std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(loc, status));
        auto formatter = std::make_unique<icu::RelativeDateTimeFormatter>(loc, nullptr, UDAT_STYLE_LONG,
                                                                          UDISPCTX_CAPITALIZATION_NONE, status);
        // Nothing is stored before both objects are made, so a failure leaves the entry empty and
        // the next call tries again.
        if (U_FAILURE(status))
            return {};
        relative.calendar.formatter = std::move(calendar);
        relative.formatter = std::move(formatter);
    }
    icu::Calendar *calendar = relative.calendar.formatter.get();
    const icu::RelativeDateTimeFormatter &formatter = *relative.formatter;
    followZone(relative.calendar, [&](icu::TimeZone *zone) { calendar->adoptTimeZone(zone); });
    // Must be set at every call: fieldDifference() moves the calendar, so it still holds a moment
    // from the previous call.
    calendar->setTime(toUDate(now), status);

    // The largest calendar unit in which the two moments differ, counted from now.
    struct Unit { UCalendarDateFields field; URelativeDateTimeUnit unit; };
    // Must run from the largest unit to the smallest, as the search stops at the first that
    // differs.
    static constexpr Unit units[] = {
        {UCAL_YEAR, UDAT_REL_UNIT_YEAR},       {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
        {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK}, {UCAL_DATE, UDAT_REL_UNIT_DAY},
        {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR}, {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
        {UCAL_SECOND, UDAT_REL_UNIT_SECOND},
    };
    // Kept when no unit differs, that is for moments less than a second apart: zero seconds, which
    // ICU words as "now".
    double offset = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const Unit &candidate : units) {
        // Counts whole units from now to the date, negative for the past. With now at 16 Dec 14:00
        // and the date at 14 Dec 11:00, year, month and week give 0 and the day gives -2, hence "2
        // days ago"; the remaining three hours are dropped.
        const int32_t difference = calendar->fieldDifference(toUDate(date), candidate.field, status);
        if (U_FAILURE(status))
            return {};
        if (difference != 0) {
            offset = difference;
            unit = candidate.unit;
            break;
        }
    }
    icu::UnicodeString text;
    // This form of format() prefers words where the language has them: -1 day is "yesterday", not
    // "1 day ago".
    formatter.format(offset, unit, text, status);
    return U_FAILURE(status) ? QString() : toQString(text);
}

namespace {

const char16_t *skeleton(DateForm form)
{
    // In a skeleton "j" stands for the hour in the locale's own clock, 12 or 24 hours. The order
    // of the letters does not matter, since the pattern generator arranges the fields.
    switch (form) {
    case DateForm::time: return u"jm";
    case DateForm::weekdayTime: return u"EEEjm";
    case DateForm::dateTime: return u"dMMMyjm";
    case DateForm::date: return u"dMMMy";
    case DateForm::weekdayDayMonth: return u"EEEEdMMMM";
    case DateForm::dayTime: return u"EEEdMMMjmm";
    }
    // Reached only by a value outside the enumeration.
    return u"dMMMyjm";
}

} // namespace

QString KelvoFormat::date(const QDateTime &date, DateForm form)
{
    return KelvoFormat::date(date, form, InterfaceLanguage::locale());
}

QString KelvoFormat::date(const QDateTime &date, DateForm form, const QLocale &locale)
{
    // The key needs the form as well as the locale, because a formatter is tied to one pattern.
    thread_local std::map<std::pair<QString, DateForm>, KeptFormatter<icu::SimpleDateFormat>> kept;
    KeptFormatter<icu::SimpleDateFormat> &format = kept[{locale.name(), form}];
    if (!format.formatter) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale loc = icuLocale(locale);
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(loc, status));
        if (U_FAILURE(status))
            return {};
        // Only this step uses the generator, so it is dropped once the pattern is known; the
        // formatter alone is kept.
        const icu::UnicodeString pattern = generator->getBestPattern(skeleton(form), status);
        auto made = std::make_unique<icu::SimpleDateFormat>(pattern, loc, status);
        if (U_FAILURE(status))
            return {};
        // Stored after the last check, so a failed attempt is not kept and is made again at the
        // next call.
        format.formatter = std::move(made);
    }
    // Comes before formatting, so that a kept formatter does not show the hour of a zone the
    // system has left.
    followZone(format, [&](icu::TimeZone *zone) { format.formatter->adoptTimeZone(zone); });
    icu::UnicodeString text;
    format.formatter->format(toUDate(date), text);
    return toQString(text);
}

QString KelvoFormat::compact(qint64 value)
{
    return compact(value, InterfaceLanguage::locale());
}

QString KelvoFormat::compact(qint64 value, const QLocale &interfaceLocale)
{
    // Every language but French takes en_US here, although the interface's English locale is
    // en_GB.
    const icu::Locale loc = interfaceLocale.language() == QLocale::French
                                ? icuLocale(interfaceLocale)
                                : icu::Locale("en_US");
    UErrorCode status = U_ZERO_ERROR;
    // At most three significant digits are kept, and none are added to fill up: 1,234 is "1.23K",
    // 1,000 is "1K".
    const icu::UnicodeString text =
        icu::number::NumberFormatter::withLocale(loc)
            .notation(icu::number::Notation::compactShort())
            .precision(icu::number::Precision::minMaxSignificantDigits(1, 3))
            .formatInt(value, status)
            .toString(status);
    return U_FAILURE(status) ? QString::number(value) : toQString(text);
}

QString KelvoFormat::integer(qint64 value)
{
    return InterfaceLanguage::locale().toString(value);
}

QString KelvoFormat::percent(double fraction)
{
    return percent(fraction, InterfaceLanguage::locale());
}

QString KelvoFormat::percent(double fraction, const QLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    // The percent unit only adds the sign and does not multiply, so the scale does: 0.456 becomes
    // 45.6, then 46.
    const icu::UnicodeString text = icu::number::NumberFormatter::withLocale(icuLocale(locale))
                                        .unit(icu::NoUnit::percent())
                                        .scale(icu::number::Scale::powerOfTen(2))
                                        .precision(icu::number::Precision::integer())
                                        .formatDouble(fraction, status)
                                        .toString(status);
    return U_FAILURE(status) ? QString::number(qRound(fraction * 100)) + QLatin1Char('%') : toQString(text);
}

bool KelvoFormat::takesSingular(qint64 count)
{
    // Negative counts take the plural in both languages, -1 included.
    if (InterfaceLanguage::locale().language() == QLocale::French)
        return count == 0 || count == 1;
    return count == 1;
}

QString KelvoFormat::counted(qint64 count, const QString &one, const QString &other)
{
    // The singular text goes through arg() too, so it may hold %1 or spell the number out in words
    // only if arg() finding no marker is acceptable.
    return (takesSingular(count) ? one : other).arg(integer(count));
}

QString KelvoFormat::duration(double seconds)
{
    // Beyond the range of a 64-bit minute count the value saturates; NaN counts as none.
    const double wholeMinutes = std::trunc(seconds / 60);
    qint64 minutes = 0;
    // The limit as a double rounds up to 2^63, one more than the type holds, so the test must be
    // "at least": converting that value would overflow.
    if (wholeMinutes >= double(std::numeric_limits<qint64>::max()))
        minutes = std::numeric_limits<qint64>::max();
    else if (wholeMinutes > 0)
        minutes = qint64(wholeMinutes);
    // Covers negative durations as well as those under a minute: 59.9 seconds truncates to 0.
    if (minutes <= 0)
        return QStringLiteral("< 1 min");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    // Minutes are padded to two digits: 3,660 seconds is 61 minutes, shown as "1 h 01".
    return QString::number(minutes / 60) + QStringLiteral(" h ")
           + QString::asprintf("%02d", int(minutes % 60));
}

QString KelvoFormat::byteCount(qint64 bytes)
{
    return byteCount(bytes, InterfaceLanguage::locale());
}

QString KelvoFormat::byteCount(qint64 bytes, const QLocale &locale)
{
    const bool french = locale.language() == QLocale::French;
    // Negative sizes are shown as zero too.
    if (bytes <= 0)
        return french ? QStringLiteral("Zéro Ko") : QStringLiteral("Zero KB");
    if (bytes < 1000) {
        if (french)
            return locale.toString(bytes) + (bytes == 1 ? QStringLiteral(" octet") : QStringLiteral(" octets"));
        return locale.toString(bytes) + (bytes == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
    }
    struct Unit
    {
        const char *english;
        const char *french;
        // Digits after the decimal point, before trailing zeros are removed.
        int decimals;
    };
    static constexpr Unit units[] = {
        {"KB", "Ko", 0}, {"MB", "Mo", 1}, {"GB", "Go", 2}, {"TB", "To", 2}, {"PB", "Po", 2}, {"EB", "Eo", 2},
    };
    // Starts in kilobytes, since anything below 1,000 bytes has already returned.
    double value = double(bytes) / 1000;
    std::size_t index = 0;
    // Rounding may carry a value into the next unit (999,999 bytes is 1 MB, not 1,000 KB).
    while (index + 1 < std::size(units)
           && std::round(value * std::pow(10, units[index].decimals)) / std::pow(10, units[index].decimals) >= 1000) {
        // For 999,999 bytes, 999.999 KB rounds to 1,000, so the value becomes 0.999999 MB, written
        // "1.0" and then cut to "1". The largest 64-bit size is about 9.22 EB, so the table does
        // not run out.
        value /= 1000;
        ++index;
    }
    const Unit &unit = units[index];
    QString number = locale.toString(value, 'f', unit.decimals);
    // Whole numbers must skip this, or 100 KB would lose its zeros and read 1 KB. With decimals,
    // "1.50" becomes "1.5" and "2.00" becomes "2", the bare separator going last.
    if (unit.decimals > 0) {
        const QString zero = locale.zeroDigit();
        while (number.endsWith(zero))
            number.chop(zero.size());
        if (number.endsWith(locale.decimalPoint()))
            number.chop(locale.decimalPoint().size());
    }
    return number + u' ' + QLatin1String(french ? unit.french : unit.english);
}

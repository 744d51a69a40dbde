/*
 * Pins the exact strings KelvoFormat gives for durations, counts, dates, percentages, byte sizes
 * and elided lines, mostly in British English and French. Many calls pass the locale; the others
 * read the interface locale, which a test first sets by applying an AppLanguage to the
 * preferences. Local times follow the TZ variable. Nothing puts the language or the zone back
 * afterwards, so a test that depends on one of them has to set it itself.
 */
#include "DesignSystem/Tokens/AppLanguage.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "Platform/Preferences.h"

#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
const QLocale kEnglish(QStringLiteral("en_GB"));
const QLocale kFrench(QStringLiteral("fr_FR"));
// The no-break spaces are given by code point because they look like ordinary spaces on screen. In
// the French results below, U+00A0 stands before "k", "M" and "%", and U+202F separates thousands.
const QString kNbsp(QChar(0x00A0));
const QString kNarrowNbsp(QChar(0x202F));

// Setting the variable alone may not be enough: tzset makes the C library read TZ again, where it
// could otherwise go on with the zone it already knows. The zone stays in force after the test.
void pinTimeZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}
} // namespace

TEST(KelvoFormat, DurationCountsWholeMinutesAndHours)
{
    // Seconds are cut off, not rounded: 119 s is still 1 min. Hours don't turn into days: 90061 s
    // is 25 h and 61 s, so "25 h 01". Negative values and NaN count as less than a minute.
    // Infinity ends at the largest qint64 number of minutes, 9223372036854775807, which is
    // 153722867280912930 h and 7 min.
    const std::pair<double, QString> cases[] = {
        {0, "< 1 min"},        {59, "< 1 min"},       {-5, "< 1 min"},
        {60, "1 min"},         {119, "1 min"},        {3599, "59 min"},
        {3600, "1 h 00"},      {3660, "1 h 01"},      {90061, "25 h 01"},
        {-7200, "< 1 min"},    {std::nan(""), "< 1 min"},
        {-std::numeric_limits<double>::infinity(), "< 1 min"},
        {std::numeric_limits<double>::infinity(), "153722867280912930 h 07"},
    };
    for (const auto &[seconds, expected] : cases)
        EXPECT_EQ(KelvoFormat::duration(seconds), expected) << seconds;
}

TEST(KelvoFormat, CompactUsesUnitedStatesFormsForEveryEnglishInterface)
{
    // Three significant digits are kept and trailing zeros dropped: 12345 is 12.345 thousand and
    // becomes "12.3K", 1500000 becomes "1.5M". Below 1000 the number stands as it is.
    const std::pair<qint64, QString> english[] = {
        {0, "0"},          {999, "999"},      {1000, "1K"},       {1234, "1.23K"},
        {12345, "12.3K"},  {123456, "123K"},  {1500000, "1.5M"},  {-1234, "-1.23K"},
        {2500000000, "2.5B"},
    };
    for (const auto &[value, expected] : english) {
        EXPECT_EQ(KelvoFormat::compact(value, kEnglish), expected) << value;
        // German would write a decimal comma by its own conventions; the English form is expected
        // all the same.
        EXPECT_EQ(KelvoFormat::compact(value, QLocale(QStringLiteral("de_DE"))), expected) << value;
    }
    const std::pair<qint64, QString> french[] = {
        {999, "999"},
        {1234, "1,23" + kNbsp + "k"},
        {12345, "12,3" + kNbsp + "k"},
        {1234567, "1,23" + kNbsp + "M"},
    };
    for (const auto &[value, expected] : french)
        EXPECT_EQ(KelvoFormat::compact(value, kFrench), expected) << value;
}

TEST(KelvoFormat, RelativeNamesPastAndFutureInBothLanguages)
{
    pinTimeZone("Europe/Paris");
    // The moment to compare with is passed in, so the results don't depend on the clock.
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-16T13:05:00Z"), Qt::ISODate);
    struct Case { qint64 seconds; QString english; QString french; };
    // The largest unit that fits is the one named: 14 days become 2 weeks and 400 days one year,
    // while 3 days stay days. One day or one year away has a wording of its own, such as
    // "yesterday", instead of a count.
    const Case cases[] = {
        {0, "now", "maintenant"},
        {-7200, "2 hours ago", "il y a 2 heures"},
        {-300, "5 minutes ago", "il y a 5 minutes"},
        {-86400, "yesterday", "hier"},
        {86400, "tomorrow", "demain"},
        {3 * 86400, "in 3 days", "dans 3 jours"},
        {-14 * 86400, "2 weeks ago", "il y a 2 semaines"},
        {-400 * 86400, "last year", "l’année dernière"},
    };
    for (const Case &c : cases) {
        const QDateTime date = now.addSecs(c.seconds);
        EXPECT_EQ(KelvoFormat::relative(date, now, kEnglish), c.english) << c.seconds;
        EXPECT_EQ(KelvoFormat::relative(date, now, kFrench), c.french) << c.seconds;
    }
}

TEST(KelvoFormat, DayTimeShowsWeekdayDayMonthAndTimeInTheCurrentZone)
{
    const QDateTime date = QDateTime::fromString(QStringLiteral("2026-12-16T13:05:09Z"), Qt::ISODate);
    pinTimeZone("Europe/Paris");
    // In December Paris is one hour ahead of UTC, so 13:05:09Z reads 14:05; the seconds are
    // dropped.
    EXPECT_EQ(KelvoFormat::dayTime(date, kEnglish), "Wed, 16 Dec, 14:05");
    EXPECT_EQ(KelvoFormat::dayTime(date, kFrench), "mer. 16 déc., 14:05");
    // A later change of the system's zone is followed.
    pinTimeZone("America/New_York");
    // New York is five hours behind UTC on this date. The same QDateTime is formatted again, so a
    // zone remembered from the first call would still give 14:05.
    EXPECT_EQ(KelvoFormat::dayTime(date, kEnglish), "Wed, 16 Dec, 08:05");
    // A single-digit day has no leading zero.
    const QDateTime early = QDateTime::fromString(QStringLiteral("2026-03-05T09:30:00Z"), Qt::ISODate);
    pinTimeZone("UTC");
    EXPECT_EQ(KelvoFormat::dayTime(early, kEnglish), "Thu, 5 Mar, 09:30");
}

TEST(KelvoFormat, DateFormsFollowTheLocaleAndTheSystemZone)
{
    const QDateTime date = QDateTime::fromString(QStringLiteral("2026-12-16T13:05:09Z"), Qt::ISODate);
    pinTimeZone("Europe/Paris");
    // The texts are plain UTF-8 literals because of the accents, hence the fromUtf8 in the loop.
    const struct {
        DateForm form;
        const char *english;
        const char *french;
    } cases[] = {
        {DateForm::time, "14:05", "14:05"},
        {DateForm::weekdayTime, "Wed 14:05", "mer. 14:05"},
        {DateForm::dateTime, "16 Dec 2026, 14:05", "16 déc. 2026, 14:05"},
        {DateForm::date, "16 Dec 2026", "16 déc. 2026"},
        {DateForm::weekdayDayMonth, "Wednesday, 16 December", "mercredi 16 décembre"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(KelvoFormat::date(date, c.form, kEnglish), QString::fromUtf8(c.english));
        EXPECT_EQ(KelvoFormat::date(date, c.form, kFrench), QString::fromUtf8(c.french));
    }
    // American English uses the twelve-hour clock, with a narrow no-break space before PM.
    EXPECT_EQ(KelvoFormat::date(date, DateForm::time, QLocale(QLocale::English, QLocale::UnitedStates)),
              QString::fromUtf8("2:05\u202FPM"));
}

TEST(KelvoFormat, FormattersReadTheInterfaceLocale)
{
    pinTimeZone("UTC");
    AppLanguage(AppLanguage::French).apply(*Preferences::open());
    // If the language did not take effect, the checks below would fail for a reason that has
    // nothing to do with formatting, so the test stops here.
    ASSERT_EQ(InterfaceLanguage::locale().name(), "fr_FR");
    EXPECT_EQ(KelvoFormat::compact(1234), "1,23" + kNbsp + "k");
    // Without a second argument relative reads the clock itself, a little later than this line
    // does. For a past date that only adds to the 7200 s, which stay 2 hours.
    EXPECT_EQ(KelvoFormat::relative(QDateTime::currentDateTime().addSecs(-7200)),
              "il y a 2 heures");
    const QDateTime date = QDateTime::fromString(QStringLiteral("2026-12-16T13:05:00Z"), Qt::ISODate);
    EXPECT_EQ(KelvoFormat::dayTime(date), "mer. 16 déc., 13:05");
}

TEST(KelvoFormat, EnglishInterfaceFormatsWithBritishConventions)
{
    pinTimeZone("UTC");
    AppLanguage(AppLanguage::English).apply(*Preferences::open());
    ASSERT_EQ(InterfaceLanguage::locale().name(), "en_GB");
    EXPECT_EQ(KelvoFormat::compact(12345), "12.3K");
    // The extra minute covers the time that passes before relative reads the clock. With exactly
    // three days, slightly less would be left by then and the text could say 2 days.
    EXPECT_EQ(KelvoFormat::relative(QDateTime::currentDateTime().addSecs(3 * 86400 + 60)), "in 3 days");
    const QDateTime date = QDateTime::fromString(QStringLiteral("2026-12-16T13:05:00Z"), Qt::ISODate);
    EXPECT_EQ(KelvoFormat::dayTime(date), "Wed, 16 Dec, 13:05");
}

// English writes 1 alone in the singular, French 0 and 1; every count is grouped as the
// interface language groups it, and percentages are written its way too.
TEST(KelvoFormat, CountsAndPercentagesFollowTheEnglishInterface)
{
    AppLanguage(AppLanguage::English).apply(*Preferences::open());
    ASSERT_EQ(InterfaceLanguage::locale().name(), "en_GB");
    const struct {
        qint64 count;
        const char *text;
    } cases[] = {{0, "0 requests"}, {1, "1 request"}, {2, "2 requests"}, {10040, "10,040 requests"}};
    // counted gets both forms of the phrase, picks one by the count and puts the grouped number
    // where %1 stands.
    for (const auto &c : cases)
        EXPECT_EQ(KelvoFormat::counted(c.count, QStringLiteral("%1 request"), QStringLiteral("%1 requests")),
                  QString::fromUtf8(c.text));
    EXPECT_EQ(KelvoFormat::integer(10040), "10,040");
    // percent takes a fraction of one, not a number out of a hundred.
    EXPECT_EQ(KelvoFormat::percent(0.91), "91%");
}

TEST(KelvoFormat, CountsAndPercentagesFollowTheFrenchInterface)
{
    AppLanguage(AppLanguage::French).apply(*Preferences::open());
    ASSERT_EQ(InterfaceLanguage::locale().name(), "fr_FR");
    const struct {
        qint64 count;
        QString text;
    } cases[] = {{0, "0 requête"}, {1, "1 requête"}, {2, "2 requêtes"}, {10040, "10" + kNarrowNbsp + "040 requêtes"}};
    // Zero is the case that tells the languages apart: it takes the singular here and the plural
    // in English.
    for (const auto &c : cases)
        EXPECT_EQ(KelvoFormat::counted(c.count, QStringLiteral("%1 requête"), QStringLiteral("%1 requêtes")), c.text);
    EXPECT_EQ(KelvoFormat::integer(10040), "10" + kNarrowNbsp + "040");
    EXPECT_EQ(KelvoFormat::percent(0.91), "91" + kNbsp + "%");
}

TEST(KelvoFormat, ByteCountUsesDecimalUnitsAsFileManagersShowThem)
{
    // A unit is 1000 of the one below it. KB has no decimals, MB at most one and GB at most two,
    // with trailing zeros dropped: 3,456,789,012 becomes "3.46 GB" and 3,000,000,000 "3 Go". A
    // half rounds up, so 1.25 becomes 1.3. A value that rounds to 1000 KB moves on to the next
    // unit: 999,999 is "1 MB". Zero is written as a word.
    const struct
    {
        qint64 bytes;
        QLocale locale;
        QString text;
    } cases[] = {
        {0, kEnglish, "Zero KB"},
        {0, kFrench, "Zéro Ko"},
        {1, kEnglish, "1 byte"},
        {999, kEnglish, "999 bytes"},
        {999, kFrench, "999 octets"},
        {1'000, kEnglish, "1 KB"},
        {12'345, kEnglish, "12 KB"},
        {999'999, kEnglish, "1 MB"},
        {1'000'000, kEnglish, "1 MB"},
        {1'240'000, kEnglish, "1.2 MB"},
        {1'250'000, kEnglish, "1.3 MB"},
        {1'240'000, kFrench, "1,2 Mo"},
        {3'456'789'012, kEnglish, "3.46 GB"},
        {3'000'000'000, kFrench, "3 Go"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KelvoFormat::byteCount(c.bytes, c.locale), c.text) << c.bytes << " " << c.locale.name().toStdString();
}

// A line elided from the beginning of a long text shows what the whole text elided would.
TEST(KelvoFormat, ElidedLineShowsWhatTheWholeTextWould)
{
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 13));
    const QString emoji = QStringLiteral("\U0001F600");
    // The long texts are far wider than any width below. In the one with emoji, each emoji is two
    // UTF-16 units and the first starts at offset 999, so a cut at an even offset beyond that,
    // such as 1000, would split a surrogate pair. The last one has line breaks inside the text.
    const QString cases[] = {
        QStringLiteral("Short title"),
        QString(),
        QStringLiteral("Endless title of very many words ").repeated(8000),
        QStringLiteral("x").repeated(262'144),
        QStringLiteral("a").repeated(999) + emoji.repeated(2000),
        QStringLiteral("line one\nline two ").repeated(3000),
    };
    // The widths run from no room at all to more than the short title needs.
    for (const int width : {0, 40, 300, 1200}) {
        for (const QString &text : cases) {
            // Qt's own result for the full text is the reference, so the test does not depend on
            // which font the machine really supplies.
            EXPECT_EQ(KelvoFormat::elidedLine(metrics, text, width), metrics.elidedText(text, Qt::ElideRight, width))
                << "width " << width << ", text of " << text.size();
        }
    }
}

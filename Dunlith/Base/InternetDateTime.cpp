/*
 * Turns date-time text into milliseconds since 1970 by fixed character positions and integer
 * arithmetic. The byte reader checks the 19 characters up to the seconds, then moves an index over
 * the optional fraction and the zone, and accepts the text only when that index ends exactly at
 * its length. The QString reader hands its bytes to the same code and wraps the number in a UTC
 * QDateTime.
 */
#include "Base/InternetDateTime.h"

#include <QTimeZone>

namespace {

// Reads `count` decimal digits at `p`; false when one is not a digit.
bool digits(const char *p, int count, int &value)
{
    // The caller guarantees that count bytes exist at p. After a false return the value holds only
    // the digits read so far and must not be used.
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = p[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // January and February count with the year before, so years begin in March and the leap day
    // comes last. 2000-03-01 gives era 5 and doe 0, hence 5 * 146097 - 719468 = 11017 days.
    y -= m <= 2;
    // Division truncates towards zero, so a negative year is shifted first: January of year 0 has
    // y = -1, which must give era -1 and yoe 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

std::optional<qint64> InternetDateTime::parseMSecs(QByteArrayView text, OffsetForms offsets)
{
    const char *p = text.data();
    const qsizetype n = text.size();
    // YYYY-MM-DDTHH:MM:SS is 19 characters, and a zone designator follows.
    if (n < 20)
        return std::nullopt;
    int year, month, day, hour, minute, second;
    if (!digits(p, 4, year) || p[4] != '-' || !digits(p + 5, 2, month) || p[7] != '-'
        || !digits(p + 8, 2, day) || p[10] != 'T' || !digits(p + 11, 2, hour) || p[13] != ':'
        || !digits(p + 14, 2, minute) || p[16] != ':' || !digits(p + 17, 2, second))
        return std::nullopt;
    // The month range is tested before daysInMonth, which uses the month as an array index.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23
        || minute > 59 || second > 59)
        return std::nullopt;

    qsizetype i = 19;
    int millis = 0;
    if (p[i] == '.') {
        ++i;
        const qsizetype fractionStart = i;
        // The scale reaches 0 after three digits: ".1234" adds 100, 20 and 3, and the 4 adds
        // nothing.
        int scale = 100;
        while (i < n && p[i] >= '0' && p[i] <= '9') {
            millis += (p[i] - '0') * scale;
            scale /= 10;
            ++i;
        }
        if (i == fractionStart)
            return std::nullopt;
    }

    int offsetSeconds = 0;
    if (i >= n)
        return std::nullopt;
    if (p[i] == 'Z') {
        ++i;
    } else if (p[i] == '+' || p[i] == '-') {
        const int sign = p[i] == '-' ? -1 : 1;
        ++i;
        int hours = 0, minutes = 0;
        if (n - i < 2 || !digits(p + i, 2, hours))
            return std::nullopt;
        i += 2;
        if (offsets == OffsetForms::colonOnly && (i >= n || p[i] != ':'))
            return std::nullopt;
        // Only isoAny can arrive here with the text used up, as in "+02"; the minutes then stay 0.
        if (i < n) {
            if (p[i] == ':')
                ++i;
            if (n - i < 2 || !digits(p + i, 2, minutes))
                return std::nullopt;
            i += 2;
        }
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetSeconds = sign * (hours * 3600 + minutes * 60);
    } else {
        return std::nullopt;
    }
    if (i != n)
        return std::nullopt;

    // Local time minus offset is UTC: 12:00:00+02:00 becomes 10:00:00. Before 1970 the fraction
    // still counts forward, so 1969-12-31T23:59:59.500Z is -1 * 1000 + 500 = -500.
    const qint64 seconds = daysFromCivil(year, unsigned(month), unsigned(day)) * 86400
                           + hour * 3600 + minute * 60 + second - offsetSeconds;
    return seconds * 1000 + millis;
}

std::optional<QDateTime> InternetDateTime::parse(const QString &text)
{
    // Only ASCII can form a date; anything else would be read as '?' by the conversion.
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    const std::optional<qint64> msecs = parseMSecs(text.toLatin1(), OffsetForms::colonOnly);
    if (!msecs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*msecs, Qt::UTC);
}

/*
 * Checks which date texts InternetDateTime accepts: parse() takes full RFC 3339 moments with a
 * colon in the offset, while parseMSecs() can be told to allow the shorter ISO offsets as well.
 */
#include "Base/InternetDateTime.h"

#include <QTimeZone>

#include <gtest/gtest.h>

TEST(InternetDateTime, ReadsRfc3339AndNothingElse)
{
    const auto utc = [](const char *iso) {
        return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
    };
    // The offset is subtracted to reach UTC: 16:30 at +01:30 is 15:00Z. Fraction digits past the
    // milliseconds are dropped, so .123456 reads as .123.
    const struct {
        const char *text;
        std::optional<QDateTime> moment;
    } cases[] = {
        {"2026-03-10T15:00:00Z", utc("2026-03-10T15:00:00Z")},
        {"2026-03-10T15:00:00.123456Z", utc("2026-03-10T15:00:00.123Z")},
        {"2026-03-10T16:30:00+01:30", utc("2026-03-10T15:00:00Z")},
        {"2024-02-29T00:00:00-05:00", utc("2024-02-29T05:00:00Z")},
        {"2026-03-10T16:30:00+0130", std::nullopt},
        {"2026-03-10T16:00:00+01", std::nullopt},
        {"2026-03-10", std::nullopt},
        {"2026-03-10T15:00:00", std::nullopt},
        {"2026-02-29T00:00:00Z", std::nullopt},
        {"2026-03-10T24:00:00Z", std::nullopt},
        {"2026-03-10T15:00:00.Z", std::nullopt},
        {"2026-03-10T15:00:00Z ", std::nullopt},
        {"２０２６-03-10T15:00:00Z", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<QDateTime> parsed = InternetDateTime::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(parsed.has_value(), c.moment.has_value()) << c.text;
        if (parsed && c.moment) {
            EXPECT_EQ(*parsed, *c.moment) << c.text;
            // QDateTime equality compares moments only, so a result left in another offset would
            // pass the check above.
            EXPECT_EQ(parsed->timeSpec(), Qt::UTC) << c.text;
        }
    }
}

TEST(InternetDateTime, LogsMayWriteOffsetsWithoutColon)
{
    using Forms = InternetDateTime::OffsetForms;
    // One o'clock at one hour ahead is the epoch itself, so 0 is a valid result and differs from
    // no value.
    EXPECT_EQ(InternetDateTime::parseMSecs("1970-01-01T01:00:00+0100", Forms::isoAny), 0);
    EXPECT_EQ(InternetDateTime::parseMSecs("1970-01-01T01:00:00+01", Forms::isoAny), 0);
    EXPECT_EQ(InternetDateTime::parseMSecs("1970-01-01T01:00:00+0100", Forms::colonOnly), std::nullopt);
}

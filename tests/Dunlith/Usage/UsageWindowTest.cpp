// The first instant of a period of calendar days ending today.
#include "Usage/UsageWindow.h"
#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

TEST(UsageWindow, StartsAtTheDayOfNowLessWholeDaysInTheZone)
{
    const QTimeZone paris("Europe/Paris");
    const QTimeZone utc = QTimeZone::utc();
    const struct
    {
        const char *name;
        int days;
        QDateTime now;
        QTimeZone zone;
        QDate start;
    } cases[] = {
        // A Wednesday at 09:00: the window starts on the Thursday before.
        {"seven days from a Wednesday", 7, QDateTime(QDate(2026, 3, 11), QTime(9, 0), utc), utc, QDate(2026, 3, 5)},
        {"one day is today", 1, QDateTime(QDate(2026, 3, 11), QTime(23, 59), utc), utc, QDate(2026, 3, 11)},
        {"thirty days", 30, QDateTime(QDate(2026, 3, 11), QTime(0, 0), utc), utc, QDate(2026, 2, 10)},
        // The 23-hour day of 29 March is in the window: one day earlier than six calendar days back.
        {"spring forward", 7, QDateTime(QDate(2026, 3, 30), QTime(0, 30), paris), paris, QDate(2026, 3, 23)},
        // The 25-hour day of 25 October: one day later.
        {"fall back", 7, QDateTime(QDate(2026, 10, 26), QTime(23, 30), paris), paris, QDate(2026, 10, 21)},
        // The same instant given in another zone gives the day in the window's zone.
        {"now in UTC, zone Paris", 7, QDateTime(QDate(2026, 3, 10), QTime(23, 30), utc), paris, QDate(2026, 3, 5)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime start = UsageWindow::start(c.days, c.now, c.zone);
        EXPECT_EQ(start, c.start.startOfDay(c.zone));
        EXPECT_EQ(start.toTimeZone(c.zone).date(), c.start);
        EXPECT_EQ(start.toTimeZone(c.zone).time(), QTime(0, 0));
    }
}

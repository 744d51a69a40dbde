#pragma once

#include <QDateTime>
#include <QTimeZone>

// The start of a period of whole calendar days that ends with today: the day of
// `now` − (days − 1) × 86,400 s, from its first instant in `zone`. With 7 days it is the
// start of the day six days before today (the 24-hour step keeps a day that daylight
// saving shortened or lengthened from moving the start by one calendar day more).
class UsageWindow
{
public:
    UsageWindow() = delete;

    static QDateTime start(int days, const QDateTime &now, const QTimeZone &zone);
};

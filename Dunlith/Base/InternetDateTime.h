#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Internet date-times (RFC 3339): full date, "T", full time with an optional fraction of
// the second, and "Z" or a "+hh:mm"/"-hh:mm" offset. A date alone is not one.
class InternetDateTime
{
public:
    InternetDateTime() = delete;

    // The moment, in UTC; nothing when the text is not of that form.
    static std::optional<QDateTime> parse(const QString &text);
};

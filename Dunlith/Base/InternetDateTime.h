#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

// Internet date-times (RFC 3339): full date, "T", full time with an optional fraction of
// the second, and "Z" or an offset. A date alone is not one. One reader serves the usage
// log's hot path (bytes in, milliseconds out, no allocation) and every other caller.
class InternetDateTime
{
public:
    InternetDateTime() = delete;

    enum class OffsetForms {
        colonOnly,  // "+hh:mm", as RFC 3339 writes it
        isoAny,     // also "+hhmm" and "+hh", which some logs write
    };

    // The moment, in UTC; nothing when the text is not of that form (offsets "+hh:mm").
    static std::optional<QDateTime> parse(const QString &text);

    // Milliseconds since 1970 (UTC); digits of the fraction past the millisecond are
    // dropped. Nothing when the text is not of that form.
    static std::optional<qint64> parseMSecs(QByteArrayView text, OffsetForms offsets);
};

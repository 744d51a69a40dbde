#pragma once

#include "Base/InternetDateTime.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// Date conversions of the usage log: the timestamps Claude Code writes, and the numbers the
// usage cache stores (seconds since 2001-01-01 00:00:00 UTC, with fraction).
class LogTimestamp
{
public:
    LogTimestamp() = delete;

    // "YYYY-MM-DDTHH:MM:SS", an optional fraction of any number of digits, then "Z" or an
    // offset written +HHMM, +HH:MM or +HH. Milliseconds since 1970 (UTC); digits past the
    // millisecond are dropped.
    static std::optional<qint64> parseMSecs(QByteArrayView text)
    {
        return InternetDateTime::parseMSecs(text, InternetDateTime::OffsetForms::isoAny);
    }

    static double toReferenceSeconds(qint64 msecsSinceEpoch);
    // Nothing for a number that no date can have (not finite, or beyond year ±100000).
    static std::optional<qint64> fromReferenceSeconds(double seconds);

    // 2001-01-01 00:00:00 UTC in milliseconds since 1970.
    static constexpr qint64 referenceMSecs = 978307200000LL;
};

/*
 * Shifts times between the 1970 and 2001 epochs: 978307201500 milliseconds becomes 1.5 seconds,
 * and back.
 */
#include "Usage/LogTimestamp.h"

#include <cmath>

double LogTimestamp::toReferenceSeconds(qint64 msecsSinceEpoch)
{
    return double(msecsSinceEpoch - referenceMSecs) / 1000.0;
}

std::optional<qint64> LogTimestamp::fromReferenceSeconds(double seconds)
{
    constexpr double limit = 3.2e12; // about 100000 years, in seconds
    // Bounds the product below to 3.2e15, so llround cannot overflow.
    if (!std::isfinite(seconds) || std::fabs(seconds) > limit)
        return std::nullopt;
    return qint64(std::llround(seconds * 1000.0)) + referenceMSecs;
}

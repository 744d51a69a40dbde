/*
 * Reads the token figure out of a message by searching backwards for the last well-formed
 * "(~<digits> tokens".
 */
#include "KelvoCore/ContextEstimate.h"

#include <limits>

namespace {

constexpr QStringView opening = u"(~";
constexpr QStringView closing = u" tokens";

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The figure of an "(~<digits> tokens" that starts at `from`, if one does.
std::optional<QStringView> figureAt(QStringView message, qsizetype from)
{
    // `from` must be a place where the opening was found, which keeps both slices below within the
    // message.
    qsizetype end = from + opening.size();
    while (end < message.size() && isAsciiDigit(message.at(end)))
        ++end;
    const QStringView digits = message.sliced(from + opening.size(), end - from - opening.size());
    if (digits.isEmpty() || !message.sliced(end).startsWith(closing))
        return std::nullopt;
    return digits;
}

// The decimal value of ASCII digits; nothing past 64 bits.
std::optional<qint64> decimal(QStringView digits)
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (const QChar c : digits) {
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, so the value never overflows: after 922337203685477580 a
        // final 7 still fits, while an 8 is refused.
        if (value > (largest - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

std::optional<qint64> contextTokenEstimate(QStringView message)
{
    // At 0 the search has to end by hand, because lastIndexOf takes -1 as the end of the message
    // and would start over forever.
    for (qsizetype from = message.lastIndexOf(opening); from >= 0;
         from = from == 0 ? -1 : message.lastIndexOf(opening, from - 1)) {
        const std::optional<QStringView> digits = figureAt(message, from);
        if (!digits)
            continue;
        // A figure too large for 64 bits ends the search with nothing; earlier figures are not
        // tried.
        return decimal(*digits);
    }
    return std::nullopt;
}

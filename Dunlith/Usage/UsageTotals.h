#pragma once

#include <QtGlobal>

#include <limits>

// Token counts of one response, or the sum of several.
struct UsageTotals
{
    qint64 input = 0;      // input tokens
    qint64 output = 0;     // output tokens
    qint64 cacheRead = 0;  // input tokens read from the prompt cache
    qint64 cacheWrite = 0; // input tokens written to the prompt cache
    qint64 requests = 0;   // responses counted

    // Each count held at the ends of the range rather than wrapping: a log line may give any
    // count up to the largest integer.
    UsageTotals &operator+=(const UsageTotals &other)
    {
        input = saturatedSum(input, other.input);
        output = saturatedSum(output, other.output);
        cacheRead = saturatedSum(cacheRead, other.cacheRead);
        cacheWrite = saturatedSum(cacheWrite, other.cacheWrite);
        requests = saturatedSum(requests, other.requests);
        return *this;
    }
    friend UsageTotals operator+(UsageTotals a, const UsageTotals &b) { return a += b; }

    // The four token counts added up, held at the ends of the range as well.
    qint64 tokens() const
    {
        return saturatedSum(context(), output);
    }

    // The tokens of the context: input, read from and written to the cache.
    qint64 context() const { return saturatedSum(saturatedSum(input, cacheRead), cacheWrite); }

    static qint64 saturatedSum(qint64 a, qint64 b)
    {
        qint64 sum = 0;
        if (__builtin_add_overflow(a, b, &sum))
            return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
        return sum;
    }
    friend bool operator==(const UsageTotals &, const UsageTotals &) = default;
};

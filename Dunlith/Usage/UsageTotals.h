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

    UsageTotals &operator+=(const UsageTotals &other)
    {
        input += other.input;
        output += other.output;
        cacheRead += other.cacheRead;
        cacheWrite += other.cacheWrite;
        requests += other.requests;
        return *this;
    }
    friend UsageTotals operator+(UsageTotals a, const UsageTotals &b) { return a += b; }

    // The four token counts added up, held at the ends of the range rather than wrapping.
    qint64 tokens() const
    {
        qint64 sum = 0;
        for (const qint64 value : {input, output, cacheRead, cacheWrite}) {
            if (__builtin_add_overflow(sum, value, &sum))
                sum = value > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
        }
        return sum;
    }
    friend bool operator==(const UsageTotals &, const UsageTotals &) = default;
};

#pragma once

#include <QtGlobal>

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
    friend bool operator==(const UsageTotals &, const UsageTotals &) = default;
};

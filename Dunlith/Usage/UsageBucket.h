#pragma once

#include "Usage/UsageTotals.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The unit of aggregation: the responses of one session on one calendar day with one model,
// either all from subagents or none.
struct UsageBucket
{
    QString sessionId;
    QDateTime day; // start of the calendar day of its responses
    QString model;
    QString cwd; // working folder of the first response placed in it (may be empty)
    QDateTime first;
    QDateTime last;
    UsageTotals totals; // requests = number of responses
    QStringList files;
    bool subagent = false;
    double active = 0; // seconds: the gaps of at most 30 minutes before its responses

    friend bool operator==(const UsageBucket &, const UsageBucket &) = default;
};

#pragma once

#include "Usage/UsageTotals.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// One assistant response read from a Claude Code session log. Nothing of the conversation's
// text is kept: only the model, the token counts, the working folder and the edited paths.
struct UsageRecord
{
    QString requestId; // the response key: request id, else message id, else session|timestamp
    QString sessionId;
    QDateTime date; // UTC, millisecond precision
    QString model;
    QString cwd; // empty when the log line has none
    UsageTotals totals; // requests = 1
    QStringList files;  // paths edited by the response, each once, in order of first edit
    bool subagent = false;

    friend bool operator==(const UsageRecord &, const UsageRecord &) = default;
};

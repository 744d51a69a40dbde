#pragma once

#include "Usage/SourcedBucket.h"
#include "Usage/UsageTotals.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One Claude Code conversation of one account, gathered from its buckets.
struct CodeSession
{
    QString sessionId;
    QString account;
    QString cwd;
    QDateTime start; // first response
    QDateTime end;   // last response
    QStringList models; // in order of first use
    UsageTotals totals; // main and subagent traffic
    QStringList files;
    qint64 subagentRequests = 0;
    double active = 0; // seconds

    // Lists of sessions are keyed by this: the account, "|" and the session id.
    QString id() const { return account + QLatin1Char('|') + sessionId; }

    // The sessions of the buckets, latest end first.
    static QList<CodeSession> group(const QList<SourcedBucket> &buckets);

    friend bool operator==(const CodeSession &, const CodeSession &) = default;
};

#pragma once

#include "Usage/SourcedBucket.h"
#include "Usage/UsageRecord.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <utility>
#include <vector>

// The buckets of every log, kept between loads. Sessions that share response keys depend on
// each other's records (which copy of a response counts, where a session starts, the gaps
// between its responses), so the records are held in groups that share none; an update
// buckets again only the groups that a new, changed or vanished log touches and keeps the
// sums of all others. The result is exactly ClaudeCodeLog::buckets of all records in order.
class UsageAggregate
{
public:
    struct Log
    {
        QString account;
        QString path;
        // Implicitly shared: an unchanged log passes the very list it passed before.
        QList<UsageRecord> records;
    };

    // The buckets of the logs' records, in the logs' order, days cut in `zone`. The list
    // returned is the same shared list as last time when nothing changed.
    QList<SourcedBucket> update(const std::vector<Log> &logs, const QTimeZone &zone);

    // Logs whose records went through the bucketing in the last update.
    qsizetype rebucketedLogs() const { return m_rebucketedLogs; }

private:
    using LogKey = std::pair<QString, QString>; // account, path

    struct LogState
    {
        QList<UsageRecord> records;
        qsizetype order = 0;
        std::vector<int> sessions;
    };
    struct Group
    {
        std::vector<int> sessions;
        std::vector<LogKey> logs; // each once; mostly one or two, so not a hash
        QList<SourcedBucket> buckets; // sorted, as in the result
    };

    bool sameAsLast(const std::vector<Log> &logs) const;
    void clear();
    int sessionNumber(const QString &sessionId);
    std::vector<int> sessionsOf(const QList<UsageRecord> &records);
    void regroup(const std::vector<Log> &logs, const QSet<LogKey> &regionLogs,
                 const std::vector<char> &regionSessions);
    QList<SourcedBucket> merged() const;
    const QHash<QString, int> &keyIndex();

    QTimeZone m_zone;
    bool m_valid = false;
    QHash<LogKey, LogState> m_logs;
    QHash<QString, int> m_sessionNumbers;
    std::vector<int> m_groupOfSession; // -1: in no group
    std::optional<QHash<QString, int>> m_groupOfKey; // made on first need: see keyIndex()
    QHash<int, Group> m_groups;
    int m_nextGroup = 0;
    std::vector<Log> m_last;
    QList<SourcedBucket> m_result;
    qsizetype m_rebucketedLogs = 0;
};

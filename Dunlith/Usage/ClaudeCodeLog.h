#pragma once

#include "Usage/SourcedBucket.h"
#include "Usage/SourcedRecord.h"
#include "Usage/UsageRecord.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QTimeZone>

#include <optional>
#include <vector>

// Reader of Claude Code session logs (JSON Lines, one object a line) and the aggregation of
// what it reads. Pure functions: no state is kept between calls, any of them may run on
// several threads at once.
class ClaudeCodeLog
{
public:
    ClaudeCodeLog() = delete;

    // Tools whose "file_path" (or "notebook_path") counts as an edited file.
    static const QSet<QString> &editTools();
    // Only lines holding these bytes are decoded at all.
    static constexpr QByteArrayView marker{"\"type\":\"assistant\""};

    // One record per assistant response of the file, in the order of each response's first
    // line. Never fails: lines it cannot use are skipped. `subagent` marks every record as
    // subagent traffic (the caller knows the file is a subagent log).
    static QList<UsageRecord> parse(QByteArrayView bytes, bool subagent);

    // An ISO 8601 timestamp ("2025-06-01T09:30:00.123Z", with or without the fraction, "Z"
    // or a numeric offset) as a UTC date; nothing when it does not parse.
    static std::optional<QDateTime> parseDate(QByteArrayView text);

    // Buckets per account, session, day (cut in `zone`), model and subagent flag, earliest
    // first. A response key met several times counts once: for the session that started
    // first; within one session the copy with the most tokens (a file may hold only the
    // first, partial count of a response that another file holds whole), else the first met.
    static QList<SourcedBucket> buckets(const QList<SourcedRecord> &records, const QTimeZone &zone);

    // The same over records held elsewhere, which must outlive the call: the usage index
    // aggregates its cached records without copying them.
    struct RecordView
    {
        const QString *account;
        const UsageRecord *record;
    };
    static QList<SourcedBucket> bucketViews(const std::vector<RecordView> &records,
                                            const QTimeZone &zone);

    // The same buckets, with the records split into groups that share no session and no
    // response key: the buckets of one group depend on its records alone, so a caller may
    // keep them and bucket again only the groups whose records changed.
    struct BucketGroups
    {
        QList<SourcedBucket> buckets; // as bucketViews() returns them
        std::vector<int> groupOfBucket;
        std::vector<int> groupOfRecord; // one per input record
        int groups = 0;
    };
    static BucketGroups bucketGroups(const std::vector<RecordView> &records, const QTimeZone &zone);
};

/*
 * Holds the incremental aggregate to the result of bucketing the same logs from scratch. One test
 * edits a random list of logs step by step and compares the results after each update; the other
 * counts how many logs an update had to bucket again. The aggregate lives across updates, so what
 * it keeps from one call is tested by the next.
 */
#include "Usage/ClaudeCodeLog.h"
#include "Usage/UsageAggregate.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A fixed offset of zero seconds, so days are cut at 00:00 UTC.
const QTimeZone utcZone(0);

using Logs = std::vector<UsageAggregate::Log>;

// Gives the reference result. Records are flattened in the order of the logs, because that order
// decides which of several equal copies is kept and under which account.
QList<SourcedBucket> bucketedAtOnce(const Logs &logs, const QTimeZone &zone)
{
    QList<SourcedRecord> pairs;
    for (const UsageAggregate::Log &log : logs) {
        for (const UsageRecord &record : log.records)
            pairs.append({log.account, record});
    }
    return ClaudeCodeLog::buckets(pairs, zone);
}

// Minutes count from midnight UTC on 1 June 2025 and may run past the day: minute 1500 is 01:00 on
// 2 June. The last total is the number of requests, one per record.
UsageRecord record(const QString &key, const QString &session, qint64 minute, qint64 output = 5)
{
    UsageRecord r;
    r.requestId = key;
    r.sessionId = session;
    r.date = QDateTime(QDate(2025, 6, 1), QTime(0, 0), Qt::UTC).addSecs(minute * 60);
    r.model = "claude-x";
    r.cwd = "/w";
    r.totals = {1, output, 3, 4, 1};
    return r;
}

// Logs whose sessions and keys overlap at random: resumed sessions that repeat responses,
// one response copied into two logs of a session, subagent logs, two accounts.
class RandomLogs
{
public:
    // The seed fixes the sequence of random numbers, so a failure can be repeated with the same
    // build from the seed and step in its message.
    explicit RandomLogs(unsigned seed) : m_random(seed) {}

    // Gives 0 to 4 records, so a log may be empty. Keys come from only 24 values and sessions from
    // 6, which makes logs collide often. About one record in five draws its session anew and may
    // leave the log's own session.
    QList<UsageRecord> records()
    {
        QList<UsageRecord> out;
        const QString session = QString("S%1").arg(pick(6));
        const int count = int(pick(5));
        for (int i = 0; i < count; ++i) {
            UsageRecord r = record(QString("r%1").arg(pick(24)), chance(0.2) ? QString("S%1").arg(pick(6)) : session,
                                   qint64(pick(3000)), qint64(pick(400)));
            r.model = chance(0.5) ? "claude-x" : "claude-y";
            r.subagent = chance(0.2);
            r.cwd = chance(0.3) ? QString() : QString("/w/%1").arg(pick(3));
            if (chance(0.4))
                r.files = {QString("/w/f%1").arg(pick(4)), QString("/w/f%1").arg(pick(4))};
            // The two draws above can give the same path; a record lists a path once.
            r.files.removeDuplicates();
            out.append(r);
        }
        return out;
    }
    UsageAggregate::Log log(int path)
    {
        return {chance(0.8) ? "first" : "second", QString("/logs/%1.jsonl").arg(path), records()};
    }
    // Gives 0 to n - 1. n must be at least 1: for 0 the subtraction would wrap to the largest
    // size_t, hence the checks for an empty list before picking a log.
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }

private:
    std::mt19937 m_random;
};

// Every update, whatever changed since the last one, gives what bucketing every record at
// once gives.
TEST(UsageAggregate, EveryUpdateEqualsBucketingAllRecordsAtOnce)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        RandomLogs random(seed);
        UsageAggregate aggregate;
        Logs logs;
        // Counts up even when logs are deleted, so a new log never takes the path of an earlier
        // one.
        int nextPath = 0;
        for (int i = 0; i < 6; ++i)
            logs.push_back(random.log(nextPath++));
        for (int step = 0; step < 30; ++step) {
            // Only step 20 uses UTC+5, so the zone changes at step 20 and back at step 21. Days
            // must then be cut anew even if no log changed.
            const QTimeZone zone = step == 20 ? QTimeZone(3600 * 5) : utcZone;
            ASSERT_EQ(aggregate.update(logs, zone), bucketedAtOnce(logs, zone))
                << "seed " << seed << ", step " << step;
            switch (random.pick(5)) {
            case 0: // a log grew or was rewritten
                if (!logs.empty())
                    logs[random.pick(logs.size())].records = random.records();
                break;
            case 1: // a new log, anywhere in the walk's order
                logs.insert(logs.begin() + qsizetype(random.pick(logs.size() + 1)), random.log(nextPath++));
                break;
            case 2: // a log deleted
                if (!logs.empty())
                    logs.erase(logs.begin() + qsizetype(random.pick(logs.size())));
                break;
            case 3: // two logs swapped (accounts listed in another order)
                // Both picks may give the same log; the step then changes nothing.
                if (logs.size() > 1)
                    std::swap(logs[random.pick(logs.size())], logs[random.pick(logs.size())]);
                break;
            default: // nothing changed
                break;
            }
        }
    }
}

TEST(UsageAggregate, BucketsAgainOnlyTheLogsThatChangeAGroup)
{
    Logs logs;
    // Five logs with a session and keys of their own, so a change to one leaves the other four
    // alone.
    for (int i = 0; i < 5; ++i) {
        const QString session = QString("S%1").arg(i);
        logs.push_back({"a", QString("/logs/%1.jsonl").arg(i),
                        {record(session + "-r1", session, i * 10), record(session + "-r2", session, i * 10 + 1)}});
    }
    // A resumed session repeats S0's first response: the two logs depend on each other.
    logs.push_back({"a", "/logs/resumed.jsonl", {record("S0-r1", "S9", 0), record("S9-r1", "S9", 70)}});
    UsageAggregate aggregate;
    const QList<SourcedBucket> first = aggregate.update(logs, utcZone);
    EXPECT_EQ(aggregate.rebucketedLogs(), 6);

    const QList<SourcedBucket> again = aggregate.update(logs, utcZone);
    EXPECT_EQ(aggregate.rebucketedLogs(), 0);
    // Equal data pointers mean that the two lists share one buffer. constData() does not detach,
    // so asking for it keeps them shared.
    EXPECT_EQ(again.constData(), first.constData()) << "the very same list, so nobody compares it";

    // No other log holds S3 or its keys, so this log is bucketed alone.
    logs[3].records.append(record("S3-r3", "S3", 33, 900));
    EXPECT_EQ(aggregate.update(logs, utcZone), bucketedAtOnce(logs, utcZone));
    EXPECT_EQ(aggregate.rebucketedLogs(), 1);

    logs[5].records.append(record("S9-r2", "S9", 71));
    EXPECT_EQ(aggregate.update(logs, utcZone), bucketedAtOnce(logs, utcZone));
    EXPECT_EQ(aggregate.rebucketedLogs(), 2) << "the resumed log and the log whose response it repeats";
}

} // namespace

/*
 * Pins down how usage records become buckets and how buckets become sessions. Tests write short
 * rows, which pairs() turns into records with their account; bucketing then drops repeated
 * responses, splits the rest by day, session, model and main or subagent traffic, and adds up
 * active time. Grouping joins the buckets of one account and session. Where whole results matter,
 * described() turns buckets into text lines, so that a mismatch is easy to read.
 */
#include "Usage/ClaudeCodeLog.h"
#include "Usage/CodeSession.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const QTimeZone utcZone(0);

// The parsed date is dereferenced unchecked, so the text must be a date that parseDate accepts.
QDateTime at(const char *isoUtc)
{
    return *ClaudeCodeLog::parseDate(QByteArray(isoUtc));
}

// Rows are filled by position and may stop after the time, leaving the defaults. The order of the
// fields is therefore part of every row below: a new field belongs at the end, with a default.
struct R
{
    QString key;
    QString session;
    const char *time;
    QString account = "A";
    QString model = "claude-x";
    bool subagent = false;
    QStringList files = {};
    QString cwd = "/w";
    qint64 input = 1;
};

QList<SourcedRecord> pairs(const QList<R> &rows)
{
    QList<SourcedRecord> out;
    for (const R &r : rows) {
        UsageRecord record;
        record.requestId = r.key;
        record.sessionId = r.session;
        record.date = at(r.time);
        record.model = r.model;
        record.cwd = r.cwd;
        // Only the input count varies by row. The fixed 2, 3, 4 and the single request make sums
        // easy to foresee: two records give 4, 6, 8 and 2.
        record.totals = {r.input, 2, 3, 4, 1};
        record.files = r.files;
        record.subagent = r.subagent;
        out.append({r.account, record});
    }
    return out;
}

// account|session|model|main or sub|requests|input|active
QStringList described(const QList<SourcedBucket> &buckets)
{
    QStringList out;
    for (const SourcedBucket &b : buckets)
        out.append(QStringList{b.account, b.bucket.sessionId, b.bucket.model,
                               b.bucket.subagent ? "sub" : "main",
                               QString::number(b.bucket.totals.requests),
                               QString::number(b.bucket.totals.input),
                               QString::number(b.bucket.active)}
                       .join('|'));
    return out;
}

TEST(UsageAggregation, NothingGivesNothing)
{
    EXPECT_TRUE(ClaudeCodeLog::buckets({}, utcZone).isEmpty());
    EXPECT_TRUE(CodeSession::group({}).isEmpty());
}

TEST(UsageAggregation, AResponseInTwoSessionsCountsForTheOneThatStartedFirst)
{
    // B's log repeats r2 (a resumed session); A started first, so r2 is A's alone.
    const QList<SourcedBucket> buckets = ClaudeCodeLog::buckets(
        pairs({{"r2", "B", "2025-06-01T09:30:00Z", "A", "claude-x", false, {"/w/from-b"}},
               {"r3", "B", "2025-06-01T10:00:00Z"},
               {"r1", "A", "2025-06-01T09:00:00Z"},
               {"r2", "A", "2025-06-01T09:30:00Z"}}),
        utcZone);
    // A keeps r1 and r2, 1800 seconds apart. B's copy of r2 also lies 1800 seconds before r3, yet
    // B's active time is 0: a dropped copy opens no gap.
    EXPECT_EQ(described(buckets), (QStringList{"A|A|claude-x|main|2|2|1800", "A|B|claude-x|main|1|1|0"}));
    // B's bucket starts at r3, not at the 09:30 of the copy it lost.
    EXPECT_EQ(buckets[1].bucket.first, at("2025-06-01T10:00:00Z"));
    EXPECT_TRUE(buckets[1].bucket.files.isEmpty()) << "the dropped copy leaves no edited path";
}

// S2 comes first in the input, so the result shows that the session id breaks the tie and not the
// order of the rows.
TEST(UsageAggregation, EqualStartsGoToTheSmallerSessionId)
{
    const QList<SourcedBucket> buckets = ClaudeCodeLog::buckets(
        pairs({{"r1", "S2", "2025-06-01T09:00:00Z"}, {"r1", "S1", "2025-06-01T09:00:00Z"}}),
        utcZone);
    EXPECT_EQ(described(buckets), QStringList{"A|S1|claude-x|main|1|1|0"});
}

// Key, session and time are equal here, which leaves input order to decide. The account and the
// file show which copy was kept; files of the two are not merged.
TEST(UsageAggregation, EqualCopiesInOneSessionKeepTheFirstMet)
{
    const QList<SourcedBucket> buckets = ClaudeCodeLog::buckets(
        pairs({{"r1", "S", "2025-06-01T09:00:00Z", "first", "claude-x", false, {"/w/a"}},
               {"r1", "S", "2025-06-01T09:00:00Z", "second", "claude-x", false, {"/w/b"}}}),
        utcZone);
    ASSERT_EQ(described(buckets), QStringList{"first|S|claude-x|main|1|1|0"});
    EXPECT_EQ(buckets[0].bucket.files, QStringList{"/w/a"});
}

TEST(UsageAggregation, TheSameLogInTwoAccountsCountsOnceUnderTheFirst)
{
    const QList<SourcedBucket> buckets = ClaudeCodeLog::buckets(
        pairs({{"r1", "S", "2025-06-01T09:00:00Z", "first"},
               {"r2", "S", "2025-06-01T09:10:00Z", "first"},
               {"r1", "S", "2025-06-01T09:00:00Z", "second"},
               {"r2", "S", "2025-06-01T09:10:00Z", "second"}}),
        utcZone);
    // Two requests and not four, and 600 seconds from the one gap between r1 and r2: the second
    // account's copies add neither requests nor time, and get no bucket.
    EXPECT_EQ(described(buckets), QStringList{"first|S|claude-x|main|2|2|600"});
}

struct GapCase
{
    std::string name;
    QList<const char *> times;
    double active;

    friend void PrintTo(const GapCase &c, std::ostream *os) { *os << c.name; }
};

class GapTable : public testing::TestWithParam<GapCase>
{};

TEST_P(GapTable, AddsGapsOfAtMostHalfAnHour)
{
    QList<R> rows;
    // The time doubles as the response key. Times within a case must differ, or rows would count
    // as copies of one response.
    for (const char *time : GetParam().times)
        rows.append({QString::fromLatin1(time), "S", time});
    const QList<SourcedBucket> buckets = ClaudeCodeLog::buckets(pairs(rows), utcZone);
    ASSERT_EQ(buckets.size(), 1);
    EXPECT_DOUBLE_EQ(buckets[0].bucket.active, GetParam().active);
}

// A gap counts whole or not at all. In the first case 10:00 to 10:20 gives 1200 seconds, while the
// 4200 seconds up to 11:30 add nothing, not even a capped 1800. In the last case the sorted times
// give gaps of 0.5 and 1199.5 seconds, 1200 together, so fractions of a second count too.
INSTANTIATE_TEST_SUITE_P(
    UsageAggregation, GapTable,
    testing::Values(
        GapCase{"TwentyMinutesThenSeventy",
                {"2025-06-01T10:00:00Z", "2025-06-01T10:20:00Z", "2025-06-01T11:30:00Z"}, 1200},
        GapCase{"Exactly1800Seconds", {"2025-06-01T10:00:00Z", "2025-06-01T10:30:00Z"}, 1800},
        GapCase{"1801Seconds", {"2025-06-01T10:00:00Z", "2025-06-01T10:30:01Z"}, 0},
        GapCase{"InputOrderDoesNotMatter",
                {"2025-06-01T10:20:00Z", "2025-06-01T10:00:00.500Z", "2025-06-01T10:00:00Z"},
                1200}),
    [](const testing::TestParamInfo<GapCase> &info) { return info.param.name; });

TEST(UsageAggregation, DaysAreCutInTheGivenZone)
{
    // 23:50 and 00:10 in Paris (summer time, UTC+2).
    const QList<SourcedRecord> records =
        pairs({{"r1", "S", "2025-06-01T21:50:00Z"}, {"r2", "S", "2025-06-01T22:10:00Z"}});

    const QList<SourcedBucket> paris = ClaudeCodeLog::buckets(records, QTimeZone("Europe/Paris"));
    ASSERT_EQ(paris.size(), 2);
    // A bucket's day is the instant of local midnight: 1 June 00:00 in Paris is 31 May 22:00 UTC.
    EXPECT_EQ(paris[0].bucket.day, at("2025-05-31T22:00:00Z"));
    EXPECT_EQ(paris[1].bucket.day, at("2025-06-01T22:00:00Z"));
    EXPECT_DOUBLE_EQ(paris[0].bucket.active, 0);
    // The 20 minutes go whole to the day of the response that ends the gap; they are not split at
    // midnight.
    EXPECT_DOUBLE_EQ(paris[1].bucket.active, 1200) << "the gap crosses midnight";

    // The same two responses fall on one day in UTC, so they share a bucket.
    const QList<SourcedBucket> utc = ClaudeCodeLog::buckets(records, utcZone);
    ASSERT_EQ(utc.size(), 1);
    EXPECT_EQ(utc[0].bucket.day, at("2025-06-01T00:00:00Z"));
}

TEST(UsageAggregation, GapsRunAcrossModelsAndSubagentTraffic)
{
    const QList<SourcedBucket> buckets = ClaudeCodeLog::buckets(
        pairs({{"r1", "S", "2025-06-01T10:00:00Z", "A", "claude-x"},
               {"r2", "S", "2025-06-01T10:05:00Z", "A", "claude-y"},
               {"r3", "S", "2025-06-01T10:06:00Z", "A", "claude-x", true},
               {"r4", "S", "2025-06-01T10:10:00Z", "A", "claude-x"}}),
        utcZone);
    // A gap belongs to the bucket of the response that ends it: 300 seconds to r2, 60 to r3 and
    // 240 to r4, whose previous response is r3 and not r1 of its own bucket. The three add up to
    // the ten minutes of the session, with nothing counted twice.
    EXPECT_EQ(described(buckets), (QStringList{"A|S|claude-x|main|2|2|240",
                                               "A|S|claude-y|main|1|1|300",
                                               "A|S|claude-x|sub|1|1|60"}));
}

// Z and A both start at 10:00 and Z comes first in the input, so the session id has to settle
// their order.
TEST(UsageAggregation, BucketsAreSortedByFirstResponseThenSession)
{
    const QList<SourcedBucket> buckets = ClaudeCodeLog::buckets(
        pairs({{"r1", "Z", "2025-06-01T10:00:00Z"},
               {"r2", "B", "2025-06-01T09:00:00Z"},
               {"r3", "A", "2025-06-01T10:00:00Z"}}),
        utcZone);
    QStringList order;
    for (const SourcedBucket &b : buckets)
        order.append(b.bucket.sessionId);
    EXPECT_EQ(order, (QStringList{"B", "A", "Z"}));
}

TEST(UsageAggregation, BucketsGatherFilesAndTotals)
{
    const QList<SourcedBucket> buckets = ClaudeCodeLog::buckets(
        pairs({{"r1", "S", "2025-06-01T10:00:00Z", "A", "claude-x", false, {"/a", "/b"}, "", 5},
               {"r2", "S", "2025-06-01T10:01:00Z", "A", "claude-x", false, {"/b", "/c"}, "/late", 7}}),
        utcZone);
    ASSERT_EQ(buckets.size(), 1);
    const UsageBucket &b = buckets[0].bucket;
    // Input is 5 + 7; the other counts are the fixed ones of pairs(), doubled.
    EXPECT_EQ(b.totals, (UsageTotals{12, 4, 6, 8, 2}));
    EXPECT_EQ(b.files, (QStringList{"/a", "/b", "/c"}));
    EXPECT_EQ(b.cwd, QString()) << "the first response's folder, even when empty";
    EXPECT_EQ(b.first, at("2025-06-01T10:00:00Z"));
    EXPECT_EQ(b.last, at("2025-06-01T10:01:00Z"));
}

// A log line may give a count up to the largest integer: sums beyond it are held there,
// never wrapped to a negative count.
TEST(UsageAggregation, SumsBeyondTheLargestCountAreHeldThere)
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    // A second count of 1 passes the limit by the least possible amount, and a second largest
    // count by far more. Both must end at the same value.
    for (const qint64 second : {qint64(1), largest}) {
        SCOPED_TRACE(second);
        const QList<SourcedBucket> buckets = ClaudeCodeLog::buckets(
            pairs({{"r1", "S", "2025-06-01T10:00:00Z", "A", "claude-x", false, {}, "/w", largest},
                   {"r2", "S", "2025-06-01T10:01:00Z", "A", "claude-x", false, {}, "/w", second}}),
            utcZone);
        ASSERT_EQ(buckets.size(), 1);
        EXPECT_EQ(buckets[0].bucket.totals.input, largest);
        // Input alone is at the limit, so adding the other counts to it would overflow as well:
        // the total over kinds of tokens has to be held like the sum over records.
        EXPECT_EQ(buckets[0].bucket.totals.tokens(), largest);
        // Adding two finished totals follows the same rule as adding up records.
        EXPECT_EQ((buckets[0].bucket.totals + buckets[0].bucket.totals).input, largest);
    }
}

TEST(CodeSession, GroupsMainAndSubagentBucketsOfASession)
{
    const QList<SourcedBucket> buckets = ClaudeCodeLog::buckets(
        pairs({{"r1", "S", "2025-06-01T10:00:00Z", "A", "claude-x", false, {"/a"}, ""},
               {"r2", "S", "2025-06-01T10:01:00Z", "A", "claude-x", true, {"/b"}, "/sub"},
               {"r3", "S", "2025-06-01T10:02:00Z", "A", "claude-x", true, {"/a"}, "/sub"},
               {"r4", "S", "2025-06-01T10:03:00Z", "A", "claude-y", false, {"/c"}, "/main"},
               {"r5", "T", "2025-06-01T11:00:00Z", "A"}}),
        utcZone);
    // Session S has three buckets: main claude-x with r1, subagent claude-x with r2 and r3, and
    // main claude-y with r4. T has one.
    ASSERT_EQ(buckets.size(), 4);
    const QList<CodeSession> sessions = CodeSession::group(buckets);
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_EQ(sessions[0].sessionId, "T") << "latest end first";
    const CodeSession &s = sessions[1];
    EXPECT_EQ(s.id(), "A|S");
    // Subagent requests are counted apart but are also part of the four requests in the totals.
    EXPECT_EQ(s.subagentRequests, 2);
    EXPECT_EQ(s.totals.requests, 4);
    EXPECT_EQ(s.totals.input, 4);
    EXPECT_EQ(s.models, (QStringList{"claude-x", "claude-y"}));
    EXPECT_EQ(s.files, (QStringList{"/a", "/b", "/c"}));
    EXPECT_EQ(s.cwd, "/sub") << "the first bucket had no folder, the next one's is taken";
    EXPECT_EQ(s.start, at("2025-06-01T10:00:00Z"));
    EXPECT_EQ(s.end, at("2025-06-01T10:03:00Z"));
    // Active time is the sum over the buckets: 0 for r1, 60 + 60 for the subagent's, 60 for r4.
    EXPECT_DOUBLE_EQ(s.active, 180);
}

TEST(CodeSession, AnEarlierMainBucketGivesTheFolder)
{
    // Buckets arrive in any order when the caller passes them so; the earliest main
    // traffic names the session's folder.
    SourcedBucket later{"A", {}};
    // These buckets are made by hand, since bucketing would return them sorted by first response
    // and the later one could not come first.
    later.bucket.sessionId = "S";
    later.bucket.cwd = "/later";
    later.bucket.first = later.bucket.last = at("2025-06-02T10:00:00Z");
    SourcedBucket earlierSub = later;
    earlierSub.bucket.cwd = "/sub";
    earlierSub.bucket.subagent = true;
    earlierSub.bucket.first = earlierSub.bucket.last = at("2025-06-01T10:00:00Z");
    // Copied from the subagent bucket to keep its earlier date, so the two differ only in folder
    // and kind of traffic.
    SourcedBucket earlierMain = earlierSub;
    earlierMain.bucket.cwd = "/main";
    earlierMain.bucket.subagent = false;

    // An earlier start is not enough to replace a folder already found: the subagent bucket loses
    // to the later one, while the main bucket of the same time wins.
    EXPECT_EQ(CodeSession::group({later, earlierSub})[0].cwd, "/later");
    EXPECT_EQ(CodeSession::group({later, earlierMain})[0].cwd, "/main");
}

// The responses have different keys, so neither is dropped as a copy. The shared session id must
// not join them, and B comes first because it ends a minute later.
TEST(CodeSession, AccountsKeepTheirOwnSessions)
{
    const QList<CodeSession> sessions = CodeSession::group(ClaudeCodeLog::buckets(
        pairs({{"r1", "S", "2025-06-01T10:00:00Z", "A"}, {"r2", "S", "2025-06-01T10:01:00Z", "B"}}),
        utcZone));
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_EQ(sessions[0].id(), "B|S");
    EXPECT_EQ(sessions[1].id(), "A|S");
}

} // namespace

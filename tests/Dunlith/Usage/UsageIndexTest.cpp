/*
 * Runs UsageIndex::load over real log files in a temporary home and compares its buckets, its
 * statistics and the cache file it leaves. A load lists the logs of its sources, reads those whose
 * size or date differ from what it knows, takes the rest from memory or the cache, and writes the
 * cache when its content changed. Many tests therefore load once, change something on disk and
 * load again, and the counts of parsed logs show where the result came from. The cache is written
 * apart from the load, so a test waits for that write before it looks at the file.
 */
#include "Common/TestFiles.h"
#include "Usage/UsageCache.h"
#include "Usage/UsageIndex.h"
#include "UsageLogs/LargeLogFolder.h"
#include "UsageLogs/UsageLogLines.h"

#include "Common/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

using KelvoTest::readAll;

using KelvoTest::TestHome;
using namespace UsageLogLines;

namespace {

// A fixed offset of zero, so the days of the buckets don't depend on the time zone of the machine
// that runs the tests.
const QTimeZone utcZone(0);

// One response line of `session` keyed `key`, with `output` output tokens, at 10:`minute`.
QByteArray response(const QByteArray &session, const QByteArray &key, int output = 5,
                    int minute = 0)
{
    // Edits the template line by replacing text, so each pattern has to match it exactly. The
    // minute is padded to two digits: 4 turns "T10:00:" into "T10:04:". The closing newline lets
    // several responses be joined into one log.
    return assistantWith({{R"("sessionId":"s1")", R"("sessionId":")" + session + '"'},
                          {R"("requestId":"r1")", R"("requestId":")" + key + '"'},
                          {R"("output_tokens":5)", "\"output_tokens\":" + QByteArray::number(output)},
                          {"T10:00:", "T10:" + QByteArray::number(minute).rightJustified(2, '0') + ':'}})
           + '\n';
}

// Asks the system directly because the tests need the nanoseconds, while Qt's file dates stop at
// milliseconds.
timespec modifiedTime(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

// Returns nothing because GoogleTest's ASSERT macros need a void function. A failure leaves only
// this helper, not the test that called it.
void setModifiedTime(const QString &path, timespec when)
{
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Rewrites a log behind the index's back: same size, same modification date, other
// content. A load that still reports the old content did not read the file.
void swapContentKeepingDate(const QString &path, const QByteArray &bytes)
{
    // The new content must have exactly the old length, which is why the tests swap "r1" for "x9"
    // and one digit for another: a different size alone would make the index read the file.
    ASSERT_EQ(readAll(path).size(), bytes.size());
    // Taken before the file is opened, and put back only after close(), because truncating and
    // writing both move the date.
    const timespec when = modifiedTime(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    setModifiedTime(path, when);
}

// One short text for each bucket, in the order of the buckets: account, session, requests, output
// tokens, and ":sub" for a subagent. Two responses of 5 tokens in session A give "default:A:2:10".
// The order is part of what the tests compare.
QStringList requestKeys(const QList<SourcedBucket> &buckets)
{
    QStringList out;
    for (const SourcedBucket &b : buckets)
        out.append(b.account + ':' + b.bucket.sessionId + ':' + QString::number(b.bucket.totals.requests)
                   + ':' + QString::number(b.bucket.totals.output) + (b.bucket.subagent ? ":sub" : ""));
    return out;
}

// The helpers are public because the change functions in the tables below get the fixture as an
// argument and call them from outside the class.
class UsageIndexTest : public testing::Test
{
public:
    QString projects() const { return home.home() + "/.claude/projects"; }
    QString cache() const { return home.dataHome() + "/KelvoAI/usage-cache-v2.json"; }
    QString log(const QString &relative, const QByteArray &bytes) const
    {
        return home.writeFile("home/.claude/projects/" + relative, bytes);
    }
    QList<SourcedBucket> load(UsageIndex::Stats *stats = nullptr,
                              QList<UsageSource> sources = {})
    {
        // No sources means the default folder under the label "default". An empty list of sources
        // can therefore not be tested through this helper.
        if (sources.isEmpty())
            sources = {{"default", projects()}};
        const QList<SourcedBucket> buckets = UsageIndex::load(sources, cache(), utcZone, stats);
        // Without this wait a test could read the cache file, or replace it, while the load's
        // write is still under way.
        UsageIndex::waitForCacheWrite(cache());
        return buckets;
    }
    // Gives no value when the text can't be decoded, which the tests tell apart from a valid cache
    // without entries.
    std::optional<QHash<QString, UsageIndexEntry>> cachedEntries() const
    {
        QByteArray bytes = readAll(cache());
        return UsageCache::decode(bytes);
    }

    TestHome home;
};

TEST_F(UsageIndexTest, FirstLoadParsesEveryLogAndWritesTheCache)
{
    const QString a = log("-w-app/A.jsonl", response("A", "r1", 5, 0) + response("A", "r2", 5, 1));
    const QString sub = log("-w-app/A/subagents/agent-1.jsonl", response("A", "r3", 5, 2));
    const QString b = log("-w-other/B.jsonl", response("B", "r4", 5, 3));
    // The load has to create the cache's folder too, not just the file.
    ASSERT_FALSE(QFile::exists(home.dataHome() + "/KelvoAI"));

    UsageIndex::Stats stats;
    const QList<SourcedBucket> buckets = load(&stats);
    EXPECT_EQ(stats.files, 3);
    EXPECT_EQ(stats.parsed, 3);
    EXPECT_TRUE(stats.cacheWritten);
    // A subagent's responses get a bucket of their own even though they belong to the same
    // session, so A appears twice: 2 requests with 10 tokens, then 1 with 5.
    EXPECT_EQ(requestKeys(buckets), (QStringList{"default:A:2:10", "default:A:1:5:sub", "default:B:1:5"}));

    const auto entries = cachedEntries();
    ASSERT_TRUE(entries);
    // The entries are keyed by the full path of the log.
    EXPECT_EQ(QSet<QString>(entries->keyBegin(), entries->keyEnd()), (QSet<QString>{a, sub, b}));
    EXPECT_EQ(entries->value(a).size, QFileInfo(a).size());
    EXPECT_EQ(entries->value(a).records.size(), 2);
}

TEST_F(UsageIndexTest, SecondLoadReadsNoLog)
{
    const QString a = log("p/A.jsonl", response("A", "r1"));
    log("p/B.jsonl", response("B", "r2"));
    const QList<SourcedBucket> first = load();
    const QByteArray cacheBefore = readAll(cache());
    // Had the second load read this log, it would report 7 output tokens in place of 5.
    swapContentKeepingDate(a, response("A", "x9", 7));

    UsageIndex::Stats stats;
    EXPECT_EQ(load(&stats), first);
    EXPECT_EQ(stats.parsed, 0);
    EXPECT_FALSE(stats.cacheWritten) << "the same content is not written again";
    EXPECT_EQ(readAll(cache()), cacheBefore);
}

TEST_F(UsageIndexTest, AChangedLogIsParsedAgainAlone)
{
    const QString grown = log("p/A.jsonl", response("A", "r1"));
    const QString same = log("p/B.jsonl", response("B", "r2"));
    load();
    // Makes a needless reading visible: B would show 7 tokens. Its 5 tokens below, next to A's 5 +
    // 100 = 105, prove that only the grown log was read.
    swapContentKeepingDate(same, response("B", "x2", 7));
    {
        QFile f(grown);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(response("A", "r3", 100));
    }

    UsageIndex::Stats stats;
    EXPECT_EQ(requestKeys(load(&stats)), (QStringList{"default:A:2:105", "default:B:1:5"}));
    EXPECT_EQ(stats.parsed, 1);
    EXPECT_TRUE(stats.cacheWritten);
    EXPECT_EQ(cachedEntries()->value(grown).size, QFileInfo(grown).size());
}

struct DateMove
{
    std::string name;
    long nanoseconds;
    bool parsedAgain;

    friend void PrintTo(const DateMove &c, std::ostream *os) { *os << c.name; }
};

class ModifiedDateTable : public UsageIndexTest, public testing::WithParamInterface<DateMove>
{};

// The size stays the same throughout, so the date alone decides whether the log is read again. A
// difference below a millisecond is ignored; one of two milliseconds counts, backwards as well as
// forwards.
TEST_P(ModifiedDateTable, ToleratesAMillisecond)
{
    const QString a = log("p/A.jsonl", response("A", "r1"));
    setModifiedTime(a, {1'750'000'000, 250'000'000});
    load();
    // Division and remainder keep the sign: -2,000,000 ns gives 0 seconds and -2,000,000 ns, so
    // 250,000,000 becomes 248,000,000. Starting at a quarter of a second keeps that part from
    // going below zero, which utimensat would refuse. Two seconds give +2 and an unchanged
    // remainder.
    setModifiedTime(a, {1'750'000'000 + GetParam().nanoseconds / 1'000'000'000,
                        250'000'000 + GetParam().nanoseconds % 1'000'000'000});
    UsageIndex::Stats stats;
    load(&stats);
    EXPECT_EQ(stats.parsed, GetParam().parsedAgain ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(UsageIndex, ModifiedDateTable,
                         testing::Values(DateMove{"HalfAMillisecond", 500'000, false},
                                         DateMove{"TwoSeconds", 2'000'000'000, true},
                                         DateMove{"BackTwoMilliseconds", -2'000'000, true}),
                         [](const testing::TestParamInfo<DateMove> &info) { return info.param.name; });

struct BadCacheFile
{
    std::string name;
    QByteArray (*bytes)(const QByteArray &valid);

    friend void PrintTo(const BadCacheFile &c, std::ostream *os) { *os << c.name; }
};

class CorruptCacheTable : public UsageIndexTest, public testing::WithParamInterface<BadCacheFile>
{};

// The second load runs in the same process, which has just seen both logs. Parsing 2 of them shows
// that it doesn't lean on its memory when the cache file is no longer the one it knows, and that
// one bad record discards the entries of every log.
TEST_P(CorruptCacheTable, IsRebuiltFromTheLogs)
{
    log("p/A.jsonl", response("A", "r1"));
    log("p/B.jsonl", response("B", "r2"));
    const QList<SourcedBucket> expected = load();
    home.writeFile("home/.local/share/KelvoAI/usage-cache-v2.json", GetParam().bytes(readAll(cache())));

    UsageIndex::Stats stats;
    // The damage must not show in the result, only in the work done.
    EXPECT_EQ(load(&stats), expected);
    EXPECT_EQ(stats.parsed, 2);
    EXPECT_TRUE(stats.cacheWritten);
    ASSERT_TRUE(cachedEntries());
    EXPECT_EQ(cachedEntries()->size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    UsageIndex, CorruptCacheTable,
    testing::Values(
        BadCacheFile{"CutShort", [](const QByteArray &v) { return v.left(v.size() - 20); }},
        BadCacheFile{"RecordWithoutSubagent",
                     [](const QByteArray &v) { return QByteArray(v).replace(",\"subagent\":false", ""); }},
        BadCacheFile{"NotJson", [](const QByteArray &) { return QByteArray("\x00\xff garbage", 10); }},
        BadCacheFile{"Empty", [](const QByteArray &) { return QByteArray(); }}),
    [](const testing::TestParamInfo<BadCacheFile> &info) { return info.param.name; });

// A missing file counts like a damaged one: the process that wrote it still parses both logs
// again.
TEST_F(UsageIndexTest, ADeletedCacheIsRebuiltFromEveryLog)
{
    log("p/A.jsonl", response("A", "r1"));
    log("p/B.jsonl", response("B", "r2"));
    const QList<SourcedBucket> expected = load();
    ASSERT_TRUE(QFile::remove(cache()));

    UsageIndex::Stats stats;
    EXPECT_EQ(load(&stats), expected);
    EXPECT_EQ(stats.parsed, 2);
    ASSERT_TRUE(cachedEntries());
    EXPECT_EQ(cachedEntries()->size(), 2);
}

TEST_F(UsageIndexTest, ADeletedLogLeavesTheCacheAndTheResults)
{
    const QString a = log("p/A.jsonl", response("A", "r1"));
    const QString b = log("p/B.jsonl", response("B", "r2"));
    load();
    ASSERT_TRUE(QFile::remove(b));
    // The bucket and the cache entry go together, so the cache doesn't grow with logs that no
    // longer exist.
    EXPECT_EQ(requestKeys(load()), QStringList{"default:A:1:5"});
    EXPECT_EQ(cachedEntries()->keys(), QStringList{a});
}

// The folder and the dangling link match the name pattern of a log, so they count among the 3
// files, but neither gets a cache entry. That absence is what makes the next load try them again,
// and B then appears once the link has a target.
TEST_F(UsageIndexTest, AnUnreadableLogIsLeftOutAndTriedAgain)
{
    log("p/A.jsonl", response("A", "r1"));
    const QString target = home.path() + "/elsewhere/B.jsonl";
    ASSERT_TRUE(QDir().mkpath(projects() + "/q/odd.jsonl")) << "a folder is no log";
    ASSERT_TRUE(QFile::link(target, projects() + "/q/B.jsonl")) << "a link to nothing yet";

    UsageIndex::Stats stats;
    EXPECT_EQ(requestKeys(load(&stats)), QStringList{"default:A:1:5"});
    EXPECT_EQ(stats.files, 3);
    EXPECT_EQ(cachedEntries()->size(), 1);

    home.writeFile("elsewhere/B.jsonl", response("B", "r2"));
    EXPECT_EQ(requestKeys(load()), (QStringList{"default:A:1:5", "default:B:1:5"}));
}

TEST_F(UsageIndexTest, OnlyFoldersBelowTheSourceMarkSubagentLogs)
{
    // The source itself lies below a folder named "subagents". Only the part of the path after the
    // source may decide, or A.jsonl would be marked as well.
    const QString root = home.path() + "/subagents/projects";
    home.writeFile("subagents/projects/p/A.jsonl", response("A", "r1"));
    home.writeFile("subagents/projects/p/A/subagents/x.jsonl", response("A", "r2", 5, 1));
    EXPECT_EQ(requestKeys(load(nullptr, {{"acct", root}})),
              (QStringList{"acct:A:1:5", "acct:A:1:5:sub"}));
}

// Both labels point to one folder, so each response is found twice. The earlier source keeps it: 2
// requests, not 4, and no bucket for "second".
TEST_F(UsageIndexTest, ALogInTwoAccountsCountsOnceUnderTheFirst)
{
    log("p/A.jsonl", response("A", "r1") + response("A", "r2"));
    EXPECT_EQ(requestKeys(load(nullptr, {{"first", projects()}, {"second", projects()}})),
              QStringList{"first:A:2:10"});
}

// A source listed twice under one label (the same account given twice)
// gives each log twice: it counts once, on the first load and on every refresh after it.
TEST_F(UsageIndexTest, TheSameSourceTwiceCountsEachLogOnce)
{
    const QString a = log("p/A.jsonl", response("A", "r1") + response("A", "r2"));
    const QList<UsageSource> twice{{"first", projects()}, {"first", projects()}};
    EXPECT_EQ(requestKeys(load(nullptr, twice)), QStringList{"first:A:2:10"});
    {
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(response("A", "r3", 50, 1));
    }
    // 5 + 5 + 50 = 60 tokens in 3 requests. The appended line makes the refresh parse the log
    // again, where a doubled source could otherwise be counted twice.
    EXPECT_EQ(requestKeys(load(nullptr, twice)), QStringList{"first:A:3:60"});
}

// Claude Code may copy a response into a second log of the session while it is still being
// written: one copy then holds only the first, partial output count.
struct CopiedResponse
{
    std::string name;
    QString partialFile;
    QString wholeFile;

    friend void PrintTo(const CopiedResponse &c, std::ostream *os) { *os << c.name; }
};

class CopiedResponseTable : public UsageIndexTest, public testing::WithParamInterface<CopiedResponse>
{};

// Three lines with the same key count as one request with 390 tokens: neither the sum, 396, nor
// the 3 of a partial copy. Both name orders are tried, so keeping simply the first or the last
// file read would fail one of them.
TEST_P(CopiedResponseTable, CountsTheWholeCopy)
{
    log("p/" + GetParam().partialFile, response("S", "r1", 3));
    log("p/" + GetParam().wholeFile, response("S", "r1", 3) + response("S", "r1", 390));
    EXPECT_EQ(requestKeys(load()), QStringList{"default:S:1:390"});
}

INSTANTIATE_TEST_SUITE_P(UsageIndex, CopiedResponseTable,
                         testing::Values(CopiedResponse{"PartialCopyFirstByName", "a.jsonl", "b.jsonl"},
                                         CopiedResponse{"WholeCopyFirstByName", "b.jsonl", "a.jsonl"}),
                         [](const testing::TestParamInfo<CopiedResponse> &info) { return info.param.name; });

// A source whose folder doesn't exist is no error. The load still writes a cache, which decodes as
// an empty set of entries.
TEST_F(UsageIndexTest, MissingFoldersGiveNothing)
{
    UsageIndex::Stats stats;
    EXPECT_TRUE(load(&stats, {{"gone", home.path() + "/no/such/projects"}}).isEmpty());
    EXPECT_EQ(stats.files, 0);
    ASSERT_TRUE(cachedEntries());
    EXPECT_TRUE(cachedEntries()->isEmpty());
}

// The application's first refresh after a start: a process that has not read the cache yet.
// A copy of the cache under another name stands for it.
TEST_F(UsageIndexTest, AStartWithNoLogChangedReadsNoRecord)
{
    log("p/A.jsonl", response("A", "r1") + response("A", "r2", 7, 1));
    const QString b = log("p/B.jsonl", response("B", "r3", 5, 2));
    const QList<SourcedBucket> expected = load();
    const QString started = home.dataHome() + "/KelvoAI/started.json";
    ASSERT_TRUE(QFile::copy(cache(), started));

    UsageIndex::Stats stats;
    // The summary alone answers this load: the buckets are right although no record was decoded
    // and no log parsed.
    EXPECT_EQ(UsageIndex::load({{"default", projects()}}, started, utcZone, &stats), expected);
    EXPECT_FALSE(stats.recordsDecoded);
    EXPECT_EQ(stats.parsed, 0);
    EXPECT_FALSE(stats.cacheWritten);

    {
        QFile f(b);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(response("B", "r4", 100, 3));
    }
    // Once B has grown, the summary no longer fits. B is parsed (5 + 100 = 105 tokens), while A's
    // records (5 + 7 = 12) are decoded from the cache rather than read from its log.
    EXPECT_EQ(requestKeys(UsageIndex::load({{"default", projects()}}, started, utcZone, &stats)),
              (QStringList{"default:A:2:12", "default:B:2:105"}));
    EXPECT_TRUE(stats.recordsDecoded) << "the other log's records come from the cache";
    EXPECT_EQ(stats.parsed, 1);
}

// Each change may touch the logs, the copied cache file or the zone the load will use, hence the
// reference arguments.
struct StaleSummary
{
    std::string name;
    std::function<void(UsageIndexTest &, QString &started, QTimeZone &zone)> change;

    friend void PrintTo(const StaleSummary &c, std::ostream *os) { *os << c.name; }
};

class StaleSummaryTable : public UsageIndexTest, public testing::WithParamInterface<StaleSummary>
{};

// Whatever no longer matches the summary makes the start read the records again.
TEST_P(StaleSummaryTable, IsNotUsed)
{
    log("p/A.jsonl", response("A", "r1", 5, 0));
    load();
    QString started = home.dataHome() + "/KelvoAI/started.json";
    ASSERT_TRUE(QFile::copy(cache(), started));
    QTimeZone zone = utcZone;
    GetParam().change(*this, started, zone);

    UsageIndex::Stats stats;
    const QList<SourcedBucket> buckets = UsageIndex::load({{"default", projects()}}, started, zone, &stats);
    // Which of the two happens depends on the change: a cache cut short can't be decoded, so its
    // logs are parsed, while for a missing log or another zone the records in the cache still
    // serve.
    EXPECT_TRUE(stats.recordsDecoded || stats.parsed > 0);
    // A cache path without a file makes this load start from the logs alone, which gives the
    // result to compare with.
    QList<SourcedBucket> fresh = UsageIndex::load({{"default", projects()}}, home.path() + "/fresh.json", zone);
    EXPECT_EQ(buckets, fresh);
}

INSTANTIATE_TEST_SUITE_P(
    UsageIndex, StaleSummaryTable,
    testing::Values(
        StaleSummary{"AnotherTimeZone",
                     [](UsageIndexTest &, QString &, QTimeZone &zone) { zone = QTimeZone(-11 * 3600); }},
        StaleSummary{"ANewLog",
                     [](UsageIndexTest &t, QString &, QTimeZone &) { t.log("p/B.jsonl", response("B", "r2")); }},
        StaleSummary{"ALogGone",
                     [](UsageIndexTest &t, QString &, QTimeZone &) {
                         QFile::remove(t.projects() + "/p/A.jsonl");
                     }},
        StaleSummary{"CutShortAfterTheSummary",
                     [](UsageIndexTest &, QString &started, QTimeZone &) {
                         // The summary at the front stays intact; only the end of the entries is
                         // missing, so the number of bytes after it no longer agrees.
                         QByteArray text = readAll(started);
                         QFile f(started);
                         ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                         f.write(text.left(text.size() - 3));
                     }}),
    [](const testing::TestParamInfo<StaleSummary> &info) { return info.param.name; });

TEST_F(UsageIndexTest, ARefreshBucketsAgainOnlyTheLogsThatChanged)
{
    for (int i = 0; i < 4; ++i) {
        const QByteArray session = "S" + QByteArray::number(i);
        log("p/" + session + ".jsonl", response(session, session + "-r1", 5, i));
    }
    UsageIndex::Stats stats;
    load(&stats);
    EXPECT_EQ(stats.rebucketedLogs, 4);

    // The same Stats object is used for each load. The count falls from 4 to 0, so a load sets the
    // numbers afresh instead of adding to them.
    load(&stats);
    EXPECT_EQ(stats.rebucketedLogs, 0);
    EXPECT_EQ(stats.parsed, 0);

    {
        QFile f(projects() + "/p/S2.jsonl");
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(response("S2", "S2-r2", 50, 9));
    }
    // S2 has 5 + 50 = 55 tokens. The other three keep their buckets from the load before, and the
    // result still comes in the same order as a full one.
    EXPECT_EQ(requestKeys(load(&stats)),
              (QStringList{"default:S0:1:5", "default:S1:1:5", "default:S2:2:55", "default:S3:1:5"}));
    EXPECT_EQ(stats.rebucketedLogs, 1);
}

struct LogChange
{
    std::string name;
    std::function<void(UsageIndexTest &)> change;

    friend void PrintTo(const LogChange &c, std::ostream *os) { *os << c.name; }
};

class RefreshTable : public UsageIndexTest, public testing::WithParamInterface<LogChange>
{};

// A refresh in the same process, after one that found nothing new, still sees whatever
// changed since: it gives what a first load of the logs as they are now gives.
TEST_P(RefreshTable, SeesTheChange)
{
    log("p/A.jsonl", response("A", "r1", 5, 0) + response("A", "r2", 7, 1));
    log("p/B.jsonl", response("B", "r3", 5, 2));
    log("q/C.jsonl", response("C", "r4", 5, 3));
    load();
    UsageIndex::Stats stats;
    // This load finds nothing new, which sets up the state to test: a process that has a finished
    // result at hand and might give it out again.
    load(&stats);
    ASSERT_EQ(stats.parsed, 0);

    GetParam().change(*this);
    const QList<SourcedBucket> refreshed = load();
    const QList<SourcedBucket> fresh =
        UsageIndex::load({{"default", projects()}}, home.path() + "/fresh.json", utcZone);
    // Compared first as short texts, which make a failure easy to read; the next line then
    // compares every field.
    EXPECT_EQ(requestKeys(refreshed), requestKeys(fresh));
    EXPECT_EQ(refreshed, fresh);
}

INSTANTIATE_TEST_SUITE_P(
    UsageIndex, RefreshTable,
    testing::Values(
        LogChange{"Appended",
                  [](UsageIndexTest &t) {
                      QFile f(t.projects() + "/p/A.jsonl");
                      ASSERT_TRUE(f.open(QIODevice::Append));
                      f.write(response("A", "r5", 50, 4));
                  }},
        LogChange{"Truncated",
                  [](UsageIndexTest &t) {
                      QFile f(t.projects() + "/p/A.jsonl");
                      // Cuts exactly after the first line, so r2 disappears and no half line is
                      // left behind.
                      ASSERT_TRUE(f.resize(response("A", "r1", 5, 0).size()));
                  }},
        LogChange{"ReplacedWithAnotherDate",
                  [](UsageIndexTest &t) {
                      const QString path = t.projects() + "/p/B.jsonl";
                      const timespec before = modifiedTime(path);
                      swapContentKeepingDate(path, response("B", "x3", 8, 2));
                      // The size is unchanged, so the new date is the only sign of the change; 5
                      // seconds is far beyond the millisecond that is ignored.
                      setModifiedTime(path, {before.tv_sec + 5, before.tv_nsec});
                  }},
        LogChange{"Deleted", [](UsageIndexTest &t) { ASSERT_TRUE(QFile::remove(t.projects() + "/p/B.jsonl")); }},
        LogChange{"New", [](UsageIndexTest &t) { t.log("q/D.jsonl", response("D", "r6", 5, 5)); }},
        LogChange{"FolderRenamed",
                  [](UsageIndexTest &t) { ASSERT_TRUE(QDir().rename(t.projects() + "/q", t.projects() + "/z")); }}),
    [](const testing::TestParamInfo<LogChange> &info) { return info.param.name; });

// A cache file that could not be written is written by the next refresh, even when no log
// changed meanwhile.
TEST_F(UsageIndexTest, ACacheThatCouldNotBeWrittenIsWrittenByTheNextRefresh)
{
    log("p/A.jsonl", response("A", "r1"));
    const QString blocker = home.path() + "/blocked";
    const QString cachePath = blocker + "/usage-cache-v2.json";
    // A plain file with the name of the folder makes it impossible to create the folder, whatever
    // the rights of the user who runs the test.
    home.writeFile("blocked", "a file where the cache's folder should be");
    const QList<SourcedBucket> expected = UsageIndex::load({{"default", projects()}}, cachePath, utcZone);
    UsageIndex::waitForCacheWrite(cachePath);
    ASSERT_FALSE(QFile::exists(cachePath));

    ASSERT_TRUE(QFile::remove(blocker));
    UsageIndex::Stats stats;
    EXPECT_EQ(UsageIndex::load({{"default", projects()}}, cachePath, utcZone, &stats), expected);
    UsageIndex::waitForCacheWrite(cachePath);
    // With no cache file and no log parsed, the entries can only come from the memory of the first
    // load. That load's failed write must therefore not be remembered as done.
    EXPECT_EQ(stats.parsed, 0);
    EXPECT_TRUE(stats.cacheWritten);
    const auto written = UsageCache::decode(readAll(cachePath));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->size(), 1);
}

// Claude Code rewrites logs while we read them. Reading with read(2) sees a shorter file;
// a memory map of a file that shrinks would end the process with SIGBUS.
TEST_F(UsageIndexTest, ALogThatShrinksWhileReadIsHarmless)
{
    // 8 MiB make a reading long enough for the other thread to cut the file in the middle of it.
    QByteArray big;
    for (int i = 0; big.size() < (8 << 20); ++i)
        big += response("A", "r" + QByteArray::number(i));
    const QString path = log("p/A.jsonl", big);

    std::atomic<bool> done = false;
    std::thread rewriter([&] {
        while (!done) {
            ::truncate(QFile::encodeName(path).constData(), 0);
            QFile f(path);
            if (f.open(QIODevice::WriteOnly | QIODevice::Append))
                f.write(big.left(big.size() / 2));
        }
    });
    for (int i = 0; i < 20; ++i) {
        // Without a cache file each round has to read the log again instead of using what it
        // already knows.
        QFile::remove(cache());
        const QList<SourcedBucket> buckets = load();
        for (const SourcedBucket &b : buckets)
            EXPECT_EQ(b.bucket.sessionId, "A");
    }
    done = true;
    rewriter.join();
}

// The application quits during a long reading: the load stops between logs and pieces of a
// log, and the cache file stays as it was, whether there was one or not.
struct StoppedReading
{
    std::string name;
    bool cachedBefore; // an earlier load wrote the cache of the small log
};

class StoppedReadingTable : public UsageIndexTest, public testing::WithParamInterface<StoppedReading>
{};

// The small log is loaded first, which gives both the cache to protect and the result to compare
// with at the end. In the case without a cache the file is removed again before the large logs
// appear.
TEST_P(StoppedReadingTable, EndsMidwayAndLeavesTheCacheAsItWas)
{
    log("p/A.jsonl", response("A", "r1"));
    const QList<SourcedBucket> small = load();
    if (!GetParam().cachedBefore) {
        ASSERT_TRUE(QFile::remove(cache()));
    }
    const QByteArray cacheBefore = readAll(cache());
    const QString big = projects() + "/big";
    ASSERT_TRUE(writeLargeLogFolder(big, 1000, 4)) << "4 GB of logs to read";

    std::stop_source quit;
    std::optional<QList<SourcedBucket>> buckets;
    UsageIndex::Stats stats;
    std::thread reading([&] {
        // The load runs in a thread of its own because the test has to ask for the stop while it
        // is under way. This form of load takes the stop token and gives no buckets when it was
        // stopped.
        buckets = UsageIndex::load({{"default", projects()}}, cache(), utcZone, quit.get_token(), &stats);
    });
    const qint64 self = QCoreApplication::applicationPid();
    // EXPECT and not ASSERT: the stop and the join below must happen even if the large logs were
    // never seen open, or the thread would outlive the variables it refers to.
    EXPECT_TRUE(QTest::qWaitFor([&] { return KelvoTest::holdsFileOpenBelow(self, big); }, 20000));
    quit.request_stop();
    // `buckets` and `stats` belong to the other thread until this returns; only then may they be
    // read.
    reading.join();
    UsageIndex::waitForCacheWrite(cache());

    EXPECT_FALSE(buckets);
    EXPECT_LT(stats.parsed, stats.files) << "the logs after the stop were not read";
    EXPECT_EQ(QFile::exists(cache()), GetParam().cachedBefore);
    EXPECT_EQ(readAll(cache()), cacheBefore);

    // What the stopped load left is sound: the next load sees the logs as they are.
    ASSERT_TRUE(QDir(big).removeRecursively());
    EXPECT_EQ(load(), small);
    EXPECT_TRUE(cachedEntries());
}

INSTANTIATE_TEST_SUITE_P(UsageIndex, StoppedReadingTable,
                         testing::Values(StoppedReading{"FirstReading", false},
                                         StoppedReading{"WithACache", true}),
                         [](const testing::TestParamInfo<StoppedReading> &info) { return info.param.name; });

} // namespace

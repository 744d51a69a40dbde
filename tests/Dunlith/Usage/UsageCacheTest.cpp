/*
 * Checks the JSON text in which UsageCache stores log entries: an optional summary first, then one
 * member per log path with its size, date and records. The helpers build samples full of awkward
 * values. The round-trip tests encode and decode them, while other tests read the text with Qt's
 * own JSON parser or decode text written by hand. The table of bad texts mixes short literals with
 * valid encodings damaged at one spot, because decode must give no result at all rather than part
 * of the entries.
 */
#include "Usage/UsageCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The strings need escapes in JSON (quotes, a backslash, a newline, a control character) or
// several bytes in UTF-8, so a slip in writing or reading shows up as an unequal entry. The second
// record has no files and a false flag, so both forms of each are covered.
UsageIndexEntry sampleEntry()
{
    UsageRecord record;
    record.requestId = "req_\"quoted\"\\";
    record.sessionId = "s1";
    record.date = QDateTime(QDate(2025, 6, 1), QTime(10, 0, 0, 123), Qt::UTC);
    record.model = "claude-x";
    record.cwd = "/w/répertoire/日本/😀\n";
    // 9007199254740993 is 2^53 + 1, the first whole number a double can't hold: a count that
    // passed through one would come back as 9007199254740992.
    record.totals = {10, 250, 3, 9007199254740993LL, 1};
    record.files = {"/w/a", "/w/\x01odd"};
    record.subagent = true;
    UsageRecord second = record;
    second.requestId = "req_2";
    second.files.clear();
    second.subagent = false;
    return {4096, QDateTime(QDate(2025, 6, 2), QTime(8, 0, 0, 1), Qt::UTC), {record, second}};
}

TEST(UsageCache, RoundTripsEveryField)
{
    const QString oddName = "/logs/\"odd\"\\/é\t.jsonl";
    // The second log has size 0, no records and the date of 1970, which lies before 2001 and so
    // becomes a negative number of seconds.
    const UsageCache::Entries entries{{"/logs/a.jsonl", sampleEntry()},
                                      {"/logs/empty.jsonl", {0, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), {}}},
                                      {oddName, sampleEntry()}};
    const QByteArray json = UsageCache::encode(entries);
    EXPECT_FALSE(json.contains('\n')) << "compact text";
    const auto decoded = UsageCache::decode(json);
    ASSERT_TRUE(decoded);
    // Checked before the values, because value() gives a default entry for a missing key instead
    // of failing.
    ASSERT_EQ(decoded->size(), 3);
    EXPECT_EQ(decoded->value("/logs/a.jsonl"), sampleEntry());
    EXPECT_EQ(decoded->value("/logs/empty.jsonl"), entries[1].second);
    EXPECT_EQ(decoded->value(oddName), sampleEntry());
}

// The two buckets differ only in files, subagent flag and active time, so a member lost or carried
// over from the first to the second on reading would be noticed.
UsageCache::Summary sampleSummary()
{
    SourcedBucket bucket;
    bucket.account = "Work \"quoted\"";
    bucket.bucket.sessionId = "s1";
    bucket.bucket.day = QDateTime(QDate(2025, 6, 1), QTime(0, 0), Qt::UTC);
    bucket.bucket.model = "claude-x";
    bucket.bucket.cwd = "/w/répertoire";
    bucket.bucket.first = QDateTime(QDate(2025, 6, 1), QTime(10, 0, 0, 123), Qt::UTC);
    bucket.bucket.last = QDateTime(QDate(2025, 6, 1), QTime(11, 30, 0, 7), Qt::UTC);
    bucket.bucket.totals = {10, 250, 3, 9007199254740993LL, 4};
    bucket.bucket.files = {"/w/a", "/w/b"};
    bucket.bucket.subagent = true;
    bucket.bucket.active = 1234.567;
    SourcedBucket other = bucket;
    other.bucket.files.clear();
    other.bucket.subagent = false;
    other.bucket.active = 0;
    return {"Europe/Paris",
            {{"Work", "/logs/a.jsonl", 4096, QDateTime(QDate(2025, 6, 2), QTime(8, 0, 0, 1), Qt::UTC)}},
            {bucket, other}};
}

TEST(UsageCache, TheSummaryRoundTripsAndLeavesTheEntriesAsTheyAre)
{
    const UsageCache::Entries entries{{"/logs/a.jsonl", sampleEntry()}};
    const QByteArray json = UsageCache::encode(entries, sampleSummary());
    EXPECT_TRUE(json.startsWith("{\"summary\":"));
    EXPECT_EQ(UsageCache::decodeSummary(json), sampleSummary());
    const auto decoded = UsageCache::decode(json);
    ASSERT_TRUE(decoded);
    // The summary shares the root object with the logs, so decode has to step over it: a second
    // key here would mean it was taken for a log.
    EXPECT_EQ(decoded->keys(), QStringList{"/logs/a.jsonl"});
    EXPECT_EQ(decoded->value("/logs/a.jsonl"), sampleEntry());
}

// The summary says how many bytes follow it: a file cut short is known without reading on.
TEST(UsageCache, ASummaryIsRefusedWhenTheFileIsNotWhole)
{
    const QByteArray json = UsageCache::encode({{"/logs/a.jsonl", sampleEntry()}}, sampleSummary());
    EXPECT_FALSE(UsageCache::decodeSummary(json.left(json.size() - 1)));
    // With the space the text is still valid JSON, but one byte longer than announced: the count
    // refuses it, not the syntax.
    EXPECT_FALSE(UsageCache::decodeSummary(json + " "));
    EXPECT_FALSE(UsageCache::decodeSummary(UsageCache::encode({{"/logs/a.jsonl", sampleEntry()}})))
        << "a cache without summary";
}

TEST(UsageCache, DatesAreSecondsSince2001)
{
    const QJsonObject root = QJsonDocument::fromJson(UsageCache::encode({{"/a.jsonl", sampleEntry()}})).object();
    const QJsonObject entry = root.value("/a.jsonl").toObject();
    // 2001 began at Unix second 978307200, and 2 June 2025, 08:00 UTC is 1748851200: the
    // difference is 770544000, and the millisecond stays as .001.
    EXPECT_DOUBLE_EQ(entry.value("modified").toDouble(), 770544000.001);
    const QJsonObject record = entry.value("records").toArray().at(0).toObject();
    EXPECT_DOUBLE_EQ(record.value("date").toDouble(), 770464800.123);
    // QJsonObject gives its keys sorted, so these lists fix which members are written, not their
    // order in the text.
    EXPECT_EQ(record.keys(), (QStringList{"cwd", "date", "files", "model", "requestId",
                                         "sessionId", "subagent", "totals"}));
    EXPECT_EQ(record.value("totals").toObject().keys(),
              (QStringList{"cacheRead", "cacheWrite", "input", "output", "requests"}));
}

TEST(UsageCache, ReadsAnyMemberOrderAndLayout)
{
    const QByteArray json = R"({ "/a.jsonl" : { "records" : [ { "totals" : { "requests" : 1,
        "cacheWrite" : 0, "cacheRead" : 0, "output" : 2, "input" : 1 }, "subagent" : false,
        "files" : [ ], "cwd" : "", "model" : "m", "date" : 0, "sessionId" : "s",
        "requestId" : "r" } ], "modified" : 1.5, "size" : 7 } })";
    const auto decoded = UsageCache::decode(json);
    ASSERT_TRUE(decoded);
    const UsageIndexEntry entry = decoded->value("/a.jsonl");
    EXPECT_EQ(entry.size, 7);
    // 978307200000 ms up to the start of 2001, plus 1500 ms.
    EXPECT_EQ(entry.modified.toMSecsSinceEpoch(), 978307201500LL);
    ASSERT_EQ(entry.records.size(), 1);
    EXPECT_EQ(entry.records[0].totals, (UsageTotals{1, 2, 0, 0, 1}));
}

struct BadCache
{
    std::string name;
    QByteArray json;

    // GoogleTest finds this function through the argument's type and prints the name in a failure
    // instead of the struct's bytes.
    friend void PrintTo(const BadCache &c, std::ostream *os) { *os << c.name; }
};

class BadCacheTable : public testing::TestWithParam<BadCache>
{};

TEST_P(BadCacheTable, FailsWhole)
{
    EXPECT_FALSE(UsageCache::decode(GetParam().json));
}

QByteArray valid()
{
    return UsageCache::encode({{"/a.jsonl", sampleEntry()}, {"/b.jsonl", sampleEntry()}});
}

// Replaces the last occurrence of `from`, so that a decoder has already read good data when it
// meets the damage. It ends the run when the text is absent: the JSON would stay valid and the
// case would no longer test what its name says.
QByteArray validWith(const QByteArray &from, const QByteArray &to)
{
    QByteArray json = valid();
    const qsizetype at = json.lastIndexOf(from);
    if (at < 0)
        qFatal("no %s", from.constData());
    return json.replace(at, from.size(), to);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. DateOutOfRange is a well-formed number, but 1e300 seconds don't fit in a 64-bit
// count of milliseconds. NameWithARawNewline breaks the JSON rule that control characters inside a
// string are escaped.
INSTANTIATE_TEST_SUITE_P(
    UsageCache, BadCacheTable,
    testing::Values(BadCache{"Empty", ""},
                    BadCache{"CutShort", valid().left(valid().size() / 2)},
                    BadCache{"NotAnObject", "[]"},
                    BadCache{"EntryThatIsNotAnObject", R"({"/a.jsonl":[]})"},
                    BadCache{"TextAfterTheObject", valid() + "x"},
                    BadCache{"MissingComma", validWith(",\"/b.jsonl\"", "\"/b.jsonl\"")},
                    BadCache{"NameWithARawNewline", R"({"/a
.jsonl":{"size":1,"modified":0,"records":[]}})"},
                    BadCache{"RecordWithoutSubagent", validWith(",\"subagent\":false", "")},
                    BadCache{"TotalsMemberAsText", validWith("\"requests\":1", "\"requests\":\"1\"")},
                    BadCache{"FractionalCount", validWith("\"input\":10", "\"input\":10.5")},
                    BadCache{"FileThatIsNotText", validWith("[\"/w/a\"", "[7")},
                    BadCache{"EntryWithoutSize", validWith("\"size\":4096,", "")},
                    BadCache{"DateAsText", validWith("\"date\":770464800.123", "\"date\":\"x\"")},
                    BadCache{"DateOutOfRange", validWith("\"date\":770464800.123", "\"date\":1e300")},
                    BadCache{"NullModel", validWith("\"model\":\"claude-x\"", "\"model\":null")}),
    [](const testing::TestParamInfo<BadCache> &info) { return info.param.name; });

} // namespace

/*
 * Feeds ClaudeCodeLog logs of one JSON object per line and compares the records it reads with
 * one-line summaries. Many cases take a valid assistant line and replace parts of its text, which
 * shows what a single change costs: nothing, the usage, the edited files or the whole record.
 * Lines of one response merge under the request id, else the message id, else session and
 * timestamp. Tables of cases share one parameterized test, timestamps have their own, and single
 * tests cover dates, long lines and the search for the marker.
 */
#include "Usage/ClaudeCodeLog.h"
#include "UsageLogs/UsageLogLines.h"

#include <QDateTime>

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace UsageLogLines;

namespace {

// requestId|sessionId|model|cwd|input,output,cacheRead,cacheWrite,requests|files|main or sub
QString summary(const UsageRecord &r)
{
    const QStringList counts{QString::number(r.totals.input), QString::number(r.totals.output),
                             QString::number(r.totals.cacheRead),
                             QString::number(r.totals.cacheWrite),
                             QString::number(r.totals.requests)};
    return QStringList{r.requestId, r.sessionId, r.model, r.cwd, counts.join(','),
                       r.files.join(';'), r.subagent ? "sub" : "main"}
        .join('|');
}

// Keeps the order parse() returns, so a comparison also checks the order of records and how many
// there are.
QStringList summaries(const QList<UsageRecord> &records)
{
    QStringList out;
    for (const UsageRecord &r : records)
        out.append(summary(r));
    return out;
}

// The record of the unchanged line: 10 input, 5 output, 3 cache-read and 2 cache-write tokens, one
// request and no edited file, hence the two bars before "main". A case expecting this says its
// change made no difference.
const QString plain = "r1|s1|claude-x|/w|10,5,3,2,1||main";

struct ReaderCase
{
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within its table.
    std::string name;
    QByteArray bytes;
    // Handed to parse() for the log as a whole. True marks the records as a subagent's even where
    // the line says "isSidechain":false.
    bool subagent;
    QStringList expected;

    // Found by GoogleTest when it prints a parameter; the name alone keeps whole logs out of the
    // failure output.
    friend void PrintTo(const ReaderCase &c, std::ostream *os) { *os << c.name; }
};

// Holds no state. Each table below instantiates it under its own prefix, which tells in a test's
// name which table it came from.
class ReaderTable : public testing::TestWithParam<ReaderCase>
{};

TEST_P(ReaderTable, ReadsTheRecordsOfTheLog)
{
    const ReaderCase &c = GetParam();
    // A line that cannot be used is simply absent from the result, so an expected empty list means
    // that the line was skipped.
    EXPECT_EQ(summaries(ClaudeCodeLog::parse(c.bytes, c.subagent)), c.expected);
}

// The same response under another request id, so a log with both lines gives two records. In the
// carriage-return case the \r stays at the end of the line, where JSON takes it as whitespace. In
// the cut-off case the last 12 bytes are gone, the object is not closed, and only the first line
// counts.
const QByteArray r2 = assistantWith({{R"("requestId":"r1")", R"("requestId":"r2")"}});

// A record needs the exact marker without blanks, a line that is itself of type assistant, a
// session, a readable timestamp and a message with a model other than "<synthetic>". A missing cwd
// or usage is allowed and reads as empty or zeros, with the request still counted. A wrong type is
// not the same as a missing value: in isSidechain, requestId, cwd, message or type it drops the
// line, and in one counter it zeroes all four token counts. Null counts as absent, so a null
// counter loses only itself.
INSTANTIATE_TEST_SUITE_P(
    ClaudeCodeLog, ReaderTable,
    testing::Values(
        ReaderCase{"EmptyData", "", false, {}},
        ReaderCase{"OneLineWithoutNewline", assistant, false, {plain}},
        ReaderCase{"CarriageReturnsStayInTheLine", assistant + "\r\n" + r2 + "\r\n", false,
                   {plain, "r2|s1|claude-x|/w|10,5,3,2,1||main"}},
        ReaderCase{"CutOffLastLineIsSkipped", assistant + "\n" + r2.left(r2.size() - 12), false,
                   {plain}},
        ReaderCase{"MarkerWithABlankIsNeverDecoded",
                   assistantWith({{R"("type":"assistant")", R"("type": "assistant")"}}), false, {}},
        ReaderCase{"MarkerInsideAUserLine",
                   R"({"type":"user","sessionId":"s1","timestamp":"2025-06-01T10:00:00Z",)"
                   R"("toolUseResult":{"type":"assistant","message":{"model":"claude-x"}}})",
                   false, {}},
        ReaderCase{"SyntheticModel", assistantWith({{"claude-x", "<synthetic>"}}), false, {}},
        ReaderCase{"NoModel", assistantWith({{R"("model":"claude-x",)", ""}}), false, {}},
        ReaderCase{"NoSession", assistantWith({{R"("sessionId":"s1",)", ""}}), false, {}},
        ReaderCase{"NoTimestamp",
                   assistantWith({{R"("timestamp":"2025-06-01T10:00:00.000Z",)", ""}}), false, {}},
        ReaderCase{"UnparsableTimestamp",
                   assistantWith({{"2025-06-01T10:00:00.000Z", "yesterday"}}), false, {}},
        ReaderCase{"NoMessage",
                   R"({"type":"assistant","sessionId":"s1","timestamp":"2025-06-01T10:00:00Z"})",
                   false, {}},
        ReaderCase{"NoCwd", assistantWith({{R"("cwd":"/w",)", ""}}), false,
                   {"r1|s1|claude-x||10,5,3,2,1||main"}},
        ReaderCase{"NoUsage",
                   assistantWith({{R"("usage":{"input_tokens":10,"output_tokens":5,)"
                                   R"("cache_read_input_tokens":3,"cache_creation_input_tokens":2},)",
                                   ""}}),
                   false, {"r1|s1|claude-x|/w|0,0,0,0,1||main"}},
        ReaderCase{"UsageIsAString",
                   assistantWith({{R"({"input_tokens":10,"output_tokens":5,)"
                                   R"("cache_read_input_tokens":3,"cache_creation_input_tokens":2})",
                                   R"("lots")"}}),
                   false, {"r1|s1|claude-x|/w|0,0,0,0,1||main"}},
        ReaderCase{"OneCounterIsAStringEmptiesTheUsage",
                   assistantWith({{R"("output_tokens":5)", R"("output_tokens":"5")"}}), false,
                   {"r1|s1|claude-x|/w|0,0,0,0,1||main"}},
        ReaderCase{"NullCounterCountsZero",
                   assistantWith({{R"("output_tokens":5)", R"("output_tokens":null)"}}), false,
                   {"r1|s1|claude-x|/w|10,0,3,2,1||main"}},
        ReaderCase{"SidechainMarksASubagentRecord",
                   assistantWith({{R"("isSidechain":false)", R"("isSidechain":true)"}}), false,
                   {"r1|s1|claude-x|/w|10,5,3,2,1||sub"}},
        ReaderCase{"SubagentLogMarksEveryRecord", assistant, true,
                   {"r1|s1|claude-x|/w|10,5,3,2,1||sub"}},
        ReaderCase{"SidechainOfTheWrongTypeDropsTheLine",
                   assistantWith({{R"("isSidechain":false)", R"("isSidechain":"yes")"}}), false, {}},
        ReaderCase{"RequestIdOfTheWrongTypeDropsTheLine",
                   assistantWith({{R"("requestId":"r1")", R"("requestId":7)"}}), false, {}},
        ReaderCase{"CwdOfTheWrongTypeDropsTheLine",
                   assistantWith({{R"("cwd":"/w")", R"("cwd":["/w"])"}}), false, {}},
        ReaderCase{"NullCwdIsAbsent", assistantWith({{R"("cwd":"/w")", R"("cwd":null)"}}), false,
                   {"r1|s1|claude-x||10,5,3,2,1||main"}},
        ReaderCase{"MessageOfTheWrongTypeDropsTheLine",
                   R"({"type":"assistant","sessionId":"s1","timestamp":"2025-06-01T10:00:00Z",)"
                   R"("message":"claude-x"})",
                   false, {}},
        ReaderCase{"TypeOfTheWrongTypeDropsTheLine",
                   R"({"kind":{"type":"assistant"},"type":1,"sessionId":"s1",)"
                   R"("timestamp":"2025-06-01T10:00:00Z","message":{"model":"claude-x"}})",
                   false, {}}),
    [](const testing::TestParamInfo<ReaderCase> &info) { return info.param.name; });

// Text that is not valid Unicode elsewhere in the line does not cost the response its usage.
const QByteArray textBlock = R"([{"type":"text","text":"hi"}])";

INSTANTIATE_TEST_SUITE_P(
    ClaudeCodeLogUnicode, ReaderTable,
    testing::Values(
        ReaderCase{"EscapedLoneHighSurrogate",
                   assistantWith({{textBlock, R"([{"type":"text","text":"cut \ud83d here"}])"}}), false,
                   {plain}},
        ReaderCase{"EscapedLoneLowSurrogate",
                   assistantWith({{textBlock, R"([{"type":"text","text":"\uDE00 tail"}])"}}), false,
                   {plain}},
        ReaderCase{"HighSurrogateBeforeAnotherEscape",
                   assistantWith({{textBlock, R"([{"type":"text","text":"\ud83d\u0041"}])"}}), false,
                   {plain}},
        ReaderCase{"ByteThatIsNotUtf8",
                   assistantWith({{textBlock, "[{\"type\":\"text\",\"text\":\"caf\xe9\"}]"}}), false,
                   {plain}},
        ReaderCase{"CutUtf8SequenceAtTheEndOfAText",
                   assistantWith({{textBlock, "[{\"type\":\"text\",\"text\":\"x\xf0\x9f\x98\"}]"}}),
                   false, {plain}},
        // Only the bad sequences change: an escaped backslash before "u" stays text.
        ReaderCase{"BadTextInAnEditedPathIsReplaced",
                   assistantWith({{textBlock, toolUse("Edit", "{\"file_path\":\"/w/\\ud83d\\\\ud83d\xe9.txt\"}")}}),
                   false, {QString::fromUtf8("r1|s1|claude-x|/w|10,5,3,2,1|/w/\xEF\xBF\xBD\\ud83d\xEF\xBF\xBD.txt|main")}},
        ReaderCase{"LeadingUFeffStaysInAPath",
                   assistantWith({{textBlock, toolUse("Edit", "{\"file_path\":\"\xEF\xBB\xBF/w/a\"}")}}), false,
                   {QString::fromUtf8("r1|s1|claude-x|/w|10,5,3,2,1|\xEF\xBB\xBF/w/a|main")}},
        ReaderCase{"BadTextAndCutUsageIsStillSkipped",
                   assistantWith({{textBlock, R"([{"type":"text","text":"\ud83d"}])"},
                                  {R"("cache_creation_input_tokens":2})", R"("cache_creation_input_tokens":)"}}),
                   false, {}}),
    [](const testing::TestParamInfo<ReaderCase> &info) { return info.param.name; });

// A number that the JSON parser cannot hold, in a member the reader does not look at (a tool
// argument chosen by the model), does not cost the response its usage; in a counter it empties
// the usage as any counter that is not a whole number within 64 bits does.
QByteArray withArgument(const QByteArray &number, const QByteArray &path = "/w/a")
{
    // The number goes in without quotes, so the caller can also pass a list such as [1e-400,
    // 1e400] or something that is no JSON at all, such as 1e400x.
    return assistantWith({{textBlock, toolUse("Edit", R"({"file_path":")" + path + R"(","limit":)" + number + "}")}});
}

// What withArgument() gives with its default path when nothing is lost: the full usage and /w/a as
// the edited file.
const QString edited = "r1|s1|claude-x|/w|10,5,3,2,1|/w/a|main";

// A double ends near 1.8e308, so 1e400 and a 1 followed by 400 zeros are beyond it. The same
// digits inside a quoted path must come out unchanged, so numbers have to be told apart from text.
// One case has a number and a bad byte in the same line, and both have to be coped with at once.
// 1e400x is not a number, and its line is dropped.
INSTANTIATE_TEST_SUITE_P(
    ClaudeCodeLogNumbers, ReaderTable,
    testing::Values(
        ReaderCase{"LargestUnsignedInteger", withArgument("18446744073709551615"), false, {edited}},
        ReaderCase{"IntegerBeyond64Bits", withArgument("100000000000000000000"), false, {edited}},
        ReaderCase{"NegativeIntegerBeyond64Bits", withArgument("-9223372036854775809"), false, {edited}},
        ReaderCase{"IntegerBeyondADouble", withArgument("1" + QByteArray(400, '0')), false, {edited}},
        ReaderCase{"BeyondADouble", withArgument("1e400"), false, {edited}},
        ReaderCase{"NegativeBeyondADouble", withArgument("-1.5E+400"), false, {edited}},
        ReaderCase{"BelowADouble", withArgument("[1e-400, 1e400]"), false, {edited}},
        ReaderCase{"DigitsInATextStayText",
                   withArgument("1e400", "/w/100000000000000000000-1e400"), false,
                   {"r1|s1|claude-x|/w|10,5,3,2,1|/w/100000000000000000000-1e400|main"}},
        ReaderCase{"WithTextThatIsNotUtf8", withArgument("[1e400, \"caf\xe9\"]"), false, {edited}},
        ReaderCase{"ACounterBeyond64BitsEmptiesTheUsage",
                   assistantWith({{R"("output_tokens":5)", R"("output_tokens":100000000000000000000)"}}), false,
                   {"r1|s1|claude-x|/w|0,0,0,0,1||main"}},
        ReaderCase{"NotANumberStillDropsTheLine", withArgument("1e400x"), false, {}}),
    [](const testing::TestParamInfo<ReaderCase> &info) { return info.param.name; });

// Numbers a model writes into a tool argument, as texts: integers beyond 64 bits, the forms
// JavaScript writes for them (JSON.stringify({x: 2 ** 64}) gives 18446744073709552000), and
// exponents beyond any double. Each is read as a limit and as the last of a list of ids.
struct ArgumentNumber
{
    // Appended to "Limit" or "Ids" to form a test name, so the same rules hold as for
    // ReaderCase::name.
    const char *name;
    QByteArray text;
};

// The values sit around the limits: 18446744073709551615 is the largest unsigned 64-bit integer
// and the next entry up is one more, while 9223372036854775808 is one above the largest signed
// one. In the last three the exponent itself is at the signed limit or beyond 64 bits, so it
// cannot simply be added to or held in an integer.
const ArgumentNumber argumentNumbers[] = {
    {"TwoToThe64", "18446744073709551616"},
    {"TwoToThe64PlusOne", "18446744073709551617"},
    {"TwoToThe65", "36893488147419103232"},
    {"MinusTwoToThe64", "-18446744073709551616"},
    {"TwentyDigits", "98765432109876543210"},
    {"TwentyOneDigits", "123456789012345678901"},
    {"TwentyTwoDigits", "1234567890123456789012"},
    {"TwentyThreeDigits", "12345678901234567890123"},
    {"TwoToThe64AsJavaScriptWritesIt", "18446744073709552000"},
    {"TwentyOneDigitsAsJavaScriptWritesThem", "123456789012345680000"},
    {"TwentyNinesAsJavaScriptWritesThem", "99999999999999990000"},
    {"NegativeAsJavaScriptWritesIt", "-12345678901234567000"},
    {"TwentyNines", "99999999999999999999"},
    {"LargestUnsignedInteger", "18446744073709551615"},
    {"TwoToThe63", "9223372036854775808"},
    {"OneE20", "1e20"},
    {"OneE400", "1e400"},
    {"ExponentOfTheLargestInteger", "1e9223372036854775807"},
    {"NegativeExponentOfTheLargestInteger", "-1e9223372036854775807"},
    {"ExponentBeyond64Bits", "1e99999999999999999999"},
};

// Makes two cases of each number, with different prefixes to keep the names unique. All expect the
// same record, since neither limit nor ids is read for the usage or the edited files.
std::vector<ReaderCase> argumentCases()
{
    std::vector<ReaderCase> cases;
    for (const ArgumentNumber &number : argumentNumbers) {
        cases.push_back({std::string("Limit") + number.name, withArgument(number.text), false, {edited}});
        // Here a closing bracket follows the number, where withArgument() puts a closing brace;
        // the end of the number has to be found before either.
        cases.push_back({std::string("Ids") + number.name,
                         assistantWith({{textBlock, toolUse("Edit", R"({"file_path":"/w/a","ids":[1,2,)" + number.text + "]}")}}),
                         false, {edited}});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ClaudeCodeLogArgumentNumbers, ReaderTable, testing::ValuesIn(argumentCases()),
                         [](const testing::TestParamInfo<ReaderCase> &info) { return info.param.name; });

// A counter the usage reads is a count: a number that is negative, or that is beyond 64 bits
// (whatever form the line's repair gives it), empties the usage rather than counting.
QByteArray withOutputTokens(const QByteArray &number)
{
    // Swaps only the value of output_tokens and leaves the other three counters valid, so a case
    // shows whether a bad value takes them along.
    return assistantWith({{R"("output_tokens":5)", R"("output_tokens":)" + number}});
}

// All four token counts are 0 although only one was bad; the request itself still counts.
const QString noTokens = "r1|s1|claude-x|/w|0,0,0,0,1||main";

// The limit lies between 9223372036854775807, which counts in full, and 9223372036854775808, which
// empties the usage. The form of a number does not matter, only its value: 5e0 counts as 5 and -0
// as 0 with the other counters kept, while -5.0 is negative and empties the usage.
INSTANTIATE_TEST_SUITE_P(
    ClaudeCodeLogCounters, ReaderTable,
    testing::Values(
        ReaderCase{"BelowTheSmallestInteger", withOutputTokens("-9223372036854775809"), false, {noTokens}},
        ReaderCase{"TwoToThe63", withOutputTokens("9223372036854775808"), false, {noTokens}},
        ReaderCase{"TwoToThe64", withOutputTokens("18446744073709551616"), false, {noTokens}},
        ReaderCase{"AsJavaScriptWritesTwoToThe64", withOutputTokens("18446744073709552000"), false, {noTokens}},
        ReaderCase{"ExponentOfTheLargestInteger", withOutputTokens("1e9223372036854775807"), false, {noTokens}},
        ReaderCase{"Negative", withOutputTokens("-5"), false, {noTokens}},
        ReaderCase{"NegativeWithAFraction", withOutputTokens("-5.0"), false, {noTokens}},
        ReaderCase{"MinusZero", withOutputTokens("-0"), false, {"r1|s1|claude-x|/w|10,0,3,2,1||main"}},
        ReaderCase{"WholeNumberWithAnExponent", withOutputTokens("5e0"), false, {plain}},
        ReaderCase{"LargestInteger", withOutputTokens("9223372036854775807"), false,
                   {"r1|s1|claude-x|/w|10,9223372036854775807,3,2,1||main"}}),
    [](const testing::TestParamInfo<ReaderCase> &info) { return info.param.name; });

// Keys and the merge of repeated lines of one response.
INSTANTIATE_TEST_SUITE_P(
    ClaudeCodeLogKeys, ReaderTable,
    testing::Values(
        // Claude Code writes one line per content block; the last holds the real counts.
        ReaderCase{"RepeatedLinesMergeFilesAndTakeTheLargestCounts",
                   assistantWith({{R"("output_tokens":5)", R"("output_tokens":1)"}}) + "\n"
                       + assistantWith({{R"("output_tokens":5)", R"("output_tokens":1)"},
                                        {R"([{"type":"text","text":"hi"}])",
                                         toolUse("Edit", R"({"file_path":"/w/a.txt"})")}})
                       + "\n"
                       + assistantWith({{R"("output_tokens":5)", R"("output_tokens":250)"},
                                        {R"([{"type":"text","text":"hi"}])",
                                         toolUse("Write", R"({"file_path":"/w/b.txt"})")},
                                        {"2025-06-01T10:00:00.000Z", "2025-06-01T10:00:09.000Z"},
                                        {"claude-x", "claude-y"}})
                       + "\n",
                   false, {"r1|s1|claude-x|/w|10,250,3,2,1|/w/a.txt;/w/b.txt|main"}},
        ReaderCase{"OnEqualCountsTheFirstLineStays",
                   assistant + "\n"
                       + assistantWith({{R"("input_tokens":10,"output_tokens":5)",
                                         R"("input_tokens":5,"output_tokens":10)"}}),
                   false, {plain}},
        ReaderCase{"MessageIdIsTheKeyWithoutRequestId",
                   assistantWith({{R"("requestId":"r1",)", ""}}) + "\n"
                       + assistantWith({{R"("requestId":"r1",)", ""},
                                        {R"("output_tokens":5)", R"("output_tokens":6)"}}),
                   false, {"m1|s1|claude-x|/w|10,6,3,2,1||main"}},
        ReaderCase{"SessionAndTimestampAreTheKeyWithoutIds",
                   assistantWith({{R"("requestId":"r1",)", ""}, {R"("id":"m1",)", ""}}) + "\n"
                       + assistantWith({{R"("requestId":"r1",)", ""}, {R"("id":"m1",)", ""}})
                       + "\n"
                       + assistantWith({{R"("requestId":"r1",)", ""},
                                        {R"("id":"m1",)", ""},
                                        {"10:00:00.000Z", "10:00:01.000Z"}}),
                   false,
                   {"s1|2025-06-01T10:00:00.000Z|s1|claude-x|/w|10,5,3,2,1||main",
                    "s1|2025-06-01T10:00:01.000Z|s1|claude-x|/w|10,5,3,2,1||main"}},
        ReaderCase{"OrderOfFirstLines",
                   r2 + "\n" + assistant + "\n" + r2 + "\n", false,
                   {"r2|s1|claude-x|/w|10,5,3,2,1||main", plain}}),
    [](const testing::TestParamInfo<ReaderCase> &info) { return info.param.name; });

// Which tool uses count as edits.
INSTANTIATE_TEST_SUITE_P(
    ClaudeCodeLogEdits, ReaderTable,
    testing::Values(
        ReaderCase{"NotebookEditWithOnlyANotebookPath",
                   assistantWith({{R"([{"type":"text","text":"hi"}])",
                                   toolUse("NotebookEdit", R"({"notebook_path":"/w/n.ipynb"})")}}),
                   false, {"r1|s1|claude-x|/w|10,5,3,2,1|/w/n.ipynb|main"}},
        ReaderCase{"FilePathBeforeNotebookPath",
                   assistantWith({{R"([{"type":"text","text":"hi"}])",
                                   toolUse("MultiEdit",
                                           R"({"notebook_path":"/w/n","file_path":"/w/f"})")}}),
                   false, {"r1|s1|claude-x|/w|10,5,3,2,1|/w/f|main"}},
        ReaderCase{"OtherToolsEditNothing",
                   assistantWith({{R"([{"type":"text","text":"hi"}])",
                                   toolUse("Read", R"({"file_path":"/w/a"})")}}),
                   false, {plain}},
        ReaderCase{"ToolNamesAreCaseSensitive",
                   assistantWith({{R"([{"type":"text","text":"hi"}])",
                                   toolUse("edit", R"({"file_path":"/w/a"})")}}),
                   false, {plain}},
        ReaderCase{"MistypedPathEmptiesTheInput",
                   assistantWith({{R"([{"type":"text","text":"hi"}])",
                                   toolUse("Edit", R"({"file_path":"/w/a","notebook_path":3})")}}),
                   false, {plain}},
        ReaderCase{"ABlockWithoutTypeEmptiesTheContent",
                   assistantWith({{R"([{"type":"text","text":"hi"}])",
                                   R"([{"type":"tool_use","name":"Edit","input":{"file_path":"/w/a"}},)"
                                   R"({"text":"no type"}])"}}),
                   false, {plain}},
        ReaderCase{"ContentOfTheWrongTypeIsEmpty",
                   assistantWith({{R"([{"type":"text","text":"hi"}])", R"("hi")"}}), false,
                   {plain}},
        ReaderCase{"APathEditedTwiceIsListedOnce",
                   assistantWith({{R"([{"type":"text","text":"hi"}])",
                                   R"([{"type":"tool_use","name":"Edit","input":{"file_path":"/w/a"}},)"
                                   R"({"type":"tool_use","name":"Write","input":{"file_path":"/w/b"}},)"
                                   R"({"type":"tool_use","name":"Edit","input":{"file_path":"/w/a"}}])"}}),
                   false, {"r1|s1|claude-x|/w|10,5,3,2,1|/w/a;/w/b|main"}}),
    [](const testing::TestParamInfo<ReaderCase> &info) { return info.param.name; });

TEST(ClaudeCodeLog, RecordTakesTheDateOfTheFirstLine)
{
    // Both lines carry request id r1 and merge into one record. A later line can bring larger
    // counts, as 250 for 1 in the table of keys, but the model there stays that of the first line,
    // and here the date stays 10:00:00 rather than 10:00:05.
    const QList<UsageRecord> records = ClaudeCodeLog::parse(
        assistant + "\n" + assistantWith({{"10:00:00.000Z", "10:00:05.000Z"}}), false);
    // Stops the test here when the lines did not merge into one record, before records[0] is read.
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].date, QDateTime(QDate(2025, 6, 1), QTime(10, 0), Qt::UTC));
}

// The user line holds 1 << 20 bytes, one mebibyte, of text. It stands before and after the
// response, the second time without a closing newline. The test checks the result, not the time
// taken.
TEST(ClaudeCodeLog, ALongUserLineBeforeAResponseCostsNothing)
{
    // The marker search runs over every byte; lines far from it are never decoded.
    const QByteArray user = R"({"type":"user","message":{"content":")" + QByteArray(1 << 20, 'x')
                            + R"("}})";
    EXPECT_EQ(summaries(ClaudeCodeLog::parse(user + "\n" + assistant + "\n" + user, false)),
              QStringList{plain});
}

// The marker is looked for many bytes at a time: a response is found wherever its marker
// stands, the last one ending the data included.
TEST(ClaudeCodeLog, FindsTheMarkerAtEveryOffset)
{
    // Line i starts with i blanks, which JSON ignores, and carries the id "r" and i, so the marker
    // stands at shifting offsets from 0 to 39 blanks in. The ids tell the responses apart; with a
    // single id the lines would merge into one record.
    QByteArray log;
    for (int i = 0; i < 40; ++i)
        log += QByteArray(i, ' ') + assistantWith({{R"("requestId":"r1")", R"("requestId":"r)" + QByteArray::number(i) + '"'}})
               + '\n';
    // The data ends with the last byte of the marker. The search has to cope with a match right at
    // the end, and since the object is never closed it gives no record: 40 are expected, not 41.
    log += R"({"type":"assistant")";
    const QList<UsageRecord> records = ClaudeCodeLog::parse(log, false);
    ASSERT_EQ(records.size(), 40);
    // The last record is that of the last complete line, so the unfinished one has not disturbed
    // it.
    EXPECT_EQ(records.constLast().requestId, "r39");
}

struct DateCase
{
    std::string name;
    QByteArray text;
    // No value means that the text must be refused as a timestamp.
    std::optional<QDateTime> expected;

    friend void PrintTo(const DateCase &c, std::ostream *os) { *os << c.name; }
};

class DateTable : public testing::TestWithParam<DateCase>
{};

TEST_P(DateTable, ParsesTimestamps)
{
    // Calls the date parser directly, without a log line around the text, so a refusal is seen as
    // an empty optional rather than as a missing record.
    EXPECT_EQ(ClaudeCodeLog::parseDate(GetParam().text), GetParam().expected);
}

// Fixed to 1 June 2025, the UTC day on which every readable timestamp of the table falls once its
// offset is taken off.
QDateTime utc(int h, int m, int s, int ms = 0)
{
    return QDateTime(QDate(2025, 6, 1), QTime(h, m, s, ms), Qt::UTC);
}

// The offset is subtracted to reach UTC: 12:00 at +0200 is 10:00, 04:30 at -05:30 is 10:00, and
// 01:00 on 2 June at +1500 is 10:00 the day before. A fraction is a part of a second, so .5 means
// 500 ms, and digits past the milliseconds are cut: .123456 gives 123. A text without a zone is
// refused rather than taken as UTC or local time, and so are days and hours that do not exist,
// 2025 being no leap year.
INSTANTIATE_TEST_SUITE_P(
    ClaudeCodeLog, DateTable,
    testing::Values(DateCase{"WithFraction", "2025-06-01T10:00:00.123Z", utc(10, 0, 0, 123)},
                    DateCase{"WithoutFraction", "2025-06-01T10:00:00Z", utc(10, 0, 0)},
                    DateCase{"LongFraction", "2025-06-01T10:00:00.123456Z", utc(10, 0, 0, 123)},
                    DateCase{"OffsetWithoutColon", "2025-06-01T12:00:00+0200", utc(10, 0, 0)},
                    DateCase{"OffsetWithColon", "2025-06-01T04:30:00.5-05:30", utc(10, 0, 0, 500)},
                    DateCase{"OffsetAcrossMidnight", "2025-06-02T01:00:00+1500", utc(10, 0, 0)},
                    DateCase{"NoZone", "2025-06-01T10:00:00", std::nullopt},
                    DateCase{"SpaceForT", "2025-06-01 10:00:00Z", std::nullopt},
                    DateCase{"EmptyFraction", "2025-06-01T10:00:00.Z", std::nullopt},
                    DateCase{"NoSuchDay", "2025-02-29T10:00:00Z", std::nullopt},
                    DateCase{"NoSuchHour", "2025-06-01T24:00:00Z", std::nullopt},
                    DateCase{"TrailingText", "2025-06-01T10:00:00Zz", std::nullopt},
                    DateCase{"Empty", "", std::nullopt}),
    [](const testing::TestParamInfo<DateCase> &info) { return info.param.name; });

} // namespace

// The program as a client sees it: lines in, answer lines out, exit status, the log.
#include "Common/QtPrinters.h"
#include "RawDatabase/RawDatabase.h"
#include "ServerSession.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

namespace {

// JSON-RPC's code for text that can't be parsed. The id is null because none can be read from such
// a line. The table below expects this same answer for valid JSON that isn't an object, so a batch
// array whose one request has id 1 still gets null here.
const QByteArray parseError = R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})";

// The id is pasted in as raw JSON, so the caller supplies any quotes: pong("7") expects the number
// 7, while pong(R"("req-1")") expects a string.
QByteArray pong(const QByteArray &id)
{
    return R"({"jsonrpc":"2.0","id":)" + id + R"(,"result":{}})";
}

// Unlike the id, the method lands inside a JSON string and must need no escaping. An empty method
// leaves the message ending in a colon and a space, which is what requests with a missing or
// non-string method are expected to get.
QByteArray notFound(const QByteArray &id, const QByteArray &method)
{
    return R"({"jsonrpc":"2.0","id":)" + id + R"(,"error":{"code":-32601,"message":"Method not found: )" + method
        + R"("}})";
}

// Parsing both sides lets answers be compared without regard to key order or spacing. Bad JSON is
// recorded as a failure but doesn't stop the test: the null document then yields an empty array.
// Two unreadable texts would therefore compare equal, yet the test has already failed by then.
QJsonValue parsed(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

// One run of the program: everything it reads on standard input, and the answer lines expected
// back in order. An input may hold several lines, and an empty answer list means the program must
// stay silent.
struct LineCase
{
    // Also used as the test's name suffix, so it must be unique in the table and made of
    // characters GoogleTest accepts there, with no spaces or hyphens.
    const char *name;
    // Bytes rather than a QString, since some rows hold invalid UTF-8 that must reach the program
    // unchanged. Line feeds are written out because their absence is a case of its own.
    QByteArray input;
    QList<QByteArray> answers; // compared as JSON values
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LineCase. Failures then show the row's name instead of a dump of the struct.
void PrintTo(const LineCase &row, std::ostream *out)
{
    *out << row.name;
}

// Carries only the parameter. The rows run under the suite name Lines/MessageLoop, which keeps
// them apart from the plain MessageLoop tests further down, though these use another fixture
// class.
class MessageLoop : public testing::TestWithParam<LineCase>
{
};

} // namespace

TEST_P(MessageLoop, AnswersEachLineAsTheProtocolSays)
{
    TestHome t;
    const LineCase &row = GetParam();
    // Each row starts a new process on a database in its own temporary folder, so no row depends
    // on another.
    const ServerRun run = runServer(row.input, serverEnvironment(t.path() + "/kelvo.sqlite"));
    // Lines that can't be parsed are answered, not fatal: the status is 0 for those rows too.
    EXPECT_EQ(run.exitCode, 0);
    // Has to be an ASSERT: the loop indexes run.lines by the expected count and would run past the
    // end if answers were missing.
    ASSERT_EQ(run.lines.size(), row.answers.size()) << run.lines.join('|').toStdString();
    for (qsizetype i = 0; i < row.answers.size(); ++i)
        EXPECT_EQ(parsed(run.lines[i]), parsed(row.answers[i])) << "answer " << i << ": " << run.lines[i].toStdString();
}

// Raw literals know no escapes, so the line feed follows as a separate ordinary literal; rows with
// odd bytes use ordinary literals throughout. A missing id makes a notification, which gets no
// answer even for an unknown method, whereas an id of null is answered. The id 9007199254740993 is
// 2^53 + 1, which a double can't hold: passing through one would turn it into 9007199254740992.
// The lambda at the end names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Lines, MessageLoop,
    testing::Values(
        LineCase {"EndOfInputAtOnce", "", {}},
        LineCase {"EmptyLineIsSkipped", "\n\n", {}},
        LineCase {"BlankLineIsAParseError", "   \n", {parseError}},
        LineCase {"BareNumber", "42\n", {parseError}},
        LineCase {"BareString", "\"ping\"\n", {parseError}},
        LineCase {"BareNull", "null\n", {parseError}},
        LineCase {"EmptyArray", "[]\n", {parseError}},
        LineCase {"Batch", R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])" "\n", {parseError}},
        LineCase {"InvalidUtf8", "{\"jsonrpc\":\"2.0\",\"id\":\"\xff\",\"method\":\"ping\"}\n", {parseError}},
        LineCase {"TruncatedUtf8", "{\"jsonrpc\":\"2.0\",\"id\":\"\xc3\",\"method\":\"ping\"}\n", {parseError}},
        LineCase {"OverlongUtf8", "{\"jsonrpc\":\"2.0\",\"id\":\"\xc0\xaf\",\"method\":\"ping\"}\n", {parseError}},
        LineCase {"EncodedSurrogate", "{\"jsonrpc\":\"2.0\",\"id\":\"\xed\xa0\x80\",\"method\":\"ping\"}\n", {parseError}},
        LineCase {"TrailingGarbage", R"({"jsonrpc":"2.0","id":1,"method":"ping"} x)" "\n", {parseError}},
        LineCase {"TwoObjectsOnOneLine", R"({"id":1,"method":"ping"}{"id":2,"method":"ping"})" "\n", {parseError}},
        LineCase {"UnfinishedObject", R"({"id":1,"method":"ping")" "\n", {parseError}},
        LineCase {"WhiteSpaceAroundIsFine", " \t{\"id\":1,\"method\":\"ping\"} \n", {pong("1")}},
        LineCase {"CarriageReturnBeforeLineFeed", "{\"id\":1,\"method\":\"ping\"}\r\n", {pong("1")}},
        LineCase {"LastLineWithoutLineFeed", R"({"id":1,"method":"ping"})", {pong("1")}},
        LineCase {"NotificationGetsNoAnswer", R"({"jsonrpc":"2.0","method":"ping"})" "\n", {}},
        LineCase {"NotificationOfUnknownMethod", R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n", {}},
        LineCase {"ErrorAfterParseErrorGoesOn", "[]\n{\"id\":2,\"method\":\"ping\"}\n", {parseError, pong("2")}},
        LineCase {"AnswersInOrderAcrossEmptyLines",
                  "{\"id\":1,\"method\":\"ping\"}\n\n{\"id\":2,\"method\":\"nope\"}\n",
                  {pong("1"), notFound("2", "nope")}},
        LineCase {"IntegerId", R"({"id":7,"method":"ping"})" "\n", {pong("7")}},
        LineCase {"NegativeId", R"({"id":-3,"method":"ping"})" "\n", {pong("-3")}},
        LineCase {"FractionId", R"({"id":2.5,"method":"ping"})" "\n", {pong("2.5")}},
        LineCase {"LargeIntegerId", R"({"id":9007199254740993,"method":"ping"})" "\n", {pong("9007199254740993")}},
        LineCase {"StringId", R"({"id":"req-1","method":"ping"})" "\n", {pong(R"("req-1")")}},
        LineCase {"EmptyStringId", R"({"id":"","method":"ping"})" "\n", {pong(R"("")")}},
        LineCase {"NullId", R"({"id":null,"method":"ping"})" "\n", {pong("null")}},
        LineCase {"BooleanId", R"({"id":false,"method":"ping"})" "\n", {pong("false")}},
        LineCase {"ObjectId", R"({"id":{"a":[1,"x"]},"method":"ping"})" "\n", {pong(R"({"a":[1,"x"]})")}},
        LineCase {"ArrayId", R"({"id":[1,null],"method":"ping"})" "\n", {pong("[1,null]")}},
        LineCase {"UnknownMethod", R"({"id":1,"method":"tools/unknown"})" "\n", {notFound("1", "tools/unknown")}},
        LineCase {"MethodCaseCounts", R"({"id":1,"method":"Ping"})" "\n", {notFound("1", "Ping")}},
        LineCase {"MissingMethod", R"({"id":1})" "\n", {notFound("1", "")}},
        LineCase {"MethodNotAString", R"({"id":1,"method":5})" "\n", {notFound("1", "")}},
        LineCase {"ResourcesList", R"({"id":1,"method":"resources/list"})" "\n",
                  {R"({"jsonrpc":"2.0","id":1,"result":{"resources":[]}})"}},
        LineCase {"ToolsCallWithParamsNotAnObject", R"({"id":1,"method":"tools/call","params":"kelvo_search"})" "\n",
                  {R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":"Tool  not found."}],"isError":true}})"}},
        LineCase {"PromptsGetWithParamsNotAnObject", R"({"id":1,"method":"prompts/get","params":[1]})" "\n",
                  {R"({"jsonrpc":"2.0","id":1,"error":{"code":-32602,"message":"Prompt  not found."}})"}}),
    [](const testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

// The table above compares parsed values and so can't see how an answer is written. This test
// looks at the bytes themselves.
TEST(MessageLoop, WritesOneCompactLinePerAnswerWithSlashAndQuotesAsTheyAre)
{
    TestHome t;
    const ServerRun run = runServer(R"({"id":"a/b “c”","method":"ping"})" "\n"
                                    R"({"id":1,"method":"initialize","params":{}})" "\n",
                                    serverEnvironment(t.path() + "/kelvo.sqlite"));
    ASSERT_EQ(run.lines.size(), 2);
    EXPECT_TRUE(run.lines[0].contains(R"("a/b “c”")")) << run.lines[0].toStdString();
    EXPECT_TRUE(run.lines[1].contains("Kelvo AI is the project's persistent memory."));
    for (const QByteArray &line : run.lines) {
        // Indented JSON puts a colon and a space after each key. The check reads the whole line,
        // so it also fails if the instructions text itself comes to contain that pair.
        EXPECT_FALSE(line.contains(": ")) << "not compact: " << line.toStdString();
        EXPECT_TRUE(QJsonDocument::fromJson(line).isObject());
    }
}

TEST(MessageLoop, InitializeNegotiatesTheProtocolVersion)
{
    struct Row
    {
        // Raw JSON placed after "params":, so a row can also pass something that isn't an object.
        QByteArray params;
        QString version;
    };
    // The first three versions are known and come back as asked. Whatever else is sent gets
    // 2026-07-28: an unknown date, a known one with a trailing space, a number, no version, or
    // params that are an array.
    const QList<Row> rows {
        {R"({"protocolVersion":"2024-11-05"})", "2024-11-05"},
        {R"({"protocolVersion":"2025-06-18"})", "2025-06-18"},
        {R"({"protocolVersion":"2026-07-28"})", "2026-07-28"},
        {R"({"protocolVersion":"1999-01-01"})", "2026-07-28"},
        {R"({"protocolVersion":"2024-11-05 "})", "2026-07-28"},
        {R"({"protocolVersion":20241105})", "2026-07-28"},
        {R"({})", "2026-07-28"},
        {R"([1,2])", "2026-07-28"},
    };
    QByteArray input;
    // The rows become one input for a single process, so initialize may be repeated within a
    // session. Since they share the id 1, answers can be matched to rows only by position.
    for (const Row &row : rows)
        input += R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":)" + row.params + "}\n";
    TestHome t;
    const ServerRun run = runServer(input, serverEnvironment(t.path() + "/kelvo.sqlite"));
    ASSERT_EQ(run.lines.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject result = QJsonDocument::fromJson(run.lines[i]).object().value("result").toObject();
        EXPECT_EQ(result.value("protocolVersion").toString(), rows[i].version) << rows[i].params.toStdString();
    }
}

TEST(MessageLoop, InitializeDescribesTheServer)
{
    TestHome t;
    ServerSession server(t.path() + "/kelvo.sqlite");
    const QJsonObject result = server.initialize("claude-code");
    // keys() returns the names sorted, so this list is alphabetical whatever the order on the
    // wire. It is also complete: adding a field to the result fails the test.
    EXPECT_EQ(result.keys(), QStringList({"capabilities", "instructions", "protocolVersion", "serverInfo"}));
    EXPECT_EQ(result.value("capabilities"), parsed(R"({"tools":{"listChanged":false},"prompts":{"listChanged":false}})"));
    EXPECT_EQ(result.value("serverInfo"), parsed(R"({"name":"kelvo-ai","title":"Kelvo AI","version":"0.1.0"})"));
    // Differs from the fallback version in the test above, so this value depends on the version
    // that initialize() of the session asks for.
    EXPECT_EQ(result.value("protocolVersion"), QJsonValue("2025-06-18"));
}

TEST(MessageLoop, LogsReadyWithTheAbsoluteDatabasePathAndWritesNothingElse)
{
    TestHome t;
    // The database path is relative and the input empty. The last argument is the working folder
    // against which the path must resolve.
    const ServerRun run = runServer({}, serverEnvironment("memory/kelvo.sqlite"), t.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.lines.isEmpty());
    // Compares the whole of standard error, so one more line of logging would fail here.
    EXPECT_EQ(run.errors, "[kelvo-mcp] ready (memory: " + t.path().toUtf8() + "/memory/kelvo.sqlite)\n");
    // The file exists although no request was sent: the database is created at startup, together
    // with its folder.
    EXPECT_TRUE(QFileInfo::exists(t.path() + "/memory/kelvo.sqlite"));
}

TEST(MessageLoop, WithoutDatabaseVariableUsesTheApplicationsDatabase)
{
    TestHome t;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A value set on the developer's machine would otherwise be inherited and hide the default
    // path.
    environment.remove("KELVO_DB_PATH");
    const ServerRun run = runServer({}, environment);
    const QString expected = t.dataHome() + "/KelvoAI/kelvo.sqlite";
    EXPECT_EQ(run.errors, "[kelvo-mcp] ready (memory: " + expected.toUtf8() + ")\n");
    EXPECT_TRUE(QFileInfo::exists(expected));
}

TEST(MessageLoop, SqliteSpecialNamesAreFilesInTheWorkingFolder)
{
    // SQLite reads the first name as a private in-memory database and can read the second as a URI
    // asking for the same. A file of exactly that name on disk shows that the setting was taken as
    // a plain path.
    for (const QString name : {":memory:", "file:kelvo.sqlite?mode=memory"}) {
        TestHome t;
        const ServerRun run = runServer(R"({"id":1,"method":"ping"})" "\n", serverEnvironment(name), t.path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.lines.size(), 1);
        EXPECT_TRUE(QFileInfo::exists(t.path() + '/' + name)) << name.toStdString();
    }
}

TEST(MessageLoop, UnopenableDatabaseEndsWithStatusOneAndOneLogLine)
{
    TestHome t;
    // A regular file where the path needs a folder, so creating the parent folder must fail.
    t.writeFile("plain-file", "not a folder");
    const QString notAFolder = t.path() + "/plain-file/kelvo.sqlite";
    // An SQLite file starts with a fixed header, which these bytes lack. The file can't simply be
    // left empty, as SQLite accepts an empty file as a new database.
    t.writeFile("garbage.sqlite", QByteArray(4096, 'x'));
    // A memory written by a newer version: nothing here may write to it.
    RawDatabase(t.path() + "/newer.sqlite").exec("CREATE TABLE nodes (id TEXT); PRAGMA user_version = 4");
    struct Row
    {
        QString path;
        // Only the beginning of the reason, because the rest may come from the system or go on
        // with further advice.
        QByteArray reason;
    };
    const QList<Row> rows {
        // An empty value would open a private temporary database whose writes vanish.
        {"", "Memory database error: unable to open database file"},
        {notAFolder, "Couldn't create the folder “" + QFileInfo(notAFolder).path().toUtf8() + "”: "},
        {t.path() + "/garbage.sqlite", "Memory database error: file is not a database"},
        {t.path() + "/newer.sqlite", "This memory was saved by a newer version of Kelvo AI (database version 4;"},
    };
    for (const Row &row : rows) {
        // The ping waits on standard input, so the empty output checked below shows that a request
        // isn't answered once opening has failed.
        const ServerRun run = runServer(R"({"id":1,"method":"ping"})" "\n", serverEnvironment(row.path));
        EXPECT_EQ(run.exitCode, 1) << row.path.toStdString();
        EXPECT_TRUE(run.lines.isEmpty());
        const QByteArray start = "[kelvo-mcp] cannot open memory at " + row.path.toUtf8() + ": " + row.reason;
        EXPECT_TRUE(run.errors.startsWith(start)) << run.errors.toStdString();
        // Together with the check for the final line feed, this proves that the log is exactly one
        // complete line.
        EXPECT_EQ(run.errors.count('\n'), 1);
        EXPECT_TRUE(run.errors.endsWith('\n'));
    }
    // Run after the loop, when the program has already tried the newer file: its version must be
    // unchanged.
    EXPECT_EQ(RawDatabase(t.path() + "/newer.sqlite").userVersion(), 4);
    // The version alone wouldn't reveal a change of journal mode; a write-ahead log left beside
    // the database would.
    EXPECT_FALSE(QFileInfo::exists(t.path() + "/newer.sqlite-wal"));
}

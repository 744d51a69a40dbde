/*
 * Checks how the usage limits of an account are read, from the stored sign-in to the decoded
 * answer. ClaudeUsage::decode is tested on plain bytes, and the keyring name and the access token
 * on paths and files. The fetch tests join these steps: Fetch writes a credentials file, starts a
 * loopback server with a prepared answer and runs ClaudeUsageService against it, giving back
 * either the limits or the error. A fixed clock is passed wherever expiry counts, so its edges can
 * be tested to the millisecond.
 */
#include "ClaudeCode/ClaudeUsage.h"
#include "ClaudeCode/ClaudeUsageError.h"
#include "ClaudeCode/ClaudeUsageService.h"
#include "LoopbackHttpServer/LoopbackHttpServer.h"
#include "Common/QtPrinters.h"
#include "Common/SpecialFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClaudeUsageError, outside the unnamed one. A failed comparison then shows the kind as a number
// together with the text.
inline void PrintTo(const ClaudeUsageError &error, std::ostream *out)
{
    *out << int(error.kind()) << " \"" << error.description().toStdString() << '"';
}
using Window = ClaudeUsage::Window;

namespace {

// Stands in for the clock in accessToken and in the service, so no result depends on the day the
// tests run.
const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// The zone is taken from the text. Without a trailing Z the time would count as local and the
// comparisons would depend on the machine.
QDateTime utc(const char *text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs); }

// Builds a credentials file around the token, which is inserted unescaped and so must hold no
// quote or backslash. expiresAt is in milliseconds since the epoch and its key is left out
// entirely when there is no value. The other keys are there to be ignored.
QByteArray credentials(const QByteArray &token, std::optional<qint64> expiresAt)
{
    QByteArray oauth = R"({"claudeAiOauth":{"accessToken":")" + token + R"(","refreshToken":"r","scopes":["a"])";
    if (expiresAt)
        oauth += R"(,"expiresAt":)" + QByteArray::number(*expiresAt);
    return oauth + R"(},"other":1})";
}

// Returns the error thrown by the call, or nothing if it succeeded, so a test can assert that
// there is an error before it looks at the kind. Exceptions of other types pass through.
template <typename Call>
std::optional<ClaudeUsageError> usageError(Call call)
{
    try {
        call();
    } catch (const ClaudeUsageError &error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

TEST(ClaudeUsage, DecodesTheWindows)
{
    // The answer gives percentages and a window holds a fraction: 12.5 becomes 0.125, and 130
    // becomes 1.3 without being cut to 1. One window at 1.0 or above is enough to be limited,
    // while 99.9 in both is not. A window exists only if its utilization is a number. In the row
    // with an offset, 15:00 at +02:00 is 13:00 UTC, and .123456 is cut to 123 milliseconds.
    const struct
    {
        const char *what;
        QByteArray body;
        ClaudeUsage expected;
        bool limited;
    } cases[] = {
        {"used up session", R"({"five_hour":{"utilization":100,"resets_at":"2026-03-01T15:00:00Z"}})",
         {Window {1.0, utc("2026-03-01T15:00:00Z")}, std::nullopt}, true},
        {"just below in both", R"({"five_hour":{"utilization":99.9},"seven_day":{"utilization":99.9}})",
         {Window {0.999, std::nullopt}, Window {0.999, std::nullopt}}, false},
        {"over the allowance, not clamped", R"({"seven_day":{"utilization":130}})", {std::nullopt, Window {1.3, {}}},
         true},
        {"null session, full week", R"({"five_hour":null,"seven_day":{"utilization":100,"resets_at":null}})",
         {std::nullopt, Window {1.0, std::nullopt}}, true},
        {"reset time without utilization is no window",
         R"({"five_hour":{"resets_at":"2026-03-01T15:00:00Z"},"seven_day":{"utilization":null}})", {}, false},
        {"empty answer", "{}", {}, false},
        {"fraction of a second and an offset",
         R"({"five_hour":{"utilization":12.5,"resets_at":"2026-03-01T15:00:00.123456+02:00"}})",
         {Window {0.125, utc("2026-03-01T13:00:00.123Z")}, std::nullopt}, false},
        {"unreadable reset time keeps the window",
         R"({"five_hour":{"utilization":40,"resets_at":"tomorrow"},"seven_day":{"utilization":1,"resets_at":"2026-03-01"}})",
         {Window {0.4, std::nullopt}, Window {0.01, std::nullopt}}, false},
        {"unknown keys are ignored", R"({"seven_day_opus":{"utilization":"x"},"five_hour":{"utilization":0,"x":[]}})",
         {Window {0.0, std::nullopt}, std::nullopt}, false},
    };
    for (const auto &c : cases) {
        const ClaudeUsage usage = ClaudeUsage::decode(c.body);
        EXPECT_EQ(usage.session.has_value(), c.expected.session.has_value()) << c.what;
        EXPECT_EQ(usage.week.has_value(), c.expected.week.has_value()) << c.what;
        // The presence checks above do not stop the test, so a pair is compared only when both
        // sides hold a window. The fractions are compared as doubles with a tolerance, since 99.9
        // / 100 need not be the exact value of 0.999.
        for (const auto &[got, want] : {std::pair(usage.session, c.expected.session), std::pair(usage.week, c.expected.week)}) {
            if (got && want) {
                EXPECT_DOUBLE_EQ(got->used, want->used) << c.what;
                EXPECT_EQ(got->resetsAt, want->resetsAt) << c.what;
            }
        }
        EXPECT_EQ(usage.isLimited(), c.limited) << c.what;
    }
}

TEST(ClaudeUsage, AnswersOfTheWrongShapeFail)
{
    // The limit of tolerance lies in the JSON type: null and an unreadable date text are accepted
    // by the test above, but a number as reset time or a text as utilization fails the whole
    // answer.
    for (const QByteArray &body : {QByteArray("not json"), QByteArray("[]"), QByteArray(R"({"five_hour":"full"})"),
                                  QByteArray(R"({"five_hour":{"utilization":"50"}})"),
                                  QByteArray(R"({"seven_day":{"utilization":5,"resets_at":17}})")}) {
        const auto error = usageError([&] { ClaudeUsage::decode(body); });
        ASSERT_TRUE(error) << body.constData();
        EXPECT_EQ(error->kind(), ClaudeUsageError::Kind::decodeFailed) << body.constData();
    }
}

TEST(ClaudeUsageService, NamesTheKeyringItemByTheComposedFolderPath)
{
    // The default account has the plain name; an account folder adds a dash and eight hex digits
    // taken from its path.
    EXPECT_EQ(ClaudeUsageService::keychainService(std::nullopt), "Claude Code-credentials");

    // The same visible name in two spellings: é as one code point, and e followed by a combining
    // accent. QString compares code units, so the two differ until they are normalised, and
    // hashing them as they stand would name two different items.
    const QString composed = QStringLiteral("/home/zo\u00E9/Dunlith/profiles/A/claude-code");
    const QString decomposed = QStringLiteral("/home/zoe\u0301/Dunlith/profiles/A/claude-code");
    ASSERT_NE(composed, decomposed);
    const QString name = ClaudeUsageService::keychainService(composed);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Claude Code-credentials-[0-9a-f]{8}$")).match(name).hasMatch())
        << name.toStdString();
    EXPECT_EQ(ClaudeUsageService::keychainService(decomposed), name);
    // A trailing slash names the same folder, so it must not change the hash either.
    EXPECT_EQ(ClaudeUsageService::keychainService(composed + "/"), name);
    EXPECT_NE(ClaudeUsageService::keychainService(QStringLiteral("/home/zoe/other")), name);
    // The first 8 hex digits of SHA-256("/tmp/claude").
    EXPECT_EQ(ClaudeUsageService::keychainService(QStringLiteral("/tmp/claude")), "Claude Code-credentials-" + QString::fromLatin1(QCryptographicHash::hash("/tmp/claude", QCryptographicHash::Sha256).toHex().left(8)));
}

TEST(ClaudeUsageService, ReadsTheTokenFromTheCredentialsFile)
{
    TestHome t;
    const QString folder = t.path() + "/account";
    const qint64 nowMs = now.toMSecsSinceEpoch();
    // Each row sets either a token or an error, never both; the loop relies on that when it
    // dereferences one of them. The expiry rows fix the edge: a token counts as expired only when
    // its time lies before now, so one that expires at this very millisecond is still handed out.
    const struct
    {
        const char *what;
        std::optional<QByteArray> file;
        std::optional<QString> token;
        std::optional<ClaudeUsageError::Kind> error;
    } cases[] = {
        {"no file", std::nullopt, {}, ClaudeUsageError::Kind::signedOut},
        {"not JSON", QByteArray("{oops"), {}, ClaudeUsageError::Kind::signedOut},
        {"no OAuth entry", QByteArray(R"({"apiKey":"k"})"), {}, ClaudeUsageError::Kind::signedOut},
        {"token not a text", QByteArray(R"({"claudeAiOauth":{"accessToken":5}})"), {}, ClaudeUsageError::Kind::signedOut},
        {"expired a minute ago", credentials("tok", nowMs - 60'000), {}, ClaudeUsageError::Kind::expired},
        {"expires exactly now", credentials("tok-now", nowMs), QStringLiteral("tok-now"), {}},
        {"no expiry", credentials("tok-free", std::nullopt), QStringLiteral("tok-free"), {}},
        {"valid for an hour", credentials("tok-hour", nowMs + 3'600'000), QStringLiteral("tok-hour"), {}},
    };
    for (const auto &c : cases) {
        // The row without a file would otherwise depend on its place in the table, as it needs the
        // previous row's file gone.
        QFile::remove(folder + "/.credentials.json");
        if (c.file)
            t.writeFile("account/.credentials.json", *c.file);
        if (c.token) {
            EXPECT_EQ(ClaudeUsageService::accessToken(folder, now), *c.token) << c.what;
            continue;
        }
        const auto error = usageError([&] { ClaudeUsageService::accessToken(folder, now); });
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->kind(), *c.error) << c.what;
    }

    // A named pipe or a device in its place reads as no sign-in, at once.
    for (const auto kind : {KelvoTest::SpecialFile::fifo, KelvoTest::SpecialFile::deviceLink}) {
        // Frees the name for the special file: the first pass removes the last row's credentials,
        // the second the pipe.
        QFile::remove(folder + "/.credentials.json");
        ASSERT_TRUE(KelvoTest::makeSpecialFile(kind, folder + "/.credentials.json", t.path() + "/outside"));
        // Opening a pipe for reading blocks until someone writes to it, so the kind of file has to
        // be known before its content is read.
        const auto error = usageError([&] { ClaudeUsageService::accessToken(folder, now); });
        ASSERT_TRUE(error) << KelvoTest::nameOf(kind);
        EXPECT_EQ(error->kind(), ClaudeUsageError::Kind::signedOut);
    }

    // The default account's file is Claude Code's own.
    t.writeFile("home/.claude/.credentials.json", credentials("default-token", std::nullopt));
    EXPECT_EQ(ClaudeUsageService::accessToken(std::nullopt, now), "default-token");
}

namespace {

// Sends a request of the test's own and waits until the server has read it: a request
// that a fetch had sent before would have come first.
bool markerRead(LoopbackHttpServer &server)
{
    QTcpSocket marker;
    marker.connectToHost(QHostAddress::LocalHost, quint16(server.address().port()));
    if (!marker.waitForConnected(5000))
        return false;
    marker.write("GET /marker HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // Waiting this way keeps the event loop of this thread running, so the server can go on
    // receiving. Only the newest request is looked at, which leaves earlier ones in the list for
    // the caller to count.
    return QTest::qWaitFor(
        [&] { return !server.requests.isEmpty() && server.requests.constLast().startsWith("GET /marker "); }, 5000);
}

// Everything one fetch needs: a home with a credentials file and a server of its own. A new object
// for each case keeps the requests of one case out of the count of the next.
struct Fetch
{
    TestHome home;
    LoopbackHttpServer server;
    QString folder = home.path() + "/account";

    // The default token has a recognisable text and no expiry, so tests can look for it in the
    // request head and in error texts.
    explicit Fetch(QByteArray credentialsFile = credentials("secret-token", std::nullopt))
    {
        home.writeFile("account/.credentials.json", credentialsFile);
    }

    // The finished fetch: the limits, or the error it failed with.
    std::variant<ClaudeUsage, ClaudeUsageError> run(const QUrl &base)
    {
        // The service stays in scope until the future has been read, so it is not destroyed while
        // the request is under way.
        ClaudeUsageService service(base, [] { return now; });
        QFuture<ClaudeUsage> future = service.fetch(folder);
        // Calling result() straight away would block this thread and its event loop until the
        // fetch is done; qWaitFor keeps events moving in the meantime.
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20'000));
        try {
            return future.result();
        } catch (const ClaudeUsageError &error) {
            return error;
        }
    }
    std::variant<ClaudeUsage, ClaudeUsageError> run() { return run(server.address()); }
};

} // namespace

TEST(ClaudeUsageService, AsksTheUsageEndpointWithTheToken)
{
    Fetch fetch;
    fetch.server.answer = LoopbackHttpServer::http(
        200, R"({"five_hour":{"utilization":37.0,"resets_at":"2026-03-01T14:59:59.730914+00:00"},)"
             R"("seven_day":{"utilization":100,"resets_at":"2026-03-05T09:00:00+00:00"},)"
             R"("seven_day_oauth_apps":null,"seven_day_opus":{"utilization":0,"resets_at":null}})");
    const auto result = fetch.run();
    ASSERT_TRUE(std::holds_alternative<ClaudeUsage>(result));
    const ClaudeUsage usage = std::get<ClaudeUsage>(result);
    // Stops here if a window is missing, since both are dereferenced below.
    ASSERT_TRUE(usage.session && usage.week);
    EXPECT_DOUBLE_EQ(usage.session->used, 0.37);
    EXPECT_EQ(usage.week->resetsAt, utc("2026-03-05T09:00:00Z"));
    EXPECT_TRUE(usage.isLimited());

    ASSERT_EQ(fetch.server.requests.size(), 1);
    // HTTP lines end in CR LF, so splitting at the line feed leaves a carriage return on each one,
    // which trimmed() takes off.
    const QList<QByteArray> head = fetch.server.requests.first().split('\n');
    EXPECT_EQ(head.first().trimmed(), "GET /api/oauth/usage HTTP/1.1");
    // Compares a whole line without regard to case, because header names may be sent in either.
    const auto hasHeader = [&](const QByteArray &line) {
        return std::any_of(head.begin(), head.end(),
                           [&](const QByteArray &h) { return h.trimmed().toLower() == line.toLower(); });
    };
    EXPECT_TRUE(hasHeader("Authorization: Bearer secret-token"));
    EXPECT_TRUE(hasHeader("anthropic-beta: oauth-2025-04-20"));
}

TEST(ClaudeUsageService, TurnsEachAnswerIntoItsState)
{
    // Of the HTTP refusals, 401 alone asks the user to use the account again; 429 and 503 both end
    // as failed and differ by the number in the text. A 200 with an unreadable body is a decoding
    // error, and bytes that are no HTTP at all are a transport error. An empty text in a row
    // leaves the wording unchecked.
    const struct
    {
        const char *what;
        QByteArray answer;
        ClaudeUsageError::Kind kind;
        QString text;
    } cases[] = {
        {"token refused", LoopbackHttpServer::http(401, R"({"error":"invalid"})"), ClaudeUsageError::Kind::expired,
         "Use this account once in Claude Code to see its limits."},
        {"rate limited", LoopbackHttpServer::http(429, "{}"), ClaudeUsageError::Kind::failed,
         "Limits unavailable (HTTP 429)."},
        {"server error", LoopbackHttpServer::http(503, ""), ClaudeUsageError::Kind::failed,
         "Limits unavailable (HTTP 503)."},
        {"garbage body", LoopbackHttpServer::http(200, "<html>busy</html>"), ClaudeUsageError::Kind::decodeFailed, {}},
        {"garbage instead of HTTP", "\x01\x02 garbage\r\n\r\n", ClaudeUsageError::Kind::transportFailed, {}},
    };
    for (const auto &c : cases) {
        Fetch fetch;
        fetch.server.answer = c.answer;
        const auto result = fetch.run();
        ASSERT_TRUE(std::holds_alternative<ClaudeUsageError>(result)) << c.what;
        const auto &error = std::get<ClaudeUsageError>(result);
        EXPECT_EQ(error.kind(), c.kind) << c.what;
        EXPECT_FALSE(error.description().isEmpty()) << c.what;
        if (!c.text.isEmpty()) {
            EXPECT_EQ(error.description(), c.text) << c.what;
        }
        // An error text may be displayed, so the token must not appear in it, whatever the answer
        // was.
        EXPECT_FALSE(error.description().contains("secret-token")) << c.what;
    }
}

TEST(ClaudeUsageService, AnAnswerThatIsNotHttpCountsAsStatusZero)
{
    Fetch fetch;
    // The file lies where the endpoint's path leads from the base URL, and its content would
    // decode. The fetch still has to fail, because a reply for a file URL carries no HTTP status,
    // and a missing status counts as 0 and not as success.
    fetch.home.writeFile("served/api/oauth/usage", R"({"five_hour":{"utilization":1}})");
    const auto result = fetch.run(QUrl::fromLocalFile(fetch.home.path() + "/served"));
    ASSERT_TRUE(std::holds_alternative<ClaudeUsageError>(result));
    EXPECT_EQ(std::get<ClaudeUsageError>(result), ClaudeUsageError::failed(0));
    EXPECT_EQ(std::get<ClaudeUsageError>(result).description(), "Limits unavailable (HTTP 0).");
}

TEST(ClaudeUsageService, NoRequestLeavesWithoutAUsableToken)
{
    // The first token ran out 60,000 ms before the fixed now, and the second file holds no
    // sign-in. Both have to be found out before anything is sent.
    const std::pair<QByteArray, ClaudeUsageError> cases[] = {
        {credentials("old", now.toMSecsSinceEpoch() - 60'000), ClaudeUsageError::expired()},
        {"{}", ClaudeUsageError::signedOut()},
    };
    for (const auto &[file, expected] : cases) {
        Fetch fetch(file);
        const auto result = fetch.run();
        ASSERT_TRUE(std::holds_alternative<ClaudeUsageError>(result));
        EXPECT_EQ(std::get<ClaudeUsageError>(result), expected);
        // An empty list right after the fetch could also mean that a request is still on its way.
        // Once the marker has been read, a request from the fetch would make the count two.
        ASSERT_TRUE(markerRead(fetch.server));
        EXPECT_EQ(fetch.server.requests.size(), 1) << "the marker only";
    }
    EXPECT_EQ(ClaudeUsageError::signedOut().description(), "Not connected");
}

/*
 * Builds small Cookies databases with SQLite and checks what isSignedIn concludes from them. The
 * answer has three values: true with a session cookie of the web service, false without one or
 * without a store, and nothing when the store is there but can't be read. The last test reads
 * while another connection holds the database locked.
 */
#include "ClaudeDesktop/ClaudeDesktopSession.h"
#include "Common/TestHome.h"
#include "Common/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

using KelvoTest::TestHome;

namespace {

// A Cookies database shaped like Chromium's, holding the given (host_key, name) rows.
sqlite3 *cookieStore(const QString &folder, const QList<std::pair<const char *, const char *>> &cookies)
{
    QDir().mkpath(folder);
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(folder + "/Cookies").constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE cookies (host_key TEXT, name TEXT, value TEXT)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (const auto &[host, name] : cookies) {
        const QByteArray sql = QStringLiteral("INSERT INTO cookies VALUES ('%1', '%2', 'x')")
                                   .arg(QLatin1String(host), QLatin1String(name)).toUtf8();
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Still open, and the caller's to close: one test closes it at once, another uses it to hold a
    // lock.
    return db;
}

} // namespace

TEST(ClaudeDesktopSession, CountsOnlyTheSessionCookieOfTheWebService)
{
    // "notclaude.ai" ends in the right text but is another domain, so a subdomain only counts when
    // a dot stands before "claude.ai". The last row has the right host and the wrong cookie.
    const struct
    {
        const char *host, *name;
        std::optional<bool> signedIn;
    } cases[] = {
        {".claude.ai", "sessionKey", true},
        {"claude.ai", "sessionKey", true},
        {"www.claude.ai", "sessionKey", true},
        {".example.com", "sessionKey", false},
        {"notclaude.ai", "sessionKey", false},
        {".claude.ai", "lastActiveOrg", false},
    };
    for (const auto &c : cases) {
        TestHome t;
        const QString folder = t.path() + "/user-data";
        sqlite3_close(cookieStore(folder, {{c.host, c.name}}));
        EXPECT_EQ(ClaudeDesktopSession::isSignedIn(folder), c.signedIn) << c.host << " " << c.name;
    }
}

TEST(ClaudeDesktopSession, TellsAMissingStoreFromAnUnreadableOne)
{
    TestHome t;
    // No store means that nobody has signed in there, which is a definite false.
    EXPECT_EQ(ClaudeDesktopSession::isSignedIn(t.path() + "/never-started"), false);
    t.writeFile("garbage/Cookies", "this is not a database, just some text long enough to be read");
    EXPECT_EQ(ClaudeDesktopSession::isSignedIn(t.path() + "/garbage"), std::nullopt);

    // A valid database without a cookies table says nothing about the session, so it counts as
    // unreadable, not as signed out.
    QDir().mkpath(t.path() + "/empty");
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(t.path() + "/empty/Cookies").constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE meta (key TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(ClaudeDesktopSession::isSignedIn(t.path() + "/empty"), std::nullopt);
}

TEST(ClaudeDesktopSession, ReadsAStoreThatARunningInstanceHoldsLocked)
{
    TestHome t;
    // Characters that mean something in a URI belong to the path here.
    const QString folder = t.path() + "/a?b#c%20d/user-data";
    sqlite3 *writer = cookieStore(folder, {{".claude.ai", "sessionKey"}});
    // The exclusive transaction stays open during the read. An ordinary connection would be
    // refused as busy here, so the answer must come without waiting for the lock.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE; INSERT INTO cookies VALUES ('x', 'y', 'z')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    EXPECT_EQ(ClaudeDesktopSession::isSignedIn(folder), true);
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
}

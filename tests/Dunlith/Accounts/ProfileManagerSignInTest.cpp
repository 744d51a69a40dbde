#include "Accounts/CountingClaudeTool.h"
#include "Accounts/ManagerTestSupport.h"
#include "Common/QtPrinters.h"
#include "Platform/Terminal.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sqlite3.h>

using KelvoTest::TestHome;

namespace {

void signInOnDisk(const QString &root, const Profile &profile)
{
    QDir().mkpath(root + "/profiles/" + profile.idString() + "/claude-code");
    QFile(root + "/profiles/" + profile.idString() + "/claude-code/signed-in").open(QIODevice::WriteOnly);
}

// A manager whose accounts run the counting `claude` stand-in.
class ProfileManagerSignIn : public ::testing::Test
{
protected:
    // The members below are initialised before this body runs, so the manager exists before the
    // tool does. The tool therefore has to be found when a check starts, not when the manager is
    // made.
    ProfileManagerSignIn() { installCountingTool(home); }

    // The order of the members matters: root is built from home and manager from root, and on
    // destruction the manager goes before the folder it works in.
    TestHome home;
    const QString root = home.path() + "/Dunlith";
    std::unique_ptr<ProfileManager> manager = startManager(root);
};

} // namespace

TEST_F(ProfileManagerSignIn, ASecondCheckOfTheSameAccountReturnsAtOnce)
{
    const Profile code = addAccount(*manager, "Code", AIProvider::claudeCode);
    signInOnDisk(root, code);

    // Not awaited yet: the account is marked as being checked before the call returns, and the
    // second call depends on that mark.
    const QFuture<void> first = manager->refreshConnection(code);
    EXPECT_EQ(manager->checkingConnection(), QSet<QUuid> {code.id});
    // The second call gives back a finished future while the first check still runs, so a caller
    // that needs the answer has to wait for the first.
    EXPECT_TRUE(manager->refreshConnection(code).isFinished());
    ASSERT_TRUE(finishes(first));

    EXPECT_EQ(runs(home), QStringList {"auth status " + code.idString()});
    ASSERT_TRUE(manager->codeStatus().contains(code.id));
    EXPECT_TRUE(manager->codeStatus().value(code.id).loggedIn);
    EXPECT_EQ(manager->codeStatus().value(code.id).email, QString("a@example.com"));
    EXPECT_TRUE(manager->lastConnectionCheck().contains(code.id));
    EXPECT_TRUE(manager->checkingConnection().isEmpty());
}

TEST_F(ProfileManagerSignIn, ACheckClearsOnlyItsOwnKindOfError)
{
    const Profile code = addAccount(*manager, "Code", AIProvider::claudeCode);
    // The folder has no marker file, so a successful check says signed out. It also gives the
    // removal below something to move.
    QDir().mkpath(root + "/profiles/" + code.idString());

    qputenv("FAIL_STATUS", "1");
    ASSERT_TRUE(finishes(manager->refreshConnection(code)));
    EXPECT_EQ(manager->errors().value(code.id), "Claude Code: network down");
    // No entry means unknown, which is not the same as an entry that says signed out.
    EXPECT_FALSE(manager->codeStatus().contains(code.id));
    EXPECT_TRUE(manager->lastConnectionCheck().contains(code.id)) << "a failed check is a finished check";

    qunsetenv("FAIL_STATUS");
    ASSERT_TRUE(finishes(manager->refreshConnection(code)));
    EXPECT_FALSE(manager->errors().contains(code.id));
    EXPECT_EQ(manager->codeStatus().value(code.id).loggedIn, false);

    // An error of another kind: the Trash cannot take the account's folder.
    home.writeFile("home/.local/share/Trash", "not a folder");
    manager->remove(code);
    const QString deleteError = manager->errors().value(code.id);
    ASSERT_TRUE(deleteError.startsWith("Couldn't delete: ")) << deleteError;
    // This check succeeds and still leaves the error alone, because the error came from the
    // removal and not from a check.
    ASSERT_TRUE(finishes(manager->refreshConnection(code)));
    EXPECT_EQ(manager->errors().value(code.id), deleteError);

    // The check just before stored an answer, so this failure has something to drop.
    qputenv("FAIL_STATUS", "1");
    ASSERT_TRUE(finishes(manager->refreshConnection(code)));
    EXPECT_FALSE(manager->codeStatus().contains(code.id)) << "the earlier answer is dropped";
    qunsetenv("FAIL_STATUS");
}

TEST_F(ProfileManagerSignIn, ClaudeDesktopAccountsAreReadFromTheirCookieStore)
{
    const Profile fresh = addAccount(*manager, "Fresh");
    const Profile odd = addAccount(*manager, "Odd");

    ASSERT_TRUE(finishes(manager->refreshConnections()));
    // The default is true, so a missing entry would fail here; only a stored false passes.
    EXPECT_EQ(manager->desktopSignedIn().value(fresh.id, true), false) << "never started: not signed in";
    EXPECT_EQ(manager->desktopSignedIn().value(odd.id, true), false);

    // A cookie store without its table: the answer is unknown.
    const QString folder = root + "/profiles/" + odd.idString() + "/user-data";
    // SQLite creates the database file but not the folders above it.
    QDir().mkpath(folder);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + "/Cookies").constData(), &db), SQLITE_OK);
    // The file is a valid database, so opening it works and only the query for cookies can fail.
    // The entry stored as false by the earlier check has to go.
    sqlite3_exec(db, "CREATE TABLE meta (key TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_TRUE(finishes(manager->refreshConnection(odd)));
    EXPECT_FALSE(manager->desktopSignedIn().contains(odd.id));
    EXPECT_TRUE(manager->lastConnectionCheck().contains(odd.id));

    QSignalSpy changes(manager.get(), &ProfileManager::desktopSignedInChanged);
    EXPECT_TRUE(finishes(manager->signOut(fresh)));
    EXPECT_EQ(changes.size(), 0) << "a Claude Desktop account signs out inside Claude Desktop";
}

TEST_F(ProfileManagerSignIn, CheckingAllSkipsAnAccountAlreadyBeingChecked)
{
    const Profile first = addAccount(*manager, "First", AIProvider::claudeCode);
    const Profile second = addAccount(*manager, "Second", AIProvider::claudeCode);

    // Left running on purpose, so that the check of all accounts meets one that is already busy.
    const QFuture<void> running = manager->refreshConnection(first);
    const QFuture<void> all = manager->refreshConnections();
    ASSERT_TRUE(finishes(all));
    // Awaited separately, since the future for all accounts need not cover a check it skipped.
    ASSERT_TRUE(finishes(running));
    QStringList seen = runs(home);
    QStringList expected {"auth status " + first.idString(), "auth status " + second.idString()};
    // The two checks overlap and may be recorded in either order.
    seen.sort();
    expected.sort();
    EXPECT_EQ(seen, expected) << "each account checked once";
    EXPECT_EQ(manager->codeStatus().keys().size(), 2);
}

TEST_F(ProfileManagerSignIn, SigningOutRunsLogoutAndChecksAgain)
{
    const Profile code = addAccount(*manager, "Code", AIProvider::claudeCode);
    signInOnDisk(root, code);

    // The logout fails and the marker file stays. The status run follows all the same, so the
    // account shows what is true on disk and not what was asked for.
    qputenv("FAIL_LOGOUT", "1");
    ASSERT_TRUE(finishes(manager->signOut(code)));
    EXPECT_EQ(runs(home), (QStringList {"auth logout " + code.idString(), "auth status " + code.idString()}));
    EXPECT_TRUE(manager->codeStatus().value(code.id).loggedIn) << "still signed in, as the check shows";
    qunsetenv("FAIL_LOGOUT");

    ASSERT_TRUE(finishes(manager->signOut(code)));
    EXPECT_FALSE(manager->codeStatus().value(code.id).loggedIn);
    EXPECT_FALSE(manager->errors().contains(code.id));
}

TEST_F(ProfileManagerSignIn, SigningInAClaudeCodeAccountOpensTheLoginInATerminal)
{
    const QString record = home.path() + "/terminal-args";
    // The fake terminal copies the script named by its second argument into a file, so the test
    // reads the commands that would have run in the window.
    const QString terminal = home.writeFile("bin/fake-terminal", "#!/bin/sh\ncat \"$2\" > '" + record.toUtf8() + "'\n");
    // writeFile alone does not make the file executable, and it has to be started as a program.
    QFile::setPermissions(terminal, QFile::permissions(terminal) | QFileDevice::ExeOwner);
    qputenv(Terminal::overrideVariable, terminal.toUtf8());
    const Profile code = addAccount(*manager, "Code", AIProvider::claudeCode);

    manager->signIn(code);
    // The shell creates the file before cat writes to it, so the test waits for content. A missing
    // file has size 0 as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(record).size() > 0; }, 30000));
    QFile script(record);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(script.readAll());
    EXPECT_TRUE(text.contains("/claude' 'auth' 'login'")) << text;
    // The login must write to this account's own folder; without the variable it would sign in the
    // user's usual configuration.
    EXPECT_TRUE(text.contains("CLAUDE_CONFIG_DIR='" + root + "/profiles/" + code.idString() + "/claude-code'")) << text;
    qunsetenv(Terminal::overrideVariable);
}

/*
 * Runs the static calls of ClaudeCodeCLI and checks their outcome, in the first test against the
 * real tool and elsewhere against a fake one or none. Each test makes a TestHome before its first
 * call, so the search for the tool starts in a temporary home. The fake is steered by FAKE_
 * environment variables, which the child inherits: a test sets them, calls runRaw, status or
 * defaultStatus, and compares what came back or what the fake recorded. The variables belong to
 * the whole process, so they have to be cleared between tests. Failures are compared by the kind
 * of the exception thrown.
 */
#include "ClaudeCode/ClaudeCodeCLI.h"
#include "ClaudeCode/ClaudeCodeCLIError.h"
#include "ClaudeDesktop/ClaudeInstance.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "Common/TestHome.h"
#include "Common/QtPrinters.h"
#include "Common/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtConcurrent>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using KelvoTest::TestHome;

namespace {

// Puts an executable fake tool into a fresh home. The member order matters: path is initialised
// from home, so home has to be declared first.
struct FakeTool
{
    TestHome home;
    QString path = installFakeClaudeTool(home);
    FakeTool() { makeExecutable(path); }
    ~FakeTool()
    {
        // The environment outlives the test, so a mode or answer left behind would steer the fake
        // in the next one. CLAUDE_CONFIG_DIR is not in this list; the test that sets it removes it
        // itself.
        for (const char *name : {"FAKE_MODE", "FAKE_OUT", "FAKE_ERR", "FAKE_STATUS", "FAKE_PIDFILE", "FAKE_RECORD"})
            qunsetenv(name);
    }
};

// Runs the call and returns the kind of the ClaudeCodeCLIError it throws, with the error's text in
// description if that is given. An exception of another type passes through.
ClaudeCodeCLIError::Kind errorKind(const std::function<void()> &call, QString *description = nullptr)
{
    try {
        call();
    } catch (const ClaudeCodeCLIError &error) {
        if (description)
            *description = error.description();
        return error.kind();
    }
    // ADD_FAILURE marks the test as failed but does not return, so a value is still needed. No
    // test here expects fileFailed, so the caller's comparison fails as well.
    ADD_FAILURE() << "no ClaudeCodeCLIError";
    return ClaudeCodeCLIError::Kind::fileFailed;
}

} // namespace

TEST(ClaudeCodeCLI, TheRealToolReportsAFreshAccountAsSignedOut)
{
    TestHome t;
    ASSERT_TRUE(QFileInfo(KelvoTest::claudeTool()).isExecutable()) << "run scripts/setup";
    // The link in the temporary home makes the real tool a candidate, while the account data comes
    // from that home and not from the user's own.
    QDir().mkpath(t.home() + "/.local/bin");
    ASSERT_TRUE(QFile::link(KelvoTest::claudeTool(), t.home() + "/.local/bin/claude"));

    const QString account = t.path() + "/Dunlith/profiles/A/claude-code";
    const ClaudeCodeStatus status = ClaudeCodeCLI::status(account);
    EXPECT_FALSE(status.loggedIn);
    EXPECT_FALSE(status.email.has_value());
    EXPECT_TRUE(QFileInfo(account).isDir()) << "the account folder is created for the run";

    EXPECT_FALSE(ClaudeCodeCLI::defaultStatus().loggedIn);
}

TEST(ClaudeCodeCLI, SetsTheAccountFolderOrRemovesTheVariable)
{
    FakeTool fake;
    qputenv("FAKE_MODE", "env");
    // Set in the parent on purpose: the child would inherit it unless runRaw replaces it for an
    // account or removes it for the default one.
    qputenv("CLAUDE_CONFIG_DIR", "/inherited/by/the/application");

    const QString spaced = fake.home.path() + "/my account/claude-code";
    auto run = ClaudeCodeCLI::runRaw({}, spaced);
    EXPECT_EQ(run.out, spaced.toUtf8()) << "passed as it stands, without quotes";
    EXPECT_FALSE(QFileInfo::exists(spaced)) << "runRaw creates no folder";

    run = ClaudeCodeCLI::runRaw({});
    EXPECT_EQ(run.out, "unset") << "the default account never sees an inherited value";

    const QString work = fake.home.path();
    run = ClaudeCodeCLI::runRaw({}, std::nullopt, work);
    // In this mode the fake reports its working folder on standard error. The expected side is
    // canonical, so a temporary folder reached through a symbolic link still matches.
    EXPECT_EQ(QString::fromUtf8(run.err).trimmed(), QFileInfo(work).canonicalFilePath());
    qunsetenv("CLAUDE_CONFIG_DIR");
}

TEST(ClaudeCodeCLI, AMegabyteOnStandardErrorDoesNotStallTheRun)
{
    FakeTool fake;
    qputenv("FAKE_MODE", "flood");
    const auto run = ClaudeCodeCLI::runRaw({QStringLiteral("--print")});
    // runRaw hands back a non-zero exit status as a result and does not throw for it.
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "done");
    // 1 << 20 is 1,048,576 bytes, far more than a pipe holds by default. A run that read standard
    // output to its end before turning to standard error would leave the child blocked in its
    // write.
    EXPECT_EQ(run.err.size(), 1 << 20);
}

TEST(ClaudeCodeCLI, AHungRunIsKilledWithWhatItStartedAndFails)
{
    FakeTool fake;
    const QString pidFile = fake.home.path() + "/sleeper.pid";
    qputenv("FAKE_MODE", "hang");
    qputenv("FAKE_PIDFILE", pidFile.toUtf8());

    EXPECT_EQ(errorKind([] { ClaudeCodeCLI::runRaw({}, std::nullopt, std::nullopt, 300ms); }),
              ClaudeCodeCLIError::Kind::timedOut);

    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The pid file names the process that the fake started itself. Killing the direct child alone
    // would leave that one running.
    const ClaudeInstance sleeper = ClaudeInstance::fromPid(pid_t(file.readAll().trimmed().toInt()));
    ASSERT_TRUE(sleeper.isValid());
    // Polled, since a killed process may take a moment to disappear after runRaw has thrown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sleeper.isTerminated(); }, 30000))
        << "the child's own child outlived the time limit";
}

TEST(ClaudeCodeCLI, ReadsTheStatusAnswer)
{
    FakeTool fake;
    const QString account = fake.home.path() + "/account";
    const struct
    {
        const char *what;
        const char *status, *out, *err;
        // An empty value means that the call succeeds with a signed-out status. The two calls have
        // columns of their own because they differ on a silent success: status reports
        // decodeFailed, defaultStatus reports failed.
        std::optional<ClaudeCodeCLIError::Kind> accountError, defaultError;
        // A null string, written {}, leaves the text unchecked; "" is empty but not null, so it
        // demands an empty text.
        QString message;
    } cases[] = {
        {"signed out, exit 1", "1", R"({"loggedIn":false})", "", {}, {}, {}},
        {"silent success", "0", "", "", ClaudeCodeCLIError::Kind::decodeFailed, ClaudeCodeCLIError::Kind::failed, ""},
        {"failure on standard error", "2", "", "boom\n", ClaudeCodeCLIError::Kind::failed,
         ClaudeCodeCLIError::Kind::failed, "boom\n"},
        {"loggedIn not a Boolean", "0", R"({"loggedIn":"yes"})", "", ClaudeCodeCLIError::Kind::decodeFailed,
         ClaudeCodeCLIError::Kind::decodeFailed, {}},
        {"not JSON", "0", "Logged in.", "", ClaudeCodeCLIError::Kind::decodeFailed,
         ClaudeCodeCLIError::Kind::decodeFailed, {}},
    };
    for (const auto &c : cases) {
        qputenv("FAKE_STATUS", c.status);
        qputenv("FAKE_OUT", c.out);
        qputenv("FAKE_ERR", c.err);
        if (!c.accountError) {
            EXPECT_EQ(ClaudeCodeCLI::status(account), ClaudeCodeStatus {}) << c.what;
            EXPECT_EQ(ClaudeCodeCLI::defaultStatus(), ClaudeCodeStatus {}) << c.what;
            continue;
        }
        // Both calls write here and the second overwrites the first, so the text compared below is
        // that of defaultStatus.
        QString message;
        EXPECT_EQ(errorKind([&] { ClaudeCodeCLI::status(account); }, &message), *c.accountError) << c.what;
        EXPECT_EQ(errorKind([&] { ClaudeCodeCLI::defaultStatus(); }, &message), *c.defaultError) << c.what;
        if (!c.message.isNull()) {
            EXPECT_EQ(message, c.message) << c.what;
        }
    }

    // FAKE_ERR keeps the empty value of the last row. The null orgName and the apiProvider must
    // not make the result differ from a status with only these two fields set.
    qputenv("FAKE_STATUS", "0");
    qputenv("FAKE_OUT", R"({"loggedIn":true,"email":"ann@example.com","orgName":null,"apiProvider":"firstParty"})");
    ClaudeCodeStatus expected;
    expected.loggedIn = true;
    expected.email = QStringLiteral("ann@example.com");
    EXPECT_EQ(ClaudeCodeCLI::status(account), expected);
}

TEST(ClaudeCodeCLI, WithoutTheToolEveryCallSaysItIsNotInstalled)
{
    TestHome t;
    // The search also covers folders outside the temporary home, so a tool installed there would
    // make every check below meaningless.
    ASSERT_FALSE(ClaudeCodeCLI::executable().has_value()) << "a claude tool is installed system-wide";
    QString message;
    EXPECT_EQ(errorKind([] { ClaudeCodeCLI::runRaw({}); }, &message), ClaudeCodeCLIError::Kind::notInstalled);
    EXPECT_EQ(message, "Claude Code isn't installed (no claude program in ~/.local/bin, /usr/local/bin or /usr/bin).");
    // The message names every folder where the tool is looked for, as a Linux user knows them,
    // and nothing of another system.
    for (const QString &candidate : ClaudeCodeCLI::candidates()) {
        QString folder = QFileInfo(candidate).path();
        // The candidates hold the full path of the temporary home, while the message writes it as
        // ~, as in ~/.local/bin.
        folder.replace(t.home(), QStringLiteral("~"));
        EXPECT_TRUE(message.contains(folder)) << folder.toStdString();
    }
    EXPECT_FALSE(message.contains(QLatin1String("homebrew")));
    EXPECT_FALSE(message.contains(QLatin1Char('`'))) << "shown as it stands, so no Markdown";
    EXPECT_EQ(errorKind([&] { ClaudeCodeCLI::status(t.path() + "/a"); }), ClaudeCodeCLIError::Kind::notInstalled);
    EXPECT_FALSE(QFileInfo::exists(t.path() + "/a")) << "nothing is created for a tool that is missing";
    EXPECT_EQ(errorKind([&] { ClaudeCodeCLI::defaultLoginScript(t.path()); }), ClaudeCodeCLIError::Kind::notInstalled);

    // Runs happen on workers: the error reaches the waiting side with its type.
    QFuture<ClaudeCodeStatus> future = QtConcurrent::run([] { return ClaudeCodeCLI::defaultStatus(); });
    // QtConcurrent carries an exception across threads with its type only if it derives from
    // QException and overrides clone() and raise(). Otherwise result() throws QUnhandledException,
    // which errorKind does not catch.
    EXPECT_EQ(errorKind([&] { future.result(); }), ClaudeCodeCLIError::Kind::notInstalled);
}

TEST(ClaudeCodeCLI, TakesTheFirstExecutableCandidate)
{
    TestHome t;
    const QString plain = t.writeFile("a/claude", "not executable");
    const QString first = t.writeFile("b/claude", "#!/bin/sh\n");
    const QString second = t.writeFile("c/claude", "#!/bin/sh\n");
    makeExecutable(first);
    makeExecutable(second);
    // A folder normally has the execute bit too, so that bit alone does not make a candidate a
    // program.
    QDir().mkpath(t.path() + "/d/claude");
    EXPECT_EQ(ClaudeCodeCLI::firstExecutable({plain, t.path() + "/d/claude", first, second}), first);
    // The position in the list decides, not the name: second wins here because it stands before
    // first.
    EXPECT_EQ(ClaudeCodeCLI::firstExecutable({t.path() + "/missing", second, first}), second);
    EXPECT_EQ(ClaudeCodeCLI::firstExecutable({plain}), std::nullopt);
}

TEST(ClaudeCodeCLI, ClassifiesErrorTexts)
{
    // The rows mix upper and lower case, since matching ignores it. Two near misses bound the
    // patterns: "rate limit exceeded" is no used-up allowance, and "authentication required" is no
    // sign-in error although "authentication_error" is.
    const struct
    {
        const char *text;
        bool limit, signIn;
    } cases[] = {
        {"You've hit your session LIMIT", true, false},
        {"limit reached: you hit your quota", true, false},
        {"Claude usage limit reached", true, false},
        {"You are Out of usage credits", true, false},
        {"rate limit exceeded", false, false},
        {"OAuth token has expired", false, true},
        {"Please run /login", false, true},
        {"Failed to authenticate. API Error: 401", false, true},
        {"API Error: authentication_error", false, true},
        {"Invalid API key", false, true},
        {"Not logged in", false, true},
        {"authentication required", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ClaudeCodeCLI::isLimitError(QString::fromUtf8(c.text)), c.limit) << c.text;
        EXPECT_EQ(ClaudeCodeCLI::isSignInError(QString::fromUtf8(c.text)), c.signIn) << c.text;
    }
}

TEST(ClaudeCodeCLI, GivenBytesArriveOnStandardInputElseTheNullDevice)
{
    FakeTool fake;
    qputenv("FAKE_RECORD", fake.home.path().toUtf8());
    qputenv("FAKE_OUT", "answer");

    // Larger than a pipe holds, so the writing has to go on while the child runs.
    QByteArray input(200 * 1024, 'x');
    // The input is 204,804 bytes. The tail shows that the last bytes arrive too and that a line
    // break does not end the input.
    input.append("\nend");
    auto run = ClaudeCodeCLI::runRaw({"-p"}, std::nullopt, std::nullopt, ClaudeCodeCLI::longTimeLimit, input);
    EXPECT_EQ(run.out, "answer");
    EXPECT_EQ(recordedInput(fake.home.path()), input);

    // Without input the child reads end of file at once; an inherited standard input could keep it
    // waiting.
    run = ClaudeCodeCLI::runRaw({"-p", "prompt"});
    EXPECT_EQ(run.out, "answer");
    EXPECT_EQ(recordedInput(fake.home.path()), "");
    EXPECT_EQ(recordedArguments(fake.home.path()), (QStringList {"-p", "prompt"}));
}

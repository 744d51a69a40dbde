/*
 * Drives the manager through opening, stopping, removing and sending, with fake programs in place
 * of Claude Desktop, the claude tool and the terminal. The fakes are steered by environment
 * variables, which have to be set before the launch they are meant for, and they leave files
 * behind that show what they did. Opening and stopping return futures: some effects are checked as
 * soon as the call returns, others after the future has finished, and the end of a process is
 * waited for by polling. The last test checks on its own how a write into an account's folder is
 * recognised.
 */
#include "ClaudeDesktop/ClaudeApp.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "Accounts/ManagerTestSupport.h"
#include "Common/QtPrinters.h"
#include "Platform/Terminal.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using KelvoTest::TestHome;

namespace {

// Compared with the manager's error as a whole, so a change of wording there has to be made here
// too.
const QString isolationText =
    "Claude didn't use this account's folder, so isolation isn't guaranteed: the window was stopped. A Claude "
    "update may have changed how it works.";

// The instance options of the next launch, for instances that the manager starts.
void launchOptions(const QString &options) { qputenv("FAKE_CLAUDE_DESKTOP_OPTIONS", options.toUtf8()); }

QString userData(const QString &root, const Profile &profile)
{
    return root + "/profiles/" + profile.idString() + "/user-data";
}

// A terminal stand-in that writes the arguments it was started with, a line each.
QString installFakeTerminal(const TestHome &home)
{
    const QString record = home.path() + "/terminal-args";
    // The script writes to a second name and then renames it, so the record appears complete and a
    // reader waiting for it never gets half of the arguments.
    const QString program = home.writeFile("bin/fake-terminal",
                                           "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + ".tmp'\n"
                                           "mv '" + record.toUtf8() + ".tmp' '" + record.toUtf8() + "'\n");
    makeExecutable(program);
    qputenv(Terminal::overrideVariable, program.toUtf8());
    return record;
}

// Until the fake instance on the folder holds its lock: from then on a second start on
// the folder is handed over to it.
bool waitForInstance(const QString &folder)
{
    // The file existing isn't enough: its content has to begin with "pid ". Gives up after 5
    // seconds and returns false.
    return QTest::qWaitFor([&] {
        QFile file(folder + "/fake-claude-desktop.txt");
        return file.open(QIODevice::ReadOnly) && file.readAll().startsWith("pid ");
    }, 5000);
}

// Returns an empty list when the file doesn't appear within 30 seconds or can't be opened. Empty
// lines are dropped, so an empty argument would not show.
QStringList waitForLines(const QString &path)
{
    QFile file(path);
    if (!QTest::qWaitFor([&] { return QFile::exists(path); }, 30000) || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(ProfileManagerLaunch, OpeningStartsAnInstanceStampsTheAccountAndPassesTheCheck)
{
    FakeClaudeDesktop fake;
    const QString root = fake.home.path() + "/Dunlith";
    auto manager = startManager(root);
    const Profile desk = addAccount(*manager, "Desk");
    // One second of slack, so a stamp cut to whole seconds would still not count as earlier.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    // Connected before opening, because the first change is signalled inside open(). Each signal
    // adds whether the account is busy at that moment.
    QList<bool> busyStates;
    QObject::connect(manager.get(), &ProfileManager::busyChanged, manager.get(),
                     [&] { busyStates.append(manager->busy().contains(desk.id)); });

    const QFuture<void> opening = manager->open(desk);
    ASSERT_TRUE(manager->running().contains(desk.id));
    // Taken while the check is still ahead; the same instance is compared again after it. The
    // stamp too is expected now, not only once the check has passed.
    const ClaudeInstance instance = manager->running().value(desk.id);
    ASSERT_TRUE(manager->profiles().at(0).lastUsedAt.has_value());
    EXPECT_GE(*manager->profiles().at(0).lastUsedAt, before);
    EXPECT_TRUE(ProfileStore(root).load().at(0).lastUsedAt.has_value()) << "the stamp is saved";

    ASSERT_TRUE(finishes(opening));
    // One signal when the account turns busy and one when the check is over, with none in between.
    EXPECT_EQ(busyStates, (QList<bool> {true, false}));
    EXPECT_FALSE(manager->errors().contains(desk.id));
    EXPECT_FALSE(instance.isTerminated()) << "the instance wrote into its folder and keeps running";
    EXPECT_EQ(manager->running().size(), 1) << "the sidebar count";
    EXPECT_EQ(ClaudeApp::instances(), QList<ClaudeInstance> {instance});
}

TEST(ProfileManagerLaunch, OpeningARunningAccountBringsItForwardWithoutStamping)
{
    FakeClaudeDesktop fake;
    const QString root = fake.home.path() + "/Dunlith";
    auto manager = startManager(root);
    const Profile desk = addAccount(*manager, "Desk");
    ASSERT_TRUE(finishes(manager->open(desk)));
    ASSERT_TRUE(waitForInstance(userData(root, desk)));
    // Kept to show that bringing the window forward leaves the stamp as it was.
    const auto stamped = manager->profiles().at(0).lastUsedAt;

    const QFuture<void> again = manager->open(desk);
    // No events are processed between the call and this line, so the future must already be
    // finished when it is returned.
    EXPECT_TRUE(again.isFinished());
    EXPECT_TRUE(manager->busy().isEmpty()) << "no second check";
    // This file in the account's folder is the trace of a start that was handed over to the
    // running instance.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(userData(root, desk) + "/fake-claude-desktop.activations"); }, 5000));
    EXPECT_EQ(manager->profiles().at(0).lastUsedAt, stamped);
    // Until the handed-over start has quit, two processes can be seen, hence the wait for one.
    EXPECT_TRUE(QTest::qWaitFor([] { return ClaudeApp::instances().size() == 1; }, 30000))
        << "the second start handed over and quit";
}

TEST(ProfileManagerLaunch, TheIsolationCheckStopsOnlyAnInstanceThatWritesElsewhere)
{
    // Both cases write outside the account's folder. Only the instance that stays alive is stopped
    // by the check and gets the message.
    const struct
    {
        const char *options;
        bool forced;
    } cases[] = {
        {"--fake-write-to=%1", true},
        // Quits during the check: the check ends without a message.
        {"--fake-write-to=%1 --fake-exit", false},
    };
    for (const auto &c : cases) {
        FakeClaudeDesktop fake;
        const QString root = fake.home.path() + "/Dunlith";
        auto manager = startManager(root);
        const Profile desk = addAccount(*manager, "Desk");
        // The instance gets its options from the environment at its start, so they are set before
        // opening.
        launchOptions(QString::fromLatin1(c.options).arg(fake.home.path() + "/elsewhere"));

        const QFuture<void> opening = manager->open(desk);
        const ClaudeInstance instance = manager->running().value(desk.id);
        // The other instance quits by itself and may be gone by now, so nothing is expected of the
        // busy state there.
        if (c.forced) {
            ASSERT_TRUE(manager->busy().contains(desk.id));
            EXPECT_TRUE(manager->open(desk).isFinished()) << "a second open while busy returns at once";
        }
        ASSERT_TRUE(finishes(opening)) << c.options;
        // A second start would have been handed over in this folder and left the file, so its
        // absence speaks for the ignored open.
        EXPECT_FALSE(QFile::exists(fake.home.path() + "/elsewhere/fake-claude-desktop.activations"));
        // Shows that the instance really ran and wrote elsewhere; without this the test could pass
        // with one that never started.
        EXPECT_TRUE(QFile::exists(fake.home.path() + "/elsewhere/fake-claude-desktop.txt")) << c.options;
        EXPECT_TRUE(QTest::qWaitFor([&] { return instance.isTerminated(); }, 30000)) << c.options;
        // value() gives an empty string when the account has no error, which is what the case that
        // quits expects.
        EXPECT_EQ(manager->errors().value(desk.id), c.forced ? isolationText : QString()) << c.options;
        EXPECT_TRUE(manager->busy().isEmpty()) << c.options;
        // The manager may notice the end of the process later than the process ends, so its list
        // is polled separately.
        EXPECT_TRUE(QTest::qWaitFor([&] { return manager->running().isEmpty(); }, 30000)) << c.options;
    }
}

TEST(ProfileManagerLaunch, OpeningWithoutClaudeDesktopShowsWhy)
{
    TestHome home;
    // Points to a program that doesn't exist, so the launch fails before any instance is there.
    qputenv(ClaudeApp::overrideVariable, (home.path() + "/nowhere/claude-desktop").toUtf8());
    const QString root = home.path() + "/Dunlith";
    auto manager = startManager(root);
    const Profile desk = addAccount(*manager, "Desk");

    EXPECT_TRUE(manager->open(desk).isFinished());
    EXPECT_TRUE(manager->errors().value(desk.id).startsWith("Couldn't launch: Claude Desktop isn't installed."))
        << manager->errors().value(desk.id);
    EXPECT_TRUE(manager->busy().isEmpty());
    EXPECT_TRUE(manager->running().isEmpty());
    // A launch that failed doesn't count as a use of the account.
    EXPECT_FALSE(manager->profiles().at(0).lastUsedAt.has_value());
    // The environment belongs to the whole test process; left set, the path would reach the tests
    // that follow.
    qunsetenv(ClaudeApp::overrideVariable);
}

TEST(ProfileManagerLaunch, StoppingEndsTheInstanceByForceWhenItIgnoresTheRequest)
{
    const struct
    {
        const char *options;
        bool ignoresRequest;
    } cases[] = {{"", false}, {"--fake-ignore-sigterm", true}};
    for (const auto &[options, ignoresRequest] : cases) {
        FakeClaudeDesktop fake;
        auto manager = startManager(fake.home.path() + "/Dunlith");
        const Profile desk = addAccount(*manager, "Desk");
        EXPECT_TRUE(manager->stop(desk).isFinished()) << "nothing runs: nothing to do";
        // Set for the empty case as well, so options left from an earlier launch don't apply.
        launchOptions(options);
        ASSERT_TRUE(finishes(manager->open(desk)));
        const ClaudeInstance instance = manager->running().value(desk.id);
        // The instance has to outlive the isolation check, or stopping it would prove nothing.
        ASSERT_FALSE(instance.isTerminated()) << options;

        const QFuture<void> stopping = manager->stop(desk);
        // A graceful instance may be gone at the first look already.
        if (ignoresRequest) {
            EXPECT_TRUE(manager->busy().contains(desk.id));
            EXPECT_TRUE(manager->open(desk).isFinished()) << "open while stopping is ignored";
        }
        // An instance that ignores SIGTERM has to be ended by force before this can finish with it
        // gone.
        ASSERT_TRUE(finishes(stopping)) << options;
        EXPECT_TRUE(QTest::qWaitFor([&] { return instance.isTerminated(); }, 30000)) << options;
        EXPECT_TRUE(manager->busy().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return manager->running().isEmpty(); }, 30000)) << options;
        // Asks ClaudeApp and not the manager, so an instance the manager had merely forgotten
        // would be found.
        EXPECT_EQ(ClaudeApp::runningInstances().size(), 0) << options;
    }
}

TEST(ProfileManagerLaunch, RemovingIsRefusedWhileTheAccountRunsOrStarts)
{
    FakeClaudeDesktop fake;
    const QString root = fake.home.path() + "/Dunlith";
    auto manager = startManager(root);
    const Profile desk = addAccount(*manager, "Desk");
    const QString refusal = "Stop this account's Claude window before deleting it.";

    // Asked the moment the account turns busy, before its instance exists.
    bool askedWhileStarting = false;
    // The condition picks the moment between turning busy and having an instance. The flag is set
    // before remove(), so a signal raised from within it can't ask again.
    QObject::connect(manager.get(), &ProfileManager::busyChanged, manager.get(), [&] {
        if (manager->busy().contains(desk.id) && !manager->running().contains(desk.id) && !askedWhileStarting) {
            askedWhileStarting = true;
            manager->remove(desk);
        }
    });
    const QFuture<void> opening = manager->open(desk);
    // Holds without waiting, so the signal comes during open() itself.
    ASSERT_TRUE(askedWhileStarting);
    ASSERT_TRUE(finishes(opening));
    EXPECT_EQ(manager->profiles().size(), 1);
    EXPECT_TRUE(QFileInfo(userData(root, desk)).isDir());

    // The check is over now, so the refusal rests on the running instance and no longer on the
    // busy state.
    manager->remove(desk);
    EXPECT_EQ(manager->errors().value(desk.id), refusal);
    EXPECT_EQ(manager->profiles().size(), 1);
    EXPECT_FALSE(QFile::exists(fake.home.dataHome() + "/Trash/files/" + desk.idString()));

    // Removing follows with no further wait, so by the time stopping has finished the account must
    // no longer count as running.
    ASSERT_TRUE(finishes(manager->stop(desk)));
    manager->remove(desk);
    EXPECT_TRUE(manager->profiles().isEmpty());
    EXPECT_FALSE(manager->errors().contains(desk.id));
    // The folder is moved to the trash under the account's id with its content, not erased.
    EXPECT_TRUE(QFileInfo(fake.home.dataHome() + "/Trash/files/" + desk.idString() + "/user-data").isDir());
}

TEST(ProfileManagerLaunch, AClaudeCodeAccountOpensInATerminal)
{
    TestHome home;
    // Installed before the first open, so that a missing record means no terminal was started
    // rather than none was available.
    const QString record = installFakeTerminal(home);
    const QString root = home.path() + "/Dunlith";
    auto manager = startManager(root);
    const Profile code = addAccount(*manager, "Code", AIProvider::claudeCode);
    const QString folder = root + "/profiles/" + code.idString();

    EXPECT_TRUE(manager->open(code).isFinished());
    EXPECT_TRUE(manager->errors().value(code.id).startsWith("Claude Code: ")) << "no claude tool installed";
    EXPECT_FALSE(manager->profiles().at(0).lastUsedAt.has_value());
    EXPECT_FALSE(QFile::exists(record));

    installFakeClaudeTool(home);
    makeExecutable(home.home() + "/.local/bin/claude");
    // The tool is there now and the terminal is not, which leaves only the second kind of failure.
    qputenv(Terminal::overrideVariable, (home.path() + "/no-such-terminal").toUtf8());
    manager->open(code);
    EXPECT_EQ(manager->errors().value(code.id),
              "Claude Code: No terminal could be started. Run " + folder + "/claude-code-session.command yourself.")
        << "a launch without a terminal says so";
    EXPECT_FALSE(manager->profiles().at(0).lastUsedAt.has_value());

    // Points the variable back to a working terminal. The record's path is the same as before, so
    // the one kept above still holds.
    installFakeTerminal(home);
    manager->open(code);
    EXPECT_EQ(waitForLines(record), (QStringList {"-e", folder + "/claude-code-session.command"}));
    EXPECT_TRUE(manager->profiles().at(0).lastUsedAt.has_value());
    EXPECT_FALSE(manager->errors().contains(code.id));
    // A session in a terminal isn't followed: the account is neither busy nor running afterwards.
    EXPECT_TRUE(manager->busy().isEmpty() && manager->running().isEmpty());

    // The record of the last launch would otherwise be read at once, before the new terminal has
    // written its own.
    QFile::remove(record);
    QDir().mkpath(home.path() + "/project");
    manager->send("fix it", code, home.path() + "/project");
    EXPECT_EQ(waitForLines(record), (QStringList {"-e", folder + "/claude-code-prompt.command"}));
    // The prompt has a script of its own beside the session's. Folder and prompt stand in single
    // quotes, so the shell takes a text with spaces as one word.
    QFile script(folder + "/claude-code-prompt.command");
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(script.readAll());
    EXPECT_TRUE(text.contains("cd '" + home.path() + "/project'")) << text;
    EXPECT_TRUE(text.contains("'fix it'")) << text;
    qunsetenv(Terminal::overrideVariable);
}

TEST(ProfileManagerLaunch, AWriteCountsFromTheMomentOnAtAnyDepth)
{
    TestHome home;
    const QString folder = home.path() + "/user-data";
    // The hidden folder and the two levels make sure the search goes into hidden entries and below
    // the top.
    const QString file = home.writeFile("user-data/.hidden/deep/state", "x");
    const QDateTime since = QDateTime::currentDateTimeUtc().addSecs(-60);
    // Folders too: creating the file stamped its folders with the present.
    const auto setTime = [](const QString &path, const QDateTime &when) {
        // Splits milliseconds into seconds and nanoseconds: 1500 becomes 1 second and 500000000
        // nanoseconds.
        const qint64 ms = when.toMSecsSinceEpoch();
        const timespec times[2] = {{ms / 1000, (ms % 1000) * 1000000}, {ms / 1000, (ms % 1000) * 1000000}};
        // A failing ASSERT leaves only this lambda, not the test around it.
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path;
    };
    const struct
    {
        qint64 offsetMs;
        // The moment itself counts: an offset of 0 is a write, one second earlier is not.
        bool counts;
    } cases[] = {{500, true}, {0, true}, {-1000, false}};
    for (const auto &c : cases) {
        // Puts the subfolders 600 seconds before the moment, so only the file decides. The top
        // folder keeps its present date, and the last case still expects no write, so its own date
        // must not count.
        for (const QString &path : {folder + "/.hidden/deep", folder + "/.hidden"})
            setTime(path, since.addSecs(-600));
        setTime(file, since.addMSecs(c.offsetMs));
        EXPECT_EQ(ProfileManager::hasWrites(folder, since), c.counts) << c.offsetMs;
    }
    EXPECT_FALSE(ProfileManager::hasWrites(home.path() + "/missing", since)) << "an unreadable folder has no writes";
}

// The program KelvoAI run as a user would: a first start, then later starts with links.
#include "Platform/AppPaths.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "Common/SpecialFiles.h"
#include "Common/StaleLocks.h"
#include "Common/TestFiles.h"
#include "Common/TestPaths.h"
#include "Common/Unprivileged.h"
#include "Platform/InstanceLock.h"
#include "App/SingleInstance.h"
#include "Usage/UsageIndex.h"
#include "UsageLogs/LargeLogFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using KelvoTest::readAll;

namespace {

QString program()
{
    return KelvoTest::programsDir() + QStringLiteral("/KelvoAI");
}

// Written once the window is up and launch has completed.
QString desktopEntry()
{
    return AppPaths::desktopEntriesFolder() + QStringLiteral("/kelvo-ai.desktop");
}

// Every file and folder under `folder`, with its size and time of change.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries.append(QStringLiteral("%1 %2 %3").arg(info.filePath()).arg(info.size()).arg(
            info.lastModified().toMSecsSinceEpoch()));
    }
    entries.sort();
    return entries;
}

// Whether the process has ended (a zombie that nobody reaps has ended too).
bool hasEnded(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || stat.mid(close + 2, 1) == "Z";
}

// Quits `running` as the end of a session does (SIGTERM) and expects it to end, normally,
// within two seconds.
void expectQuitsAtOnce(QProcess &running)
{
    ::kill(pid_t(running.processId()), SIGTERM);
    QElapsedTimer quitting;
    quitting.start();
    ASSERT_TRUE(running.waitForFinished(60000));
    EXPECT_LT(quitting.elapsed(), 2000);
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.exitCode(), 0);
}

// Gives the whole test home to `user`, as if it were theirs.
void giveHomeTo(const KelvoTest::OtherUser &user)
{
    const QString root = QFileInfo(AppPaths::home()).path();
    ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0755), 0);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), user.uid, user.gid), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(root).constData(), user.uid, user.gid), 0);
}

// Claude Desktop's default instance, where claude:// links go when no account was active; the
// relay hands them over as a launch would, which the fake records, whatever the desktop.
ClaudeInstance startDefaultClaudeDesktop(FakeClaudeDesktop &fake)
{
    for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        qunsetenv(name);
    return fake.start({});
}

} // namespace

TEST(KelvoAIProgram, ASecondStartHandsItsClaudeLinkToTheFirstOnesAccountsAndEnds)
{
    FakeClaudeDesktop fake;
    const ClaudeInstance claude = startDefaultClaudeDesktop(fake);
    ASSERT_TRUE(FakeClaudeDesktop::waitForFile(AppPaths::claudeDesktopConfigFolder()));

    QProcess first;
    first.start(program());
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([] { return QFile::exists(AppPaths::instanceSocket()); }, 20000));

    QProcess later;
    for (const QString &link : {QStringLiteral("https://claude.ai/x"), QStringLiteral("claude://login?code=one")}) {
        later.start(program(), {link});
        ASSERT_TRUE(later.waitForFinished(20000)) << link.toStdString();
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 0) << link.toStdString();
    }

    // The relay starts Claude Desktop again on the default folder with the link, and the
    // fake records that hand-over. The other scheme, sent before, never got there.
    const QString activations = AppPaths::claudeDesktopConfigFolder() + QStringLiteral("/fake-claude-desktop.activations");
    ASSERT_TRUE(QTest::qWaitFor([&] { return readAll(activations).contains("claude://login?code=one"); }, 20000))
        << readAll(activations).toStdString();
    EXPECT_FALSE(readAll(activations).contains("https://")) << readAll(activations).toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    // A quit request ends the first start through its quit sequence.
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(claude.isTerminated());
}

// A start while the running instance quits (here the test holds the home's lock as a run
// that is ending, with a backup to finish) waits for that quit to end, then runs, and handles
// its link.
TEST(KelvoAIProgram, AStartDuringAQuitWaitsForItThenRunsWithItsLink)
{
    FakeClaudeDesktop fake;
    const ClaudeInstance claude = startDefaultClaudeDesktop(fake);
    ASSERT_TRUE(FakeClaudeDesktop::waitForFile(AppPaths::claudeDesktopConfigFolder()));
    auto ending = std::make_unique<SingleInstance>(AppPaths::instanceSocket(), AppPaths::instanceLock());
    ASSERT_EQ(ending->claim({}), SingleInstance::Outcome::primary);
    ending->announceEnding(InstanceLock::Holder::Phase::finishingBackup);

    QProcess later;
    later.start(program(), {QStringLiteral("claude://login?code=late")});
    // Past a moment it says what it waits for.
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (said += later.readAllStandardError()).contains("finishing a backup"); }, 20000))
        << said.toStdString();
    EXPECT_EQ(later.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(AppPaths::instanceSocket()));

    ending.reset();
    const QString activations = AppPaths::claudeDesktopConfigFolder() + QStringLiteral("/fake-claude-desktop.activations");
    ASSERT_TRUE(QTest::qWaitFor([&] { return readAll(activations).contains("claude://login?code=late"); }, 40000))
        << (said + later.readAllStandardError()).toStdString();
    EXPECT_EQ(InstanceLock::Holder::parse(readAll(AppPaths::instanceLock())).pid, later.processId());
    ::kill(pid_t(later.processId()), SIGTERM);
    ASSERT_TRUE(later.waitForFinished(20000));
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_FALSE(claude.isTerminated());
}

// FIFOs where the program's files are: start-up reads none of them (a read would wait for a
// writer forever) and only then takes later starts, so a later start is never handed to a
// process stuck before its window.
TEST(KelvoAIProgram, StartsPastFifosInPlaceOfItsFilesAndLeavesThemAlone)
{
    const QStringList files {AppPaths::dunlithDataFolder() + QStringLiteral("/profiles.json"),
                             AppPaths::kelvoDataFolder() + QStringLiteral("/layouts.json"),
                             AppPaths::preferencesFile()};
    for (const QString &file : files)
        ASSERT_TRUE(KelvoTest::makeSpecialFile(KelvoTest::SpecialFile::fifo, file, QString()));

    QProcess first;
    first.start(program());
    ASSERT_TRUE(first.waitForStarted());
    // Written once the window is up and launch has completed.
    const QString desktopEntry = AppPaths::desktopEntriesFolder() + QStringLiteral("/kelvo-ai.desktop");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(desktopEntry); }, 20000)) << first.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(AppPaths::instanceSocket()));
    for (const QString &file : files) {
        EXPECT_TRUE(KelvoTest::isUntouched(KelvoTest::SpecialFile::fifo, KelvoTest::whereNow(file), QString()))
            << "the FIFO is left as it is, in place or kept aside: " << file.toStdString();
    }

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(20000));
}

// Started under umask 000, which would make what it creates writable by everybody: its
// preferences are the user's alone as its data is, and the desktop entry that runs it for
// every claude:// link, with the folder made for it, can be changed by the user alone.
TEST(KelvoAIProgram, ItsPreferencesAndItsDesktopEntryAreSafeWhateverTheUmask)
{
    QProcess first;
    {
        const KelvoTest::Umask openToAll(0);
        first.start(program());
        ASSERT_TRUE(first.waitForStarted());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(desktopEntry()); }, 20000))
        << first.readAllStandardError().toStdString();
    expectQuitsAtOnce(first);

    using KelvoTest::unixMode;
    EXPECT_EQ(unixMode(QFileInfo(AppPaths::preferencesFile()).path()), 0700);
    EXPECT_EQ(unixMode(AppPaths::preferencesFile()), 0600);
    EXPECT_EQ(unixMode(AppPaths::kelvoDataFolder()), 0700);
    EXPECT_EQ(unixMode(AppPaths::desktopEntriesFolder()), 0755);
    EXPECT_EQ(unixMode(desktopEntry()), 0644);
}

// One home, two runtime folders (two sessions of the user): the later start cannot reach the
// running one's socket, so it names the running one's process and where it runs, and ends
// instead of running beside it on the same files.
TEST(KelvoAIProgram, ASecondStartOnTheSameHomeThatCannotReachTheFirstSaysSoAndEnds)
{
    QProcess first;
    first.start(program());
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([] { return QFile::exists(AppPaths::instanceSocket()); }, 20000));

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString otherRuntime = AppPaths::home() + QStringLiteral("/other-runtime");
    QDir().mkpath(otherRuntime);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime);
    second.setProcessEnvironment(environment);
    second.start(program());
    // It says so: on standard error, and in a dialog that waits to be closed.
    QByteArray said;
    const QByteArray named = "Kelvo AI is already running for this home folder as process "
        + QByteArray::number(first.processId()) + " in another session";
    ASSERT_TRUE(QTest::qWaitFor([&] { return (said += second.readAllStandardError()).contains(named); }, 40000))
        << said.toStdString();
    // It is not hung: nothing tells the user to end it.
    EXPECT_FALSE(said.contains("kill")) << said.toStdString();
    EXPECT_FALSE(QFile::exists(otherRuntime + QStringLiteral("/KelvoAI.socket"))) << "the second start runs no instance";
    second.kill();
    second.waitForFinished(20000);

    EXPECT_EQ(first.state(), QProcess::Running);
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(20000));
}

class KelvoAIProgramStaleLock : public ::testing::TestWithParam<KelvoTest::StaleLock>
{
};

// Whatever no process holds in place of the home's lock, the start opens its window, takes
// the lock, and lets go of it as it ends.
TEST_P(KelvoAIProgramStaleLock, StartsAndOpensItsWindow)
{
    if (!KelvoTest::makeStaleLock(GetParam(), AppPaths::instanceLock(), AppPaths::home() + QStringLiteral("/outside")))
        GTEST_SKIP() << "this system does not allow making it";

    QProcess first;
    first.start(program());
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([] { return QFile::exists(desktopEntry()); }, 20000))
        << first.readAllStandardError().toStdString();
    EXPECT_EQ(InstanceLock::Holder::parse(readAll(AppPaths::instanceLock())).pid, first.processId());

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(AppPaths::instanceLock()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, KelvoAIProgramStaleLock, ::testing::ValuesIn(KelvoTest::allStaleLocks()),
                         [](const auto &info) { return KelvoTest::nameOf(info.param); });

// A read-only data folder takes no lock: the start cannot know whether another runs on the
// same files, so it says why, naming the folder, and ends without writing anything.
TEST(KelvoAIProgram, AStartThatCanMakeNoLockSaysWhyAndWritesNothing)
{
    const QString folder = AppPaths::kelvoDataFolder();
    QDir().mkpath(folder);
    QProcess start;
    if (const auto other = KelvoTest::otherUser()) {
        // Root passes every permission check: the start runs as another user, whose home
        // it is but for the data folder.
        giveHomeTo(*other);
        ASSERT_EQ(::lchown(QFile::encodeName(folder).constData(), 0, 0), 0);
        start.setChildProcessModifier([user = *other] {
            if (::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
                ::_exit(125);
        });
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    const QString dataHome = QFileInfo(AppPaths::dunlithDataFolder()).path();
    const QString configHome = QFileInfo(QFileInfo(AppPaths::preferencesFile()).path()).path();
    const QStringList before = snapshot(dataHome) + snapshot(configHome);

    start.start(program());
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (said += start.readAllStandardError()).contains("start Kelvo AI again"); }, 20000))
        << said.toStdString();
    EXPECT_TRUE(said.contains(folder.toUtf8())) << said.toStdString();
    // It says so in a dialog too, which waits to be closed.
    start.kill();
    start.waitForFinished(20000);
    ::chmod(QFile::encodeName(folder).constData(), 0755);

    EXPECT_EQ(snapshot(dataHome) + snapshot(configHome), before);
}

// A `claude` run that would last (the status check at start, here one that never ends) ends
// with the quit, with what it started, and the program ends within two seconds of the quit.
TEST(KelvoAIProgram, QuittingEndsTheRunsItStartedAndThenItself)
{
    ASSERT_FALSE(installFakeClaudeToolAtHome().isEmpty());
    const QString pidFile = AppPaths::home() + QStringLiteral("/claude-child.pid");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FAKE_MODE"), QStringLiteral("hang"));
    environment.insert(QStringLiteral("FAKE_PIDFILE"), pidFile);
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program());
    ASSERT_TRUE(first.waitForStarted());
    qint64 grandchild = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (grandchild = readAll(pidFile).trimmed().toLongLong()) > 0; }, 20000))
        << first.readAllStandardError().toStdString();
    ASSERT_FALSE(hasEnded(grandchild));

    expectQuitsAtOnce(first);
    EXPECT_TRUE(hasEnded(grandchild)) << "what the claude run started is gone with it";
}

// A quit during the first reading of a large home's logs: the reading stops where it is,
// writes no cache, and the program ends within two seconds of the quit.
TEST(KelvoAIProgram, QuittingDuringTheFirstReadingOfTheLogsEndsAtOnce)
{
    const QString big = AppPaths::home() + QStringLiteral("/.claude/projects/-home-dev-work-big");
    // The later starts of this home have other things to look at.
    const auto cleanUp = qScopeGuard([&] { QDir(big).removeRecursively(); });
    ASSERT_TRUE(UsageLogLines::writeLargeLogFolder(big, 2000, 8)) << "16 GB of logs to read";
    // A first reading: what an earlier start of this home wrote goes.
    QFile::remove(UsageIndex::cachePath());
    ASSERT_FALSE(QFile::exists(UsageIndex::cachePath()));
    QProcess first;
    first.start(program());
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return KelvoTest::holdsFileOpenBelow(first.processId(), big); }, 20000))
        << first.readAllStandardError().toStdString();

    expectQuitsAtOnce(first);
    EXPECT_FALSE(QFile::exists(UsageIndex::cachePath()));
}

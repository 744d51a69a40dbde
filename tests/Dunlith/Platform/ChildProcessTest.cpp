#include "Platform/ChildProcess.h"

#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFuture>
#include <QProcess>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <thread>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Runs `script` in sh through ChildProcess, on a thread of its own.
QFuture<ChildProcess::Result> runScript(const QString &script)
{
    return QtConcurrent::run([script] { return ChildProcess::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, 1h); });
}

qint64 waitForPid(const QString &file)
{
    qint64 pid = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (pid = KelvoTest::readAll(file).trimmed().toLongLong()) > 0; }, 20000));
    return pid;
}

// Has the kernel give `pid` to the next process started, as far as other processes starting
// meanwhile let it; false where the test may not.
bool nextProcessIdIs(qint64 pid)
{
    QFile last(QStringLiteral("/proc/sys/kernel/ns_last_pid"));
    return last.open(QIODevice::WriteOnly) && last.write(QByteArray::number(pid - 1)) > 0;
}

} // namespace

// The quit ends the children of the runs still waiting for theirs. A run whose child ended on
// the first signal has let its group go: its number, given meanwhile to another process's
// group, gets no signal of the quit's.
TEST(ChildProcess, TheQuitSignalsOnlyTheGroupsOfRunsStillWaiting)
{
    KelvoTest::TestHome home;
    const QString endingPid = home.path() + QStringLiteral("/ending.pid");
    const QString stayingPid = home.path() + QStringLiteral("/staying.pid");
    QFuture<ChildProcess::Result> ending = runScript(
        QStringLiteral("echo $$ > '%1'; trap 'exit 0' TERM; while :; do sleep 0.05; done").arg(endingPid));
    // Ignores the first signal, which keeps the quit waiting out its grace.
    QFuture<ChildProcess::Result> staying = runScript(
        QStringLiteral("trap '' TERM; echo $$ > '%1'; while :; do sleep 0.05; done").arg(stayingPid));
    const qint64 endedGroup = waitForPid(endingPid);
    ASSERT_GT(waitForPid(stayingPid), 0);

    std::thread quitting([] { ChildProcess::endAll(3s); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ending.isFinished(); }, 20000));
    EXPECT_EQ(ending.result().outcome, ChildProcess::Result::Outcome::stopped);
    QProcess other;
    other.setChildProcessModifier([] { ::setpgid(0, 0); });
    const bool reused = nextProcessIdIs(endedGroup);
    other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted());
    quitting.join();

    EXPECT_TRUE(QTest::qWaitFor([&] { return staying.isFinished(); }, 20000));
    if (!reused || other.processId() != endedGroup)
        GTEST_SKIP() << "another process took the ended group's number first";
    EXPECT_EQ(other.state(), QProcess::Running) << "the other process's group got the quit's signal";
    EXPECT_FALSE(other.waitForFinished(0));
}

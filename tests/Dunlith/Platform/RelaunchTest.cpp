#include "Platform/Relaunch.h"

#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using KelvoTest::TestHome;

namespace {

// A program that records the arguments it was started with in the marker file.
QString markerProgram(const QString &folder, const QString &marker)
{
    QDir().mkpath(folder);
    const QString path = folder + "/program";
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + marker.toUtf8() + "'\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

bool alive(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0;
}

// The processes whose parent is `parent` (the helper's pauses between its looks).
QSet<qint64> childrenOf(qint64 parent)
{
    QSet<qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...: the name may hold spaces, so read after its last ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            children.insert(entry.toLongLong());
    }
    return children;
}

} // namespace

TEST(Relaunch, StartsTheProgramOnlyOnceTheOldProcessHasEnded)
{
    TestHome t;
    const QString marker = t.path() + "/marker";
    const QString program = markerProgram(t.path() + "/a folder with \"quotes\" and 'apostrophes' $HOME", marker);
    QProcess old;
    old.start("sleep", {"60"});
    ASSERT_TRUE(old.waitForStarted());

    const std::optional<qint64> helper = Relaunch::start(pid_t(old.processId()), program, {"--from relaunch"});
    ASSERT_TRUE(helper);
    // The helper is seen waiting: it pauses between looks at the old process, and a second
    // pause means it has looked again and still found it running.
    QSet<qint64> pauses;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (pauses += childrenOf(*helper)).size() >= 2; }, 10000));
    EXPECT_TRUE(alive(*helper));
    EXPECT_FALSE(QFileInfo::exists(marker));

    old.kill();
    old.waitForFinished();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 10000));
    QFile written(marker);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "--from relaunch\n") << "the program started once, with its arguments whole";
}

TEST(Relaunch, StartsTheProgramAfterTheBoundWhenTheOldProcessNeverEnds)
{
    TestHome t;
    const QString marker = t.path() + "/marker";
    const QString program = markerProgram(t.path() + "/bin", marker);
    QProcess old;
    old.start("sleep", {"60"});
    ASSERT_TRUE(old.waitForStarted());

    ASSERT_TRUE(Relaunch::start(pid_t(old.processId()), program, {}, std::chrono::milliseconds(500)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 10000));
    EXPECT_EQ(old.state(), QProcess::Running);
    old.kill();
    old.waitForFinished();
}

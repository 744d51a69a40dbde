#include "Usage/LogFolderScan.h"

#include "Common/TestHome.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using KelvoTest::TestHome;

namespace {

void setModifiedTime(const QString &path, timespec when)
{
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

class LogFolderScanTest : public testing::Test
{
protected:
    QString root() const { return home.path() + "/projects"; }
    void log(const QString &relative) { home.writeFile("projects/" + relative, "{}\n"); }
    QStringList found()
    {
        QStringList paths;
        for (const LogFolderScan::Log &log : scan.find({{"acct", root()}}))
            paths.append(log.path.mid(root().size() + 1) + (log.subagent ? " (subagent)" : ""));
        return paths;
    }
    // Folders whose modification time is well in the past. (Their change time stays recent:
    // nothing sets it back, so the scans of these tests trust even a recent listing.)
    void settle()
    {
        for (const QString &folder : {root(), root() + "/p", root() + "/p/S", root() + "/p/S/subagents"}) {
            if (QFileInfo(folder).isDir())
                setModifiedTime(folder, {1'700'000'000, 0});
        }
    }

    TestHome home;
    LogFolderScan scan{std::chrono::nanoseconds(0)};
};

TEST_F(LogFolderScanTest, ListsLogsInNameOrderAndReadsOnlyChangedFolders)
{
    log("p/S.jsonl");
    log("p/S/subagents/agent-1.jsonl");
    log("p/A.jsonl");
    settle();
    // By name: the folder "S" comes before "S.jsonl".
    const QStringList all{"p/A.jsonl", "p/S/subagents/agent-1.jsonl (subagent)", "p/S.jsonl"};
    EXPECT_EQ(found(), all);
    EXPECT_EQ(scan.foldersRead(), 4);
    EXPECT_EQ(found(), all);
    EXPECT_EQ(scan.foldersRead(), 0);

    log("p/B.jsonl");
    EXPECT_EQ(found(), (QStringList{"p/A.jsonl", "p/B.jsonl", "p/S/subagents/agent-1.jsonl (subagent)", "p/S.jsonl"}));
    EXPECT_EQ(scan.foldersRead(), 1);
}

// Appending to a log moves no folder's time: its size and date are read on every scan.
TEST_F(LogFolderScanTest, ReadsTheSizeAndDateOfEveryLogInAKnownFolder)
{
    log("p/A.jsonl");
    settle();
    found();
    home.writeFile("projects/p/A.jsonl", "{}\n{}\n");
    setModifiedTime(root() + "/p/A.jsonl", {1'750'000'000, 250'000'000});

    const std::vector<LogFolderScan::Log> logs = scan.find({{"acct", root()}});
    EXPECT_EQ(scan.foldersRead(), 0);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].size, 6);
    EXPECT_EQ(logs[0].modified.toMSecsSinceEpoch(), 1'750'000'000'250LL);
}

// A folder's time moves in ticks of the file system's clock: a log added in the same tick as
// the listing leaves the time as it was. A listing that recent is never trusted.
TEST_F(LogFolderScanTest, AFolderChangedJustBeforeItWasReadIsReadAgain)
{
    LogFolderScan careful; // the application's scan
    log("p/A.jsonl");
    ASSERT_EQ(careful.find({{"acct", root()}}).size(), 1u);
    careful.find({{"acct", root()}});
    EXPECT_GT(careful.foldersRead(), 0) << "a folder changed a moment ago is read again";
}

// Another folder in its place, with the same time: the listing goes with the old folder.
TEST_F(LogFolderScanTest, AFolderReplacedByAnotherIsReadAgain)
{
    log("p/A.jsonl");
    settle();
    found();
    ASSERT_TRUE(QDir(root() + "/p").removeRecursively());
    log("p/B.jsonl");
    settle();
    EXPECT_EQ(found(), QStringList{"p/B.jsonl"});
}

} // namespace

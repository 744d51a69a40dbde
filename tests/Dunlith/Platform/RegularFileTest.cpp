/*
 * Checks which paths RegularFile::read() and AtomicFile::write() accept. A table of special nodes,
 * each tried with links kept to our own folders and with links followed anywhere, drives the two
 * parameterized tests: the fixture builds the node afresh, one call is made on it, and the result
 * and the untouched state are compared with the row. The plain tests below cover links among our
 * own folders, the size limit at its exact edge and the spare room after the data.
 */
#include "Platform/RegularFile.h"

#include "Platform/AtomicFile.h"
#include "Common/SpecialFiles.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using KelvoTest::SpecialFile;
using KelvoTest::TestHome;
using Reason = FileError::Reason;

namespace {

// The read limit for the whole table, 64 MiB; the oversized rows expect a read to stop at it with
// tooLarge.
constexpr qint64 cap = 64LL * 1024 * 1024;

// One row: a kind of node and a link policy, with what a read and a write of it must do. The two
// outcomes are separate because they can differ for the same node.
struct SpecialCase
{
    SpecialFile kind;
    FileLinks links;
    // What a read reports; none when it reads the outside file's content.
    std::optional<Reason> readFailure;
    // Whether a write replaces it (through the link) instead of refusing.
    bool written;
};

// The policy is part of the name because each kind appears twice in the table, and the names of a
// suite's instances must be unique.
std::string caseName(const testing::TestParamInfo<SpecialCase> &info)
{
    return KelvoTest::nameOf(info.param.kind)
        + (info.param.links == FileLinks::stayInOwnFolders ? "_ours" : "_anywhere");
}

class SpecialFiles : public testing::TestWithParam<SpecialCase>
{
protected:
    // The node lies in our data folder, while the outside path is in the test's home but in none
    // of our folders, so a link between them leaves our folders. A kind that this system refuses
    // to create skips the test rather than failing it.
    void SetUp() override
    {
        path = home.dataHome() + "/KelvoAI/state.json";
        outside = home.path() + "/elsewhere";
        if (!KelvoTest::makeSpecialFile(GetParam().kind, path, outside))
            GTEST_SKIP() << "this system does not let the test make a " << KelvoTest::nameOf(GetParam().kind);
    }

    TestHome home;
    QString path;
    QString outside;
};

} // namespace

// Nothing here may block: a read that opened the FIFO would wait for a writer forever.
TEST_P(SpecialFiles, AreReadOnlyWhenRegularInsideTheirLimits)
{
    const SpecialCase c = GetParam();
    const auto read = RegularFile::read(path, {.maxBytes = cap, .links = c.links});
    // The messages may use the value on the failing side and the error on the other, since they
    // are evaluated only when the assertion does not hold.
    if (c.readFailure) {
        ASSERT_FALSE(read) << read->left(40).toStdString();
        EXPECT_EQ(read.error().reason(), *c.readFailure) << read.error().description().toStdString();
        EXPECT_FALSE(read.error().description().isEmpty());
    } else {
        ASSERT_TRUE(read) << read.error().description().toStdString();
        EXPECT_EQ(*read, KelvoTest::outsideContent);
    }
    EXPECT_TRUE(KelvoTest::isUntouched(c.kind, path, outside));
}

TEST_P(SpecialFiles, AreReplacedOnlyWhenTheWriteEndsAtARegularFileItMayReach)
{
    const SpecialCase c = GetParam();
    const auto written = AtomicFile::write(path, "new", {.links = c.links});
    EXPECT_EQ(written.has_value(), c.written);
    // A refusal must explain itself and leave both the node and the outside file as they were.
    if (!c.written) {
        EXPECT_FALSE(written.error().description().isEmpty());
        EXPECT_TRUE(KelvoTest::isUntouched(c.kind, path, outside)) << "the node or the outside file was touched";
        // System makes the listing include FIFOs, devices and dangling links, and Hidden a
        // temporary file with a leading dot. The node itself accounts for the one entry; a folder
        // is not matched by these filters, so there the count is 0.
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                  c.kind == SpecialFile::folder ? 0 : 1)
            << "no temporary file left";
    }
}

// Under stayInOwnFolders a link that leaves is refused for leaving, whatever it points at; under
// followAnywhere its target decides. So a device link changes from linkLeavesOwnFolders to
// notRegular, and a dangling link reads as missing yet can be written, because the write creates
// the target. Oversized files fail the read but are replaced, as the limit binds reads alone.
INSTANTIATE_TEST_SUITE_P(
    Table, SpecialFiles,
    testing::Values(
        SpecialCase {SpecialFile::fifo, FileLinks::stayInOwnFolders, Reason::notRegular, false},
        SpecialCase {SpecialFile::fifo, FileLinks::followAnywhere, Reason::notRegular, false},
        SpecialCase {SpecialFile::deviceCopy, FileLinks::stayInOwnFolders, Reason::notRegular, false},
        SpecialCase {SpecialFile::deviceCopy, FileLinks::followAnywhere, Reason::notRegular, false},
        SpecialCase {SpecialFile::deviceLink, FileLinks::stayInOwnFolders, Reason::linkLeavesOwnFolders, false},
        SpecialCase {SpecialFile::deviceLink, FileLinks::followAnywhere, Reason::notRegular, false},
        SpecialCase {SpecialFile::folder, FileLinks::stayInOwnFolders, Reason::notRegular, false},
        SpecialCase {SpecialFile::folder, FileLinks::followAnywhere, Reason::notRegular, false},
        SpecialCase {SpecialFile::danglingLink, FileLinks::stayInOwnFolders, Reason::linkLeavesOwnFolders, false},
        SpecialCase {SpecialFile::danglingLink, FileLinks::followAnywhere, Reason::missing, true},
        SpecialCase {SpecialFile::outsideLink, FileLinks::stayInOwnFolders, Reason::linkLeavesOwnFolders, false},
        SpecialCase {SpecialFile::outsideLink, FileLinks::followAnywhere, std::nullopt, true},
        SpecialCase {SpecialFile::oversized, FileLinks::stayInOwnFolders, Reason::tooLarge, true},
        SpecialCase {SpecialFile::oversized, FileLinks::followAnywhere, Reason::tooLarge, true}),
    caseName);

TEST(RegularFile, ReadsAnOrdinaryFileAndALinkThatStaysInItsFolder)
{
    TestHome home;
    const QString file = home.writeFile("home/.local/share/KelvoAI/old/layouts.json", "[1]");
    const QString link = home.dataHome() + "/KelvoAI/layouts.json";
    ASSERT_TRUE(QFile::link(file, link));
    // The configuration folder is ours too.
    const QString conf = home.configHome() + "/KelvoAI/KelvoAI.conf";
    // QFile::link() does not create parent folders.
    QDir().mkpath(QFileInfo(conf).path());
    ASSERT_TRUE(QFile::link(link, conf));

    // The last path is a chain, conf to link to file, that crosses from the configuration folder
    // into the data folder. The limit of 3 is exactly the size of "[1]", so a limit applied to
    // anything but the final file's size could show here.
    for (const QString &path : {file, link, conf}) {
        const auto read = RegularFile::read(path, {.maxBytes = 3});
        ASSERT_TRUE(read) << path.toStdString() << ": " << read.error().description().toStdString();
        EXPECT_EQ(*read, "[1]");
    }
    const auto missing = RegularFile::read(home.dataHome() + "/KelvoAI/none.json", {.maxBytes = 3});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().reason(), Reason::missing);
}

TEST(RegularFile, ALinkFromOurFolderToAnotherOfOursIsFollowedForReadAndWrite)
{
    TestHome home;
    const QString target = home.writeFile("home/.config/KelvoAI/kept.json", "old");
    const QString link = home.dataHome() + "/Dunlith/profiles.json";
    QDir().mkpath(QFileInfo(link).path());
    ASSERT_TRUE(QFile::link(target, link));

    // Without options the write must still follow this link, since both ends are ours. The new
    // bytes land in the target and the link stays a link, instead of being replaced by a regular
    // file.
    ASSERT_TRUE(AtomicFile::write(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(KelvoTest::readAll(target), "new");
}

// A data folder that itself is a link (moved to another disk) keeps its files ours.
TEST(RegularFile, OurFolderMayItselfBeALink)
{
    TestHome home;
    const QString moved = home.path() + "/other-disk/KelvoAI";
    QDir().mkpath(moved);
    ASSERT_TRUE(QFile::link(moved, home.dataHome() + "/KelvoAI"));
    const QString file = home.writeFile("other-disk/KelvoAI/old.json", "[2]");
    // This link names its target by the moved folder's real path, which does not begin with our
    // data folder's path. It counts as ours only when the folder's own link is resolved before the
    // two are compared.
    ASSERT_TRUE(QFile::link(file, home.dataHome() + "/KelvoAI/layouts.json"));

    const auto read = RegularFile::read(home.dataHome() + "/KelvoAI/layouts.json", {.maxBytes = 16});
    ASSERT_TRUE(read) << read.error().description().toStdString();
    EXPECT_EQ(*read, "[2]");
}

TEST(RegularFile, KeepsTheRequestedRoomAfterTheData)
{
    TestHome home;
    const QString path = home.writeFile("data/log.jsonl", "{}");
    const auto read = RegularFile::read(path, {.maxBytes = 16, .spareCapacity = 64});
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, "{}");
    // Two bytes of data plus 64 spare: a capacity of at least 66, while the size stays 2.
    EXPECT_GE(read->capacity(), 2 + 64);
}

TEST(RegularFile, AFileAtTheLimitIsReadAndOneByteMoreIsNot)
{
    TestHome home;
    const QString path = home.writeFile("data/state.json", QByteArray(100, 'x'));
    EXPECT_TRUE(RegularFile::read(path, {.maxBytes = 100}));
    // The limit is inclusive: 100 bytes pass at 100 and fail at 99, with an error rather than a
    // shortened result.
    const auto over = RegularFile::read(path, {.maxBytes = 99});
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().reason(), Reason::tooLarge);
}

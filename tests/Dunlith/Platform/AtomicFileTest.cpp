/*
 * Calls AtomicFile::write on real paths under a TestHome made anew in each test. The returned
 * expected is asserted first, then the disk is read back, so an answer that disagrees with the
 * file shows up. A write must leave either the whole new text or the old state.
 */
#include "Platform/AtomicFile.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using KelvoTest::readAll;
using KelvoTest::unixMode;

using KelvoTest::TestHome;

TEST(AtomicFile, CreatesANewFileWithTheRequestedMode)
{
    TestHome t;
    const QString path = t.path() + "/secret.key";
    ASSERT_TRUE(AtomicFile::write(path, "abc", {.newFileMode = AtomicFile::ownerOnly}));
    EXPECT_EQ(readAll(path), "abc");
    EXPECT_EQ(unixMode(path), 0600);
    EXPECT_EQ(QDir(t.path()).entryList(QDir::Files), QStringList{"secret.key"}) << "no temporary file left";
}

TEST(AtomicFile, KeepsTheModeOfAnExistingFile)
{
    TestHome t;
    const QString path = t.writeFile("config.json", "{}");
    ASSERT_TRUE(QFile::setPermissions(path, AtomicFile::ownerOnly));
    // The call names no mode: the 0600 expected below is the one set on the old file.
    ASSERT_TRUE(AtomicFile::write(path, "{\"a\":1}"));
    EXPECT_EQ(readAll(path), "{\"a\":1}");
    EXPECT_EQ(unixMode(path), 0600);
}

TEST(AtomicFile, WritesThroughASymbolicLink)
{
    TestHome t;
    const QString real = t.writeFile("real/config.json", "old");
    const QString link = t.path() + "/link.json";
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(AtomicFile::write(link, "new"));
    // Renaming a new file onto the link's own path would turn the link into a plain file and leave
    // the real one at "old".
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(real), "new");
}

TEST(AtomicFile, ReportsAFolderThatCannotBeWritten)
{
    TestHome t;
    const QString path = t.path() + "/missing-folder/file.json";
    const auto written = AtomicFile::write(path, "x");
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().description().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// QSaveFile buffers what it is given; a write that fails only when the buffer is flushed
// must not leave a cut file in place of the old one.
TEST(AtomicFile, AFailedWriteKeepsTheOldFile)
{
    TestHome t;
    const QString path = t.path() + "/settings.json";
    ASSERT_TRUE(AtomicFile::write(path, "{\"old\": true}"));

    tl::expected<void, KelvoError> written;
    {
        // The old text is 13 bytes, itself over this limit, so it is written before the limit
        // starts. The block ends before anything is read back.
        const KelvoTest::FileSizeLimit limit(8);
        written = AtomicFile::write(path, QByteArray(100, 'x'));
    }

    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().description().isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("{\"old\": true}"));
    EXPECT_EQ(QDir(t.path()).entryList(QDir::Files), QStringList {QStringLiteral("settings.json")});
}

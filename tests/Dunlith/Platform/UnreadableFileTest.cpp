/*
 * Checks that UnreadableFile::setAside() renames a file beside itself under a time stamp and
 * returns the new path, or nothing when there is no file. A fixed time makes the expected names
 * exact, and the content is read back to show that no earlier copy was overwritten.
 */
#include "Platform/UnreadableFile.h"

#include "Base/KelvoError.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

namespace {

const QDateTime stampTime(QDate(2026, 3, 10), QTime(14, 5, 9), QTimeZone::utc());

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(UnreadableFile, RenamesTheFileBesideItselfWithAUtcStampThatIsNeverReused)
{
    TestHome home;
    const QString path = home.writeFile("data/layouts.json", "first");
    // The same instant reads 15:05:09 in Paris, so a stamp of 140509Z proves the conversion to
    // UTC.
    const QDateTime inParis = stampTime.toTimeZone(QTimeZone("Europe/Paris"));

    EXPECT_EQ(UnreadableFile::setAside(path, inParis), path + ".unreadable-20260310T140509Z");
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(readAll(path + ".unreadable-20260310T140509Z"), "first");

    home.writeFile("data/layouts.json", "second");
    // The same second again: the plain name is taken, so the suffix counts from 2.
    EXPECT_EQ(UnreadableFile::setAside(path, stampTime), path + ".unreadable-20260310T140509Z-2");
    home.writeFile("data/layouts.json", "third");
    EXPECT_EQ(UnreadableFile::setAside(path, stampTime), path + ".unreadable-20260310T140509Z-3");
    EXPECT_EQ(readAll(path + ".unreadable-20260310T140509Z-2"), "second");
    EXPECT_EQ(readAll(path + ".unreadable-20260310T140509Z-3"), "third");
}

TEST(UnreadableFile, NoFileIsNothingToSetAsideAndADanglingLinkIsMoved)
{
    TestHome home;
    QDir().mkpath(home.path() + "/data");
    EXPECT_EQ(UnreadableFile::setAside(home.path() + "/data/missing.json", stampTime), std::nullopt);
    EXPECT_EQ(QDir(home.path() + "/data").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {});

    const QString link = home.path() + "/data/link.json";
    ASSERT_TRUE(QFile::link(home.path() + "/nowhere", link));
    const auto aside = UnreadableFile::setAside(link, stampTime);
    ASSERT_TRUE(aside.has_value());
    // Asks about the link itself; exists() follows it and would be false for a dangling one
    // wherever it lies.
    EXPECT_TRUE(QFileInfo(*aside).isSymLink());
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST(UnreadableFile, AFailedRenameThrowsAndLeavesTheFile)
{
    TestHome home;
    // The stamped name would pass the file system's limit on one name.
    const QString path = home.writeFile("data/" + QString(240, u'x'), "kept");
    // The suffix adds 28 characters to the 240, and 268 is over the usual limit of 255 bytes.
    EXPECT_THROW(UnreadableFile::setAside(path, stampTime), KelvoError);
    EXPECT_EQ(readAll(path), "kept");
}

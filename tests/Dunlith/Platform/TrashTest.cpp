/*
 * Moves a folder to the trash of a temporary home and looks at what is on disk afterwards: the
 * content under files, its record under info, and no read access for others. The second test
 * blocks the trash and expects an error with the item still in place.
 */
#include "Platform/Trash.h"

#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

TEST(Trash, MovesAFolderIntoTheUsersTrashCreatingItPrivate)
{
    TestHome home;
    home.writeFile("stuff/folder/inner.txt", "kept");

    const auto trashed = Trash::move(home.path() + "/stuff/folder");
    ASSERT_TRUE(trashed) << trashed.error().what();
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/stuff/folder"));
    const QString trash = home.dataHome() + "/Trash";
    EXPECT_TRUE(QFile::exists(trash + "/files/folder/inner.txt"));
    EXPECT_TRUE(QFile::exists(trash + "/info/folder.trashinfo"));
    // The mask keeps just the two read bits, so the comparison with an empty set fails if either
    // is granted.
    EXPECT_EQ(QFileInfo(trash).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

TEST(Trash, AnUnusableTrashLeavesTheItemWhereItWas)
{
    TestHome home;
    home.writeFile("home/.local/share/Trash", "a file where the folder belongs");
    home.writeFile("stuff/folder/inner.txt", "kept");
    // Where the item would end up if the trash's path were lost and "files/folder" were taken
    // relative to the working directory.
    const QString stray = QDir::currentPath() + "/files/folder";

    const auto trashed = Trash::move(home.path() + "/stuff/folder");
    ASSERT_FALSE(trashed);
    EXPECT_TRUE(trashed.error().description().contains(home.dataHome() + "/Trash")) << trashed.error().what();
    EXPECT_TRUE(QFile::exists(home.path() + "/stuff/folder/inner.txt"));
    EXPECT_FALSE(QFileInfo::exists(stray)) << "nothing lands beside the program";
}

/*
 * Checks how Folders::create builds a path in a temporary home: it makes missing parents, accepts
 * a folder that is already there, and returns an error when a file blocks the way. With ownerOnly,
 * the modes left on disk are checked too.
 */
#include "Platform/Folders.h"

#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

TEST(Folders, CreatesMissingParentsAndTakesAnExistingFolder)
{
    TestHome t;
    const QString folder = t.path() + "/a/b/c";
    ASSERT_TRUE(Folders::create(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(Folders::create(folder)) << "a folder that exists is no failure";
}

TEST(Folders, AFileInTheWayIsReportedWithThePath)
{
    TestHome t;
    t.writeFile("a/b", "a file where a folder belongs");
    const QString folder = t.path() + "/a/b/c";
    const auto created = Folders::create(folder);
    ASSERT_FALSE(created);
    // Only the start is compared, so the reason after the colon may vary.
    EXPECT_TRUE(created.error().description().startsWith(QStringLiteral("Couldn't create the folder “%1”: ").arg(folder)))
        << created.error().what();
}

TEST(Folders, OwnerOnlyMakesEachMissingFolderTheUsersAloneAndLeavesTheOthersAsTheyAre)
{
    TestHome t;
    const QString existing = t.path() + "/shared";
    ASSERT_TRUE(QDir().mkpath(existing));
    // Gives 0705, which differs from the 0700 expected of new folders, so a create that also
    // tightened existing parents would show up below.
    ASSERT_TRUE(QFile::setPermissions(existing, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                    | QFileDevice::ExeOther));
    ASSERT_TRUE(Folders::create(existing + "/a/b", FolderAccess::ownerOnly));
    EXPECT_EQ(KelvoTest::unixMode(existing), 0705);
    EXPECT_EQ(KelvoTest::unixMode(existing + "/a"), 0700);
    EXPECT_EQ(KelvoTest::unixMode(existing + "/a/b"), 0700);
    // The trailing slash must not make a finished path count as missing.
    EXPECT_TRUE(Folders::create(existing + "/a/b/", FolderAccess::ownerOnly)) << "a folder that exists is no failure";
}

#include "Platform/Folders.h"

#include "Common/TestHome.h"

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
    EXPECT_TRUE(created.error().description().startsWith(QStringLiteral("Couldn't create the folder “%1”: ").arg(folder)))
        << created.error().what();
}

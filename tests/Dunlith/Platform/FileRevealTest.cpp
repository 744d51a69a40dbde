/*
 * Calls FileReveal::reveal with a FakeFileManager set up beforehand, then compares the paths it
 * was asked to show with those it was asked to open. Each test waits for a request before
 * checking, since one may arrive after reveal returns.
 */
#include "Platform/FileReveal.h"

#include "Common/TestHome.h"
#include "FakeFileManager/FakeFileManager.h"

#include <QTest>

#include <gtest/gtest.h>

using KelvoTest::FakeFileManager;
using KelvoTest::TestHome;

TEST(FileReveal, AsksTheFileManagerToShowTheItemAndOpensNothing)
{
    TestHome home;
    FakeFileManager files(home.path() + "/bin");
    const QString script = home.writeFile("work/run me.sh", "#!/bin/sh\n");

    FileReveal::reveal(script);

    ASSERT_TRUE(files.waitForAnything());
    EXPECT_EQ(files.shownPaths(), QStringList{script});
    // Opening a script could run it.
    EXPECT_TRUE(files.openedPaths().isEmpty());
}

TEST(FileReveal, WithoutAFileManagerOpensTheParentFolderNeverTheItem)
{
    TestHome home;
    FakeFileManager files(home.path() + "/bin", FakeFileManager::Presence::absent);
    const QString bundle = home.writeFile("Applications/Claude Work.app/Contents/Info.plist", "x");

    FileReveal::reveal(home.path() + "/Applications/Claude Work.app");

    ASSERT_TRUE(files.waitForAnything());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !files.openedPaths().isEmpty(); }));
    // The item is a folder itself, so opening it in place of its parent would also look like
    // success.
    EXPECT_EQ(files.openedPaths(), QStringList{home.path() + "/Applications"});
    EXPECT_TRUE(files.shownPaths().isEmpty());
}

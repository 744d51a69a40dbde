#include "Platform/LoginItem.h"

#include "Base/KelvoError.h"
#include "Common/DesktopEntryReader.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

TEST(LoginItem, OnWritesAnEntryThatStartsTheProgramAndOffRemovesIt)
{
    TestHome t;
    const LoginItem item = LoginItem::application();
    EXPECT_EQ(item.entryPath(), t.configHome() + "/autostart/KelvoAI.desktop");
    EXPECT_FALSE(item.isEnabled());

    item.setEnabled(true);
    EXPECT_TRUE(item.isEnabled());
    const KelvoTest::DesktopEntryLines entry = KelvoTest::readDesktopEntry(KelvoTest::readAll(item.entryPath()));
    EXPECT_EQ(KelvoTest::splitExec(entry.value("Exec")), QStringList {QCoreApplication::applicationFilePath()});
    EXPECT_EQ(KelvoTest::validateDesktopEntry(item.entryPath()), QString());

    item.setEnabled(false);
    EXPECT_FALSE(QFileInfo::exists(item.entryPath()));
    EXPECT_FALSE(item.isEnabled());
    EXPECT_NO_THROW(item.setEnabled(false)) << "removing a missing entry is no failure";
}

TEST(LoginItem, AHiddenEntryCountsAsOff)
{
    TestHome t;
    const QString path = t.writeFile(".config/autostart/KelvoAI.desktop",
                                     "[Desktop Entry]\nType=Application\nExec=x\nHidden=true\n");
    EXPECT_FALSE(LoginItem(path, "/bin/true").isEnabled());
}

TEST(LoginItem, AnAutostartFolderThatCannotBeMadeThrowsAndLeavesNothing)
{
    TestHome t;
    // A file where the folder should be: no permission bits involved, so it fails for root too.
    const QString folder = t.writeFile(QDir(t.path()).relativeFilePath(t.configHome() + "/autostart"), "not a folder");
    const LoginItem item(folder + "/KelvoAI.desktop", "/usr/bin/kelvo");

    EXPECT_THROW(item.setEnabled(true), KelvoError);
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(KelvoTest::readAll(folder), "not a folder");
}

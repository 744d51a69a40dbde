/*
 * Exercises turning a login item on and off through its desktop entry in the autostart folder of a
 * temporary home. The entry on disk is the state the tests share with the item: setEnabled writes
 * or removes it, and isEnabled is expected to follow what the file says. Hidden, unreadable and
 * unwritable entries cover the cases where the two could disagree.
 */
#include "Platform/LoginItem.h"

#include "Base/KelvoError.h"
#include "Common/DesktopEntryReader.h"
#include "Common/SpecialFiles.h"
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
    // Exec is split back into arguments, so the program's path has to come out as exactly one,
    // with nothing after it.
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
    struct Case
    {
        QByteArray entry;
        bool on;
    };
    // Key and value are matched loosely, so "Hidden = TRUE" turns the item off, but only within
    // the [Desktop Entry] group: the same key under [Desktop Action x] leaves it on.
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=x\nHidden=true\n", false},
        {"[Desktop Entry]\nType=Application\nHidden = TRUE\n", false},
        {"[Desktop Entry]\nType=Application\nHidden=false\n", true},
        {"[Desktop Entry]\nType=Application\n[Desktop Action x]\nHidden=true\n", true},
    };
    for (const Case &c : cases) {
        const QString path = t.writeFile(".config/autostart/KelvoAI.desktop", c.entry);
        EXPECT_EQ(LoginItem(path, "/bin/true").isEnabled(), c.on) << c.entry.toStdString();
    }
}

// What cannot be read as an entry (a 200 MB file, a FIFO, a device) is never read whole nor
// waited for: the item shows off, and turning it on puts a real entry in its place.
TEST(LoginItem, AnEntryThatCannotBeReadCountsAsOffAndTurningOnReplacesIt)
{
    using KelvoTest::SpecialFile;
    for (const SpecialFile kind : {SpecialFile::oversized, SpecialFile::fifo, SpecialFile::deviceLink}) {
        TestHome t;
        const LoginItem item = LoginItem::application();
        ASSERT_TRUE(KelvoTest::makeSpecialFile(kind, item.entryPath(), t.path() + "/outside"));
        // Opening a FIFO to read normally blocks until a writer comes, so an isEnabled that simply
        // opened the entry would hang here.
        EXPECT_FALSE(item.isEnabled()) << KelvoTest::nameOf(kind);
        if (kind == SpecialFile::oversized) {
            item.setEnabled(true);
            EXPECT_TRUE(item.isEnabled());
        } else {
            EXPECT_TRUE(KelvoTest::isUntouched(kind, item.entryPath(), t.path() + "/outside")) << KelvoTest::nameOf(kind);
        }
    }
}

TEST(LoginItem, AnAutostartFolderThatCannotBeMadeThrowsAndLeavesNothing)
{
    TestHome t;
    // A file where the folder should be: no permission bits involved, so it fails for root too.
    const QString folder = t.writeFile(QDir(t.path()).relativeFilePath(t.configHome() + "/autostart"), "not a folder");
    // The entry's parent is a regular file, so neither the folder nor the entry can be made.
    const LoginItem item(folder + "/KelvoAI.desktop", "/usr/bin/kelvo");

    EXPECT_THROW(item.setEnabled(true), KelvoError);
    EXPECT_FALSE(item.isEnabled());
    // The failed attempt must not have replaced or emptied the file in the way.
    EXPECT_EQ(KelvoTest::readAll(folder), "not a folder");
}

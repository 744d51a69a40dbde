#include "Platform/Preferences.h"

#include "Platform/AppPaths.h"
#include "Platform/PreferencesSaveCheck.h"
#include "Common/SpecialFiles.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using KelvoTest::TestHome;

namespace {

QByteArray randomBytes()
{
    QByteArray bytes;
    quint32 state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.append(char(state >> 24));
    }
    return bytes;
}

} // namespace

// QSettings keeps what it understands of a damaged file and writes only that back: the
// file is kept aside first, byte for byte.
TEST(Preferences, AFileThatIsNoIniTextIsKeptAsideBeforeItIsReplaced)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"random bytes", randomBytes()},
        {"text that is no INI", "hello\nthis is not ini\n[[[\n"},
        {"NUL bytes in INI", QByteArray("[General]\nappearance=dark\n\0\x01x", 28)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestHome home;
        const QString path = AppPaths::preferencesFile();
        home.writeFile(QDir(home.path()).relativeFilePath(path), c.bytes);

        Preferences::open()->setValue(QStringLiteral("sidebarCollapsed"), true);

        const QString aside = KelvoTest::whereNow(path);
        ASSERT_NE(aside, path);
        EXPECT_EQ(KelvoTest::readAll(aside), c.bytes);
        EXPECT_TRUE(Preferences::open()->value(QStringLiteral("sidebarCollapsed")).toBool());
    }
}

TEST(Preferences, AGoodFileIsReadAndLeftInPlace)
{
    TestHome home;
    const QString path = AppPaths::preferencesFile();
    home.writeFile(QDir(home.path()).relativeFilePath(path), "[General]\nappearance=dark\n");
    EXPECT_EQ(Preferences::open()->value(QStringLiteral("appearance")).toString(), QStringLiteral("dark"));
    EXPECT_EQ(KelvoTest::whereNow(path), path);
}

TEST(Preferences, ABackgroundSaveWritesWhatTheHandleHoldsOnAnotherThread)
{
    KelvoTest::TestHome home;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    preferences->setValue(QStringLiteral("migratedPreferencesFromDunlith"), true);
    QFile file(preferences->fileName());
    ASSERT_FALSE(file.exists()) << "nothing written yet";

    QThreadPool pool;
    QThread *saver = nullptr;
    pool.start([&] { saver = QThread::currentThread(); });
    pool.waitForDone();
    Preferences::saveInBackground(*preferences, pool).waitForFinished();

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("migratedPreferencesFromDunlith=true"));
    EXPECT_NE(saver, QThread::currentThread());
}

// The preferences are the user's alone, as the data folder is, whatever the umask: their
// folder and file are born 0700 and 0600, and ones an earlier version made as the umask
// allowed lose what they allowed the group and others; a stricter mode stays (such
// preferences are only read).
TEST(Preferences, TheFolderAndTheFileAreTheUsersAloneWhateverTheUmask)
{
    enum class Use { write, read };
    struct Case { const char *what; int folderMode; int fileMode; Use use; int folderAfter; int fileAfter; };
    const Case cases[] = {
        {"none yet", -1, -1, Use::write, 0700, 0600},
        {"made open to all", 0777, 0666, Use::write, 0700, 0600},
        {"made stricter by the user", 0500, 0400, Use::read, 0500, 0400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestHome home;
        const QString path = AppPaths::preferencesFile();
        const QString folder = QFileInfo(path).path();
        if (c.fileMode >= 0) {
            home.writeFile(QDir(home.path()).relativeFilePath(path), "[General]\nappearance=dark\n");
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(c.fileMode)), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode_t(c.folderMode)), 0);
        }
        {
            const KelvoTest::Umask openToAll(0);
            Preferences::keepOwnerOnly();
            const std::unique_ptr<QSettings> preferences = Preferences::open();
            if (c.use == Use::write) {
                preferences->setValue(QStringLiteral("sidebarCollapsed"), true);
                preferences->sync();
            }
        }

        EXPECT_EQ(KelvoTest::unixMode(folder), c.folderAfter);
        EXPECT_EQ(KelvoTest::unixMode(path), c.fileAfter);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
}

// A preferences file that is a hard link to a file of the user's (a dotfiles folder): the
// preferences become the user's alone, the other name keeps its mode.
TEST(Preferences, AFileWithAnotherNameIsReplacedNeverNarrowedInPlace)
{
    TestHome home;
    const QString path = AppPaths::preferencesFile();
    const QString theUsers = home.writeFile(QStringLiteral("dotfiles/kelvo.conf"), "[General]\nappearance=dark\n");
    ASSERT_EQ(::chmod(QFile::encodeName(theUsers).constData(), 0644), 0);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_EQ(::link(QFile::encodeName(theUsers).constData(), QFile::encodeName(path).constData()), 0);

    Preferences::keepOwnerOnly();

    EXPECT_EQ(KelvoTest::unixMode(theUsers), 0644);
    EXPECT_EQ(KelvoTest::unixMode(path), 0600);
    EXPECT_EQ(KelvoTest::readAll(path), KelvoTest::readAll(theUsers));
    EXPECT_EQ(Preferences::open()->value(QStringLiteral("appearance")).toString(), QStringLiteral("dark"));
}

// QSettings writes on its own a moment after a change and keeps quiet when that fails.
TEST(PreferencesSaveCheck, SaysOnceThatThePreferencesCannotBeSaved)
{
    TestHome home;
    // A file where the preferences' folder should be: nothing can be written there.
    home.writeFile(QDir(home.path()).relativeFilePath(QFileInfo(AppPaths::preferencesFile()).path()), "in the way");
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    PreferencesSaveCheck check(*preferences);
    QSignalSpy failed(&check, &PreferencesSaveCheck::failed);

    preferences->setValue(QStringLiteral("sidebarCollapsed"), true);
    ASSERT_TRUE(failed.wait(5000));
    ASSERT_TRUE(check.failure().has_value());
    EXPECT_TRUE(check.failure()->contains(QStringLiteral("KelvoAI.conf"))) << check.failure()->toStdString();

    preferences->setValue(QStringLiteral("sidebarCollapsed"), false);
    check.check();
    EXPECT_EQ(failed.count(), 1) << "said once";
}

TEST(PreferencesSaveCheck, SaysNothingWhilePreferencesAreSaved)
{
    TestHome home;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    PreferencesSaveCheck check(*preferences);
    preferences->setValue(QStringLiteral("sidebarCollapsed"), true);
    check.check();
    EXPECT_EQ(check.failure(), std::nullopt);
    EXPECT_TRUE(QFileInfo(AppPaths::preferencesFile()).isFile());
}

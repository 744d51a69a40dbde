#include "Platform/AppPaths.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

TEST(AppPaths, FollowsTheTestEnvironment)
{
    TestHome t;
    const QString data = t.dataHome();
    const QString config = t.configHome();
    const QString home = t.home();
    const std::pair<QString, QString> cases[] = {
        {AppPaths::home(), home},
        {AppPaths::dataHome(), data},
        {AppPaths::configHome(), config},
        {AppPaths::kelvoDataFolder(), data + "/KelvoAI"},
        {AppPaths::dunlithDataFolder(), data + "/Dunlith"},
        {AppPaths::defaultMemoryDatabase(), data + "/KelvoAI/kelvo.sqlite"},
        {AppPaths::defaultBackupsFolder(), data + "/KelvoAI/Backups"},
        {AppPaths::preferencesFile(), config + "/KelvoAI/KelvoAI.conf"},
        {AppPaths::legacyPreferencesFile(), config + "/Dunlith/Dunlith.conf"},
        {AppPaths::claudeDesktopConfigFolder(), config + "/Claude"},
        {AppPaths::defaultClaudeCodeFolder(), home + "/.claude"},
        {AppPaths::defaultClaudeCodeConfigFile(), home + "/.claude.json"},
        {AppPaths::applicationsFolder(), home + "/Applications"},
        {AppPaths::desktopEntriesFolder(), data + "/applications"},
        {AppPaths::autostartFolder(), config + "/autostart"},
        {AppPaths::runtimeDir(), t.runtimeDir()},
    };
    for (const auto &[actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(AppPaths, IgnoresRelativeAndEmptyXdgValues)
{
    TestHome t;
    for (const QByteArray &value : {QByteArray("relative/share"), QByteArray("")}) {
        qputenv("XDG_DATA_HOME", value);
        qputenv("XDG_CONFIG_HOME", value);
        EXPECT_EQ(AppPaths::dataHome(), t.home() + "/.local/share") << value.constData();
        EXPECT_EQ(AppPaths::configHome(), t.home() + "/.config") << value.constData();
    }
}

TEST(AppPaths, VideosFolderReadsUserDirsAndFallsBackToVideos)
{
    TestHome t;
    EXPECT_EQ(AppPaths::videosFolder(), t.home() + "/Videos");
    t.writeFile("home/.config/user-dirs.dirs", "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
    EXPECT_EQ(AppPaths::videosFolder(), t.home() + "/Filme");
}

TEST(AppPaths, FindsTheMemoryServerBesideTheProgramElseInLibexec)
{
    TestHome t;
    const QString prefix = t.path() + "/prefix";
    const QString bin = prefix + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    const auto executable = [&t](const QString &relative, bool runnable) {
        const QString path = t.writeFile("prefix/" + relative, "#!/bin/sh\n");
        QFile::setPermissions(path, runnable ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                             : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    };

    EXPECT_EQ(AppPaths::memoryServerExecutable(bin), std::nullopt);
    executable("libexec/KelvoAI/kelvo-mcp", false);
    EXPECT_EQ(AppPaths::memoryServerExecutable(bin), std::nullopt) << "not executable";
    const QString installed = executable("libexec/KelvoAI/kelvo-mcp", true);
    EXPECT_EQ(AppPaths::memoryServerExecutable(bin), installed);
    EXPECT_EQ(AppPaths::memoryServerExecutable(bin + "/../bin"), installed) << "the path is clean";
    const QString beside = executable("bin/kelvo-mcp", true);
    EXPECT_EQ(AppPaths::memoryServerExecutable(bin), beside);
    ASSERT_TRUE(QDir().mkpath(t.path() + "/elsewhere/bin/kelvo-mcp"));
    EXPECT_EQ(AppPaths::memoryServerExecutable(t.path() + "/elsewhere/bin"), std::nullopt) << "a folder is no program";
}

TEST(AppPaths, AbbreviatesOnlyTheHomeFolderAndPathsBelowIt)
{
    const struct
    {
        const char *path;
        const char *home;
        const char *shown;
    } table[] = {
        {"/home/ann", "/home/ann", "~"},
        {"/home/ann/code/app", "/home/ann", "~/code/app"},
        {"/home/ann/code", "/home/ann/", "~/code"},
        {"/home/ann2/code", "/home/ann", "/home/ann2/code"},
        {"/srv/home/ann", "/home/ann", "/srv/home/ann"},
        {"/etc", "/", "/etc"},
        {"", "/home/ann", ""},
    };
    for (const auto &row : table)
        EXPECT_EQ(AppPaths::abbreviatingHome(row.path, row.home), QString::fromUtf8(row.shown)) << row.path;
}

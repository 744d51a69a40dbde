// What Claude, the desktop or a terminal runs from the files Kelvo AI writes for them (hooks
// and servers in Claude's configuration, slash commands, skills, desktop entries, launchers)
// is never changeable by another user, whatever the umask: folders are made 0755 at most,
// files 0644 at most.
#include "Accounts/AppGenerator.h"
#include "AccountIcons/ProfileIconPainter.h"
#include "Extensions/CodeScope.h"
#include "Extensions/ExtensionCatalog.h"
#include "MemoryHub/MCPIntegration.h"
#include "Platform/AppPaths.h"
#include "Platform/LoginItem.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <sys/stat.h>

using KelvoTest::TestHome;

namespace {

// mode holds the Unix permission bits, written in octal as in 0644, and is compared for equality
// and not as an upper limit.
struct Written
{
    QString path;
    int mode;
};

struct Case
{
    const char *what;
    // Writes the files, in the test's home; returns what it wrote and the modes they must have.
    std::function<QList<Written>(const TestHome &)> write;
};

// The id is new on each call, so a path derived from it must use the same Profile that was passed
// to the generator.
Profile account()
{
    Profile profile;
    profile.id = QUuid::createUuid();
    profile.name = QStringLiteral("Work");
    profile.color = ProfileColor::teal;
    profile.symbol = QStringLiteral("briefcase.fill");
    return profile;
}

// Each case calls the real writer and lists the exact modes it must leave. They hold under umask
// 000 too, where a folder requested as 0777 would stay 0777, so the writers have to narrow the
// modes themselves.
const Case cases[] = {
    {"Claude Code's settings.json, its folder made",
     [](const TestHome &home) -> QList<Written> {
         const QString folder = home.home() + QStringLiteral("/.claude");
         ExtensionCatalog::setHooksDisabled(ExtensionCatalog::HooksState::disabled,
                                            {QStringLiteral("code-default"), {}, folder, {}});
         // The settings file is kept tighter than the 0644 limit: nobody but the user can even
         // read it.
         return {{folder, 0755}, {folder + QStringLiteral("/settings.json"), 0600}};
     }},
    {"Claude Desktop's configuration, its folder made",
     [](const TestHome &home) -> QList<Written> {
         const QString folder = home.configHome() + QStringLiteral("/Claude");
         MCPIntegration::installDesktop(folder + QStringLiteral("/claude_desktop_config.json"),
                                        QStringLiteral("/opt/KelvoAI/kelvo-mcp"));
         return {{folder, 0755}, {folder + QStringLiteral("/claude_desktop_config.json"), 0600}};
     }},
    {"the slash commands",
     [](const TestHome &home) -> QList<Written> {
         const QString folder = home.home() + QStringLiteral("/.claude");
         MCPIntegration::writeCommands(folder);
         const QString commands = MCPIntegration::commandsDirectory(folder);
         // Neither folder exists beforehand, so both are made by writeCommands() and both modes
         // are its doing.
         QList<Written> written {{folder, 0755}, {commands, 0755}};
         // Made as Claude's other files are: the user's alone.
         for (const QString &file : QDir(commands).entryList(QDir::Files))
             written.append({commands + u'/' + file, 0600});
         return written;
     }},
    {"slash commands an earlier version left writable by all",
     [](const TestHome &home) -> QList<Written> {
         const QString folder = home.home() + QStringLiteral("/.claude");
         // The first call makes the files, the loop widens them to 0666, and the second call has
         // to repair them. It takes away the write bits of group and others, giving 0644, and
         // leaves reading as it was, so the result is not the 0600 of a new file.
         MCPIntegration::writeCommands(folder);
         const QString commands = MCPIntegration::commandsDirectory(folder);
         QList<Written> written;
         for (const QString &file : QDir(commands).entryList(QDir::Files)) {
             // chmod() ignores the umask, so the files really are 0666 under both masks.
             EXPECT_EQ(::chmod(QFile::encodeName(commands + u'/' + file).constData(), 0666), 0);
             written.append({commands + u'/' + file, 0644});
         }
         MCPIntegration::writeCommands(folder);
         return written;
     }},
    {"a new skill",
     [](const TestHome &home) -> QList<Written> {
         const QString config = home.home() + QStringLiteral("/.claude");
         // Returns the skill's own folder. The configuration folder and its skills folder are
         // missing too, so one call makes three levels, and each is checked.
         const QString skill = ExtensionCatalog::createSkill(QStringLiteral("review"), QStringLiteral("Reviews"),
                                                             QStringLiteral("Read the diff."),
                                                             {QStringLiteral("code-default"), {}, config, {}});
         return {{config, 0755}, {config + QStringLiteral("/skills"), 0755}, {skill, 0755},
                 {skill + QStringLiteral("/SKILL.md"), 0644}};
     }},
    {"the autostart entry",
     [](const TestHome &home) -> QList<Written> {
         const QString folder = home.configHome() + QStringLiteral("/autostart");
         // Enabling the item writes the entry and also makes the autostart folder, so both modes
         // are checked.
         LoginItem(folder + QStringLiteral("/KelvoAI.desktop"), QStringLiteral("/opt/KelvoAI/KelvoAI")).setEnabled(true);
         return {{folder, 0755}, {folder + QStringLiteral("/KelvoAI.desktop"), 0644}};
     }},
    {"an account's launcher, in an applications folder an earlier version left writable by all",
     [](const TestHome &home) -> QList<Written> {
         const QString applications = home.home() + QStringLiteral("/Applications");
         const QString entries = home.dataHome() + QStringLiteral("/applications");
         EXPECT_TRUE(QDir().mkpath(applications));
         // mkpath() is subject to the umask, so the mode is set outright. generate() then meets an
         // existing folder open to all and must bring it back to 0755, not just make new folders
         // correctly.
         EXPECT_EQ(::chmod(QFile::encodeName(applications).constData(), 0777), 0);
         // The literal is split because a hex escape takes in every hex digit that follows:
         // unsplit, the E of ELF would be read as part of it.
         const QString launcher = home.writeFile(QStringLiteral("build/Ostrel"), QByteArrayLiteral("\x7f" "ELF"));
         const Profile profile = account();
         const QString bundle = AppGenerator(std::make_shared<ProfileIconPainter>(), {applications, entries, launcher})
                                    .generate(profile, home.path() + QStringLiteral("/user-data"));
         const QString contents = bundle + QStringLiteral("/Contents");
         // MacOS/Ostrel has 0755 because it has to be executable; the icon, Info.plist and the
         // desktop entry are merely read and get 0644.
         return {{applications, 0755},
                 {bundle, 0755},
                 {contents, 0755},
                 {contents + QStringLiteral("/MacOS"), 0755},
                 {contents + QStringLiteral("/MacOS/Ostrel"), 0755},
                 {contents + QStringLiteral("/Resources"), 0755},
                 {contents + QStringLiteral("/Resources/AppIcon"), 0755},
                 {contents + QStringLiteral("/Resources/AppIcon/icon_16x16.png"), 0644},
                 {contents + QStringLiteral("/Info.plist"), 0644},
                 {entries, 0755},
                 {entries + u'/' + AppGenerator::bundleIdentifier(profile.id) + QStringLiteral(".desktop"), 0644}};
     }},
};

} // namespace

TEST(FileModes, WhatClaudeOrTheDesktopRunsIsTheUsersAloneToChangeWhateverTheUmask)
{
    // Mask 0 removes nothing, so a mode that is too wide shows in full. Mask 002 turns a file
    // requested as 0666 into 0664, which the group can still change, so a writer that relied on
    // the umask would fail under both.
    for (const mode_t mask : {mode_t(0), mode_t(002)}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mask == 0 ? ", umask 000" : ", umask 002"));
            // A new home for each case and mask, so no case finds files left by another. It is
            // made before the umask changes, so its own folders are not affected.
            TestHome home;
            QList<Written> written;
            {
                // The umask belongs to the whole process, so it is held in a block of its own,
                // just while the case writes.
                const KelvoTest::Umask umask(mask);
                written = c.write(home);
            }
            // With an empty list the loop below would pass without having checked anything.
            ASSERT_FALSE(written.isEmpty());
            for (const Written &w : written)
                EXPECT_EQ(KelvoTest::unixMode(w.path), w.mode) << w.path.toStdString();
        }
    }
}

// A stricter umask stays: the user keeps even reading to themselves.
TEST(FileModes, AStricterUmaskStays)
{
    TestHome home;
    const QString config = home.home() + QStringLiteral("/.claude");
    // Declared outside the block so that the path is still there once the umask guard has gone.
    QString skill;
    {
        // 077 removes every bit of group and others: 0755 becomes 0700 and 0644 becomes 0600. A
        // writer that forced its usual modes afterwards would open the files again and fail here.
        const KelvoTest::Umask umask(077);
        skill = ExtensionCatalog::createSkill(QStringLiteral("review"), {}, QStringLiteral("Read the diff."),
                                              {QStringLiteral("code-default"), {}, config, {}});
    }
    EXPECT_EQ(KelvoTest::unixMode(skill), 0700);
    EXPECT_EQ(KelvoTest::unixMode(skill + QStringLiteral("/SKILL.md")), 0600);
}

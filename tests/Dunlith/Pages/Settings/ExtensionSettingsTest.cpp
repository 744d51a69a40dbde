/*
 * Checks the settings sections for skills and for hooks against real files in a temporary home. A
 * test builds a ScopesFixture, adds the accounts and files it needs, and only then creates the
 * section, which starts reading on its own. Since that reading ends later, results are checked
 * after settle() or after a wait on the shown value. For hooks, turn() presses a folder's switch
 * and waits for the write, and jsonOf() then reads settings.json back from disk, so both the shown
 * state and the stored one are compared.
 */
#include "Pages/Settings/HooksSettings.h"
#include "Pages/Settings/SkillsSettings.h"

#include "Accounts/ManagerTestSupport.h"
#include "DesignSystem/Components/ButtonHold.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoToggle.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "SettingsTesting.h"

#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

using KelvoTest::TestHome;
using SettingsTesting::valueOf;

namespace {

// Holds three commands under two events: two share the Bash matcher and one belongs to Stop. The
// count expected from it is "3 hooks" (2 + 1), so commands are counted, not events or matcher
// entries, which would both give 2.
const QByteArray kThreeHooks = R"({"hooks": {
  "PreToolUse": [{"matcher": "Bash", "hooks": [{"type": "command", "command": "a"}, {"type": "command", "command": "b"}]}],
  "Stop": [{"hooks": [{"type": "command", "command": "c"}]}]
}})";
// Waits until the section's files are read (and a switch written): both happen off the
// window's thread.
void settle(const HooksSettings &section)
{
    // A failed ASSERT leaves only this helper, not the test that called it: after 20 seconds the
    // failure is recorded and the caller runs on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section.isBusy(); }, 20000));
}

// Turns a switch with the keyboard. Until its edit is done it is held: it keeps the keyboard
// and a second press does nothing (the file holds one turn); then the keyboard is still on it.
void turn(HooksSettings &section, const QString &folder)
{
    // Keyboard focus needs an active window, so the section is shown before the first turn. A
    // later turn in the same test finds it visible and skips this.
    if (!section.isVisible()) {
        section.show();
        QApplication::setActiveWindow(&section);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&section));
    }
    KelvoToggle *toggle = section.switchFor(folder);
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_TRUE(ButtonHold::isHeld(toggle)) << "held while the file is written";
    EXPECT_EQ(QApplication::focusWidget(), toggle);
    // If this press counted, it would undo the first one, and callers that expect one change per
    // turn() would find the old state in the file.
    QTest::keyClick(toggle, Qt::Key_Space);
    settle(section);
    EXPECT_FALSE(ButtonHold::isHeld(toggle));
    // The switch is looked up again by folder, so the focus check is about the switch the section
    // gives for it now, after the write.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(section.switchFor(folder)));
}

// A single command, which also brings out the singular form, "1 hook".
const QByteArray kOneHook = R"({"hooks": {"Stop": [{"hooks": [{"type": "command", "command": "c"}]}]}})";

// The order of the members matters. The manager needs the path of the temporary home, and the
// environment holds a plain pointer to the manager, which the unique_ptr owns. Destruction runs
// the other way, so the manager is gone before its home is. Tests create their section after the
// fixture, so it is destroyed first.
struct ScopesFixture
{
    TestHome t;
    std::unique_ptr<ProfileManager> manager = startManager(t.path() + "/Dunlith");
    AppEnvironment environment {.manager = manager.get()};

    QString defaultFolder() const { return t.home() + "/.claude"; }
    // Looked up by the profile's id, not its name, so accounts with equal names can still have
    // separate folders.
    QString folderOf(const Profile &profile) const { return manager->store().claudeCodeFolder(profile.id); }
    // Creates the missing parent folders first, as QFile doesn't make them, and replaces what the
    // file held. The file closes on return, so a section created afterwards reads all the bytes.
    void write(const QString &path, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// Broken text and a top-level array both come back as an empty object, so a test that expects a
// key fails on them.
QJsonObject jsonOf(const QString &path)
{
    return QJsonDocument::fromJson(KelvoTest::readAll(path)).object();
}

} // namespace

TEST(SkillsSettings, CountsTheSkillsCommandsAndAgentsOfEveryScope)
{
    ScopesFixture f;
    const Profile code = addAccount(*f.manager, "Terminal", AIProvider::claudeCode);
    f.write(f.defaultFolder() + "/skills/one/SKILL.md", "# One");
    f.write(f.defaultFolder() + "/skills/two/SKILL.md", "# Two");
    // A folder under skills without a SKILL.md must not count. That leaves one and two here and
    // three in the account's folder, hence the 3 expected below.
    f.write(f.defaultFolder() + "/skills/not-a-skill/README.md", "no");
    f.write(f.folderOf(code) + "/skills/three/SKILL.md", "# Three");
    for (const char *name : {"a.md", "b.md", "c.md"})
        f.write(f.defaultFolder() + "/commands/" + name, "/do");

    SkillsSettings section(f.environment);
    EXPECT_EQ(valueOf(&section, "Skills"), "0") << "zero until the reading ends";
    // Only Skills is waited for; Commands and Agents are read right after it, so the three values
    // have to appear together.
    ASSERT_TRUE(QTest::qWaitFor([&] { return valueOf(&section, "Skills") != "0"; }, 10000));
    EXPECT_EQ(valueOf(&section, "Skills"), "3");
    EXPECT_EQ(valueOf(&section, "Commands"), "3");
    EXPECT_EQ(valueOf(&section, "Agents"), "0");
    EXPECT_EQ(SettingsTesting::spokenValueOf(&section, "Skills"), "Skills: 3") << "the value shown, not the first one";
}

TEST(HooksSettings, CountsTheHooksOfEachScope)
{
    ScopesFixture f;
    const Profile one = addAccount(*f.manager, "One", AIProvider::claudeCode);
    const Profile none = addAccount(*f.manager, "None", AIProvider::claudeCode);
    f.write(f.defaultFolder() + "/settings.json", kThreeHooks);
    f.write(f.folderOf(one) + "/settings.json", kOneHook);

    HooksSettings section(f.environment);
    settle(section);
    // One switch for the default folder and one for each of the two accounts.
    EXPECT_EQ(section.switchCount(), 3);
    EXPECT_EQ(section.countFor(f.defaultFolder()), "3 hooks");
    EXPECT_EQ(section.countFor(f.folderOf(one)), "1 hook");
    // This account has no settings.json written for it: a missing file counts as zero hooks, not
    // as a file that can't be read.
    EXPECT_EQ(section.countFor(f.folderOf(none)), "0 hooks");
    EXPECT_TRUE(section.switchFor(f.defaultFolder())->isChecked());
}

// A settings file that cannot be read says so where its hooks are counted, before any switch
// is tried: "0 hooks · on" would pass for a file without hooks.
TEST(HooksSettings, ASettingsFileThatCannotBeReadSaysSoInPlaceOfItsCount)
{
    const struct {
        const char *name;
        QByteArray content;     // empty: settings.json is a folder
        const char *shown;
    } cases[] = {
        {"broken JSON", "{ \"hooks\": ", "settings.json can't be read: it isn't valid JSON."},
        {"an array", "[1, 2]", "settings.json can't be read: it isn't valid JSON."},
        {"a folder", {}, "settings.json can't be read: Not a regular file"},
        {"an object", kOneHook, "1 hook"},
        {"an object after a byte order mark", QByteArray("\xEF\xBB\xBF") + kOneHook, "1 hook"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScopesFixture f;
        const QString settings = f.defaultFolder() + "/settings.json";
        if (c.content.isEmpty())
            QDir().mkpath(settings);
        else
            f.write(settings, c.content);
        HooksSettings section(f.environment);
        settle(section);
        // Only the beginning is compared, which leaves open what follows the given words.
        EXPECT_TRUE(section.countFor(f.defaultFolder()).startsWith(QString::fromUtf8(c.shown)))
            << section.countFor(f.defaultFolder()).toStdString();
        EXPECT_FALSE(section.error()->isVisibleTo(&section)) << "nothing was switched";
    }
}

TEST(HooksSettings, OffWritesTheSettingAndOnTakesItAwayKeepingABackup)
{
    ScopesFixture f;
    const QString settings = f.defaultFolder() + "/settings.json";
    HooksSettings section(f.environment);
    settle(section);
    turn(section, f.defaultFolder());
    // The test wrote no settings.json, so switching off has to create one with this single key.
    EXPECT_EQ(jsonOf(settings), QJsonObject({{"disableAllHooks", true}}));
    EXPECT_FALSE(section.switchFor(f.defaultFolder())->isChecked());

    turn(section, f.defaultFolder());
    // Switching on removes the key instead of storing false, which leaves an empty object.
    EXPECT_EQ(jsonOf(settings), QJsonObject());
    EXPECT_TRUE(section.switchFor(f.defaultFolder())->isChecked());
    // The backup holds what the file contained just before the last write, here the state with
    // hooks off.
    EXPECT_EQ(jsonOf(settings + ".kelvoai-backup"), QJsonObject({{"disableAllHooks", true}}));
}

TEST(HooksSettings, AFileThatIsNoJsonObjectIsLeftAloneAndSaysSoUntilASwitchSucceeds)
{
    for (const QByteArray &content : {QByteArray("[1, 2]"), QByteArray("{ broken")}) {
        ScopesFixture f;
        const Profile other = addAccount(*f.manager, "Other", AIProvider::claudeCode);
        const QString settings = f.defaultFolder() + "/settings.json";
        f.write(settings, content);
        HooksSettings section(f.environment);
        settle(section);
        turn(section, f.defaultFolder());
        // The refused edit must leave the same bytes behind, and no backup, since nothing was
        // replaced.
        EXPECT_EQ(KelvoTest::readAll(settings), content);
        EXPECT_FALSE(QFileInfo::exists(settings + ".kelvoai-backup"));
        EXPECT_TRUE(section.switchFor(f.defaultFolder())->isChecked()) << "back on the file's state";
        EXPECT_TRUE(section.error()->isVisibleTo(&section));
        EXPECT_EQ(section.error()->text(), settings + " isn't valid JSON, so Kelvo AI left it untouched. Fix it, then try again.");
        EXPECT_EQ(section.error()->color(), KelvoColor::error());

        // Another folder's switch clears the message: the section has one error label for all its
        // folders.
        turn(section, f.folderOf(other));
        EXPECT_FALSE(section.error()->isVisibleTo(&section));
    }
}

TEST(HooksSettings, TwoAccountsOfOneNameHaveASwitchAndAFileEach)
{
    ScopesFixture f;
    const Profile first = addAccount(*f.manager, "Work", AIProvider::claudeCode);
    const Profile second = addAccount(*f.manager, "Work", AIProvider::claudeCode);
    HooksSettings section(f.environment);
    settle(section);
    // Were both accounts to share one switch, the checks below would contradict each other: the
    // first must stay on while the second goes off.
    ASSERT_NE(section.switchFor(f.folderOf(first)), section.switchFor(f.folderOf(second)));

    turn(section, f.folderOf(second));
    EXPECT_TRUE(section.switchFor(f.folderOf(first))->isChecked());
    EXPECT_FALSE(section.switchFor(f.folderOf(second))->isChecked());
    // Reading a scope and showing its switch must not create a file there.
    EXPECT_FALSE(QFileInfo::exists(f.folderOf(first) + "/settings.json"));
    EXPECT_EQ(jsonOf(f.folderOf(second) + "/settings.json"), QJsonObject({{"disableAllHooks", true}}));
}

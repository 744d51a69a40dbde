/*
 * Checks the window's navigation state, the targets of its account editor and the notification
 * rows. The ShellModel tests build a model on a QSettings, change it through setters or through
 * go, showAccount and showProject, then read the fields back and count change signals with
 * QSignalSpy. Only the sidebar state is followed into the preferences, where a later model finds
 * it. The notification tests need no model: rows come from static functions, fed either with plain
 * inputs or with a ProfileManager that has really failed to open an account.
 */
#include "Shell/Model/ShellModel.h"

#include "ClaudeDesktop/ClaudeApp.h"
#include "ClaudeDesktop/ClaudeAppError.h"
#include "KelvoCore/KelvoProject.h"
#include "Platform/Preferences.h"
#include "Accounts/ProfileManager.h"
#include "Common/TestHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

namespace {

// Without an id, each call makes a different account even for the same name, so a test that needs
// equal accounts must copy one. The creation time is fixed to keep the clock out of comparisons by
// value.
Profile account(const char *name, QUuid id = QUuid::createUuid())
{
    Profile profile;
    profile.id = id;
    profile.name = QString::fromUtf8(name);
    profile.createdAt = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    return profile;
}

KelvoProject project(const char *id, const char *name)
{
    KelvoProject value;
    value.id = QLatin1String(id);
    value.name = QLatin1String(name);
    return value;
}

// Opens the preferences anew, so it tells what was stored, not what a model remembers. The result
// is an invalid QVariant while the key is absent, which differs from a stored false.
QVariant storedSidebarCollapsed()
{
    return Preferences::open()->value(QStringLiteral("sidebarCollapsed"));
}

} // namespace

TEST(ShellModel, StartsOnTheDashboardWithNothingSelected)
{
    // Declared before the model, and so destroyed after it: the model works on this object by
    // reference.
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    EXPECT_EQ(shell.destination(), AppDestination::dashboard);
    EXPECT_EQ(shell.selectedProfileID(), std::nullopt);
    EXPECT_EQ(shell.selectedProjectID(), std::nullopt);
    EXPECT_EQ(shell.selectedProjectName(), std::nullopt);
    EXPECT_EQ(shell.memoryToOpen(), std::nullopt);
    EXPECT_EQ(shell.promptProjectID(), std::nullopt);
    EXPECT_FALSE(shell.isPaletteOpen());
    EXPECT_EQ(shell.editor(), std::nullopt);
    EXPECT_EQ(shell.deleting(), std::nullopt);
    // Read from the preferences, so this holds only while no true is stored there.
    EXPECT_FALSE(shell.isSidebarCollapsed());
}

TEST(ShellModel, SidebarStateSurvivesARestartThroughTheGivenPreferences)
{
    // A preferences file of the test's own: the model reads and writes only what it is given.
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("own.conf"));
    {
        // Leaving the block destroys the model first, then the QSettings, whose destructor writes
        // pending changes to the file. The second QSettings then stands for the next start of the
        // program.
        QSettings preferences(file, QSettings::IniFormat);
        ShellModel shell {preferences};
        shell.setSidebarCollapsed(true);
    }
    QSettings preferences(file, QSettings::IniFormat);
    // Compared as text because an INI file keeps no types: a bool true and the string read back
    // both give "true".
    EXPECT_EQ(preferences.value(QStringLiteral("sidebarCollapsed")).toString(), QStringLiteral("true"));
    ShellModel restarted {preferences};
    EXPECT_TRUE(restarted.isSidebarCollapsed());
    restarted.setSidebarCollapsed(false);
    // A third model on the same QSettings sees false at once, so the setter hands the value over
    // immediately and not when the model is destroyed.
    EXPECT_FALSE(ShellModel(preferences).isSidebarCollapsed());
    // The program's own preferences must not have gained the key while the model worked on
    // own.conf.
    EXPECT_FALSE(Preferences::open()->contains(QStringLiteral("sidebarCollapsed")));
}

TEST(ShellModel, AnUnchangedSidebarAssignmentIsStoredButNotSignalled)
{
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    // The key must be absent at the start, or the last check could pass on a value left from
    // before.
    ASSERT_FALSE(storedSidebarCollapsed().isValid());
    QSignalSpy changed(&shell, &ShellModel::sidebarCollapsedChanged);
    // False is already the value in the model, so no signal is due, yet the choice is now written
    // out explicitly.
    shell.setSidebarCollapsed(false);
    EXPECT_EQ(changed.count(), 0);
    // An absent key would give an empty text here, so "false" proves the write.
    EXPECT_EQ(storedSidebarCollapsed().toString(), QStringLiteral("false"));
}

// Each field: an assignment that changes the value must signal once, and assigning an
// equal value again must not signal.
TEST(ShellModel, EveryFieldSignalsOnlyARealChange)
{
    const Profile alice = account("Alice");
    Profile aliceRenamed = alice;
    aliceRenamed.name = QStringLiteral("Alice B");
    const QUuid id = QUuid::createUuid();

    struct Case
    {
        const char *name;
        // Returns a new spy that the caller must delete; a QSignalSpy can't be copied, so it is
        // handed over by pointer.
        std::function<QSignalSpy *(ShellModel &)> spy;
        std::function<void(ShellModel &)> change;
        std::function<void(ShellModel &)> again; // an equal value
    };
    // Some repeats build the equal value another way, to show that values are compared: the id is
    // parsed back from its text, and a null QString is followed by an empty one, which Qt treats
    // as equal. Setting the null QString is itself a change, because the name starts as nullopt
    // and an empty name is not the same as none. The sidebar case stores true in the preferences,
    // so a model built after it starts collapsed; as the last row it disturbs no other case.
    const QList<Case> cases {
        {"destination", [](ShellModel &s) { return new QSignalSpy(&s, &ShellModel::destinationChanged); },
         [](ShellModel &s) { s.setDestination(AppDestination::skills); },
         [](ShellModel &s) { s.setDestination(AppDestination::skills); }},
        {"selectedProfileID", [](ShellModel &s) { return new QSignalSpy(&s, &ShellModel::selectedProfileIDChanged); },
         [id](ShellModel &s) { s.setSelectedProfileID(id); },
         [id](ShellModel &s) { s.setSelectedProfileID(QUuid(id.toString())); }},
        {"selectedProjectID", [](ShellModel &s) { return new QSignalSpy(&s, &ShellModel::selectedProjectIDChanged); },
         [](ShellModel &s) { s.setSelectedProjectID(QStringLiteral("p1")); },
         [](ShellModel &s) { s.setSelectedProjectID(QString::fromLatin1("p1")); }},
        {"selectedProjectName", [](ShellModel &s) { return new QSignalSpy(&s, &ShellModel::selectedProjectNameChanged); },
         [](ShellModel &s) { s.setSelectedProjectName(QString()); },
         [](ShellModel &s) { s.setSelectedProjectName(QStringLiteral("")); }},
        {"memoryToOpen", [](ShellModel &s) { return new QSignalSpy(&s, &ShellModel::memoryToOpenChanged); },
         [](ShellModel &s) { s.setMemoryToOpen(QStringLiteral("m")); },
         [](ShellModel &s) { s.setMemoryToOpen(QStringLiteral("m")); }},
        {"promptProjectID", [](ShellModel &s) { return new QSignalSpy(&s, &ShellModel::promptProjectIDChanged); },
         [](ShellModel &s) { s.setPromptProjectID(QStringLiteral("p")); },
         [](ShellModel &s) { s.setPromptProjectID(QStringLiteral("p")); }},
        {"isPaletteOpen", [](ShellModel &s) { return new QSignalSpy(&s, &ShellModel::paletteOpenChanged); },
         [](ShellModel &s) { s.setPaletteOpen(true); },
         [](ShellModel &s) { s.setPaletteOpen(true); }},
        {"editor", [](ShellModel &s) { return new QSignalSpy(&s, &ShellModel::editorChanged); },
         [alice](ShellModel &s) { s.setEditor(EditorTarget::edit(alice)); },
         [alice](ShellModel &s) { s.setEditor(EditorTarget::edit(alice)); }},
        {"deleting", [](ShellModel &s) { return new QSignalSpy(&s, &ShellModel::deletingChanged); },
         [alice](ShellModel &s) { s.setDeleting(alice); },
         [alice](ShellModel &s) { s.setDeleting(Profile(alice)); }},
        {"isSidebarCollapsed", [](ShellModel &s) { return new QSignalSpy(&s, &ShellModel::sidebarCollapsedChanged); },
         [](ShellModel &s) { s.setSidebarCollapsed(true); },
         [](ShellModel &s) { s.setSidebarCollapsed(true); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QSettings> preferences = Preferences::open();
        // A fresh model for each case, so the change starts from the initial value and no other
        // field's setter has run on it.
        ShellModel shell {*preferences};
        // The spy must exist before the change, as it counts only signals sent after it was made.
        std::unique_ptr<QSignalSpy> spy(c.spy(shell));
        c.change(shell);
        EXPECT_EQ(spy->count(), 1);
        c.again(shell);
        EXPECT_EQ(spy->count(), 1);
    }

    // Targets and accounts compare by value: a changed field is a change.
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    // Set before the spies are made, so these first assignments are not counted.
    shell.setDeleting(alice);
    shell.setEditor(EditorTarget::newAccount());
    QSignalSpy deleting(&shell, &ShellModel::deletingChanged);
    QSignalSpy editor(&shell, &ShellModel::editorChanged);
    // Same id, another name: still a change, so comparing ids alone would miss it.
    shell.setDeleting(aliceRenamed);
    shell.setEditor(EditorTarget::newAccount());
    shell.setEditor(EditorTarget::edit(alice));
    shell.setEditor(EditorTarget::edit(aliceRenamed));
    shell.setEditor(std::nullopt);
    shell.setEditor(std::nullopt);
    // The editor's count goes 0 for the equal new-account target, 1 for Alice, 2 for the renamed
    // Alice, 3 for nullopt, and stays 3 for the second nullopt.
    EXPECT_EQ(deleting.count(), 1);
    EXPECT_EQ(editor.count(), 3);
}

TEST(ShellModel, GoingToTheShownPageClearsTheSelectionsWithoutAPageChange)
{
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    // Also moves the shell to the accounts page, which makes the later go a visit to the page
    // already shown.
    shell.showAccount(QUuid::createUuid());
    shell.setSelectedProjectID(QStringLiteral("p1"));
    shell.setMemoryToOpen(QStringLiteral("m1"));
    shell.setPaletteOpen(true);
    QSignalSpy destination(&shell, &ShellModel::destinationChanged);

    shell.go(AppDestination::aiAccounts);

    EXPECT_EQ(destination.count(), 0);
    EXPECT_EQ(shell.selectedProfileID(), std::nullopt);
    EXPECT_EQ(shell.selectedProjectID(), std::nullopt);
    // Only the two selections are cleared by go; a memory waiting to be opened and the open
    // palette are left as they were.
    EXPECT_EQ(shell.memoryToOpen(), QStringLiteral("m1"));
    EXPECT_TRUE(shell.isPaletteOpen());
}

TEST(ShellModel, ProjectAndAccountSelectionsLeaveEachOtherAlone)
{
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    const QUuid id = QUuid::createUuid();
    shell.showAccount(id);
    EXPECT_EQ(shell.destination(), AppDestination::aiAccounts);

    shell.showProject(project("p1", "Atlas"));
    EXPECT_EQ(shell.destination(), AppDestination::projects);
    EXPECT_EQ(shell.selectedProjectID(), QStringLiteral("p1"));
    EXPECT_EQ(shell.selectedProjectName(), QStringLiteral("Atlas"));
    // Showing a project keeps the selected account, and showing the account below keeps the
    // project. It takes go to clear both.
    EXPECT_EQ(shell.selectedProfileID(), id);

    shell.showAccount(id);
    EXPECT_EQ(shell.selectedProjectID(), QStringLiteral("p1"));

    QSignalSpy destination(&shell, &ShellModel::destinationChanged);
    shell.go(AppDestination::dashboard);
    EXPECT_EQ(destination.count(), 1);
    EXPECT_EQ(shell.selectedProfileID(), std::nullopt);
    EXPECT_EQ(shell.selectedProjectID(), std::nullopt);
    // The name stays; the crumbs show it only with a project id.
    EXPECT_EQ(shell.selectedProjectName(), QStringLiteral("Atlas"));
}

TEST(EditorTarget, IdIsNewOrTheAccountsUpperCaseUuid)
{
    // A fixed id given in lower case, so the expected text shows both the change to upper case and
    // the absence of braces.
    const Profile alice = account("Alice", QUuid(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")));
    EXPECT_EQ(EditorTarget::newAccount().id(), QStringLiteral("new"));
    EXPECT_TRUE(EditorTarget::newAccount().isNew());
    EXPECT_EQ(EditorTarget::edit(alice).id(), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_EQ(EditorTarget::edit(alice).profile(), alice);
}

TEST(ShellNotifications, NothingWrongGivesNoRows)
{
    // The default inputs must count as nothing wrong: Claude Desktop present, no notice and no
    // error. An account without a recorded error adds no row.
    ShellModel::NotificationInputs inputs;
    inputs.profiles = {account("Alice")};
    EXPECT_TRUE(ShellModel::notifications(inputs).isEmpty());
}

TEST(ShellNotifications, RowsFollowTheRuleOrderAndTheAccountOrder)
{
    // The third account gets no error and must give no row.
    const Profile first = account("First"), second = account("Second"), third = account("Third");
    ShellModel::NotificationInputs inputs;
    inputs.claudeDesktopInstalled = false;
    inputs.claudeDesktopMissingMessage = QStringLiteral("not installed");
    inputs.claudeUpdateNotice = QStringLiteral("updated to 1.2");
    inputs.globalError = QStringLiteral("profiles.json");
    inputs.profiles = {first, second, third};
    // Recorded in another order than the list, and one for an account no longer listed.
    inputs.errors.insert(QUuid::createUuid(), QStringLiteral("orphan"));
    inputs.errors.insert(second.id, QStringLiteral("second failed"));
    inputs.errors.insert(first.id, QStringLiteral("first failed"));

    // Three general rows come first, then one for each listed account with an error, in list
    // order: First before Second although Second's error was inserted earlier. The orphan error
    // gives none. The update is the one row with the info tone.
    const QList<ShellNotification> expected {
        {QStringLiteral("claude-missing"), QStringLiteral("Claude Desktop not found"), QStringLiteral("not installed"), KelvoTone::error},
        {QStringLiteral("claude-update"), QStringLiteral("Claude Desktop updated"), QStringLiteral("updated to 1.2"), KelvoTone::info},
        {QStringLiteral("global-error"), QStringLiteral("Something needs attention"), QStringLiteral("profiles.json"), KelvoTone::error},
        {QStringLiteral("profile-") + first.idString(), QStringLiteral("First"), QStringLiteral("first failed"), KelvoTone::error},
        {QStringLiteral("profile-") + second.idString(), QStringLiteral("Second"), QStringLiteral("second failed"), KelvoTone::error},
    };
    EXPECT_EQ(ShellModel::notifications(inputs), expected);
}

TEST(ShellNotifications, ReadsTheProfileManagerAndAsksWhereClaudeDesktopIs)
{
    KelvoTest::TestHome home;
    // Points the lookup at a path that doesn't exist, so the result doesn't hang on what the
    // machine has installed.
    qputenv(ClaudeApp::overrideVariable, (home.path() + QStringLiteral("/nowhere/claude-desktop")).toUtf8());
    ProfileManager manager(ProfileStore(home.path() + QStringLiteral("/Dunlith")), nullptr, *Preferences::open());
    const Profile first = *manager.add(QStringLiteral("First"), AIProvider::claudeDesktop, ProfileColor::blue, {});
    const Profile second = *manager.add(QStringLiteral("Second"), AIProvider::claudeDesktop, ProfileColor::blue, {});
    manager.open(second); // fails at once: Claude Desktop is not there

    const QList<ShellNotification> rows = ShellModel::notifications(manager);
    // Must stop here on another count, since the rows are read by index below. The two are the
    // missing program and the second account; the first was never opened and has no error.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).id, QStringLiteral("claude-missing"));
    EXPECT_EQ(rows.at(0).message, ClaudeAppError::notInstalled().description());
    EXPECT_EQ(rows.at(1).id, QStringLiteral("profile-") + second.idString());
    EXPECT_EQ(rows.at(1).message, manager.errors().value(second.id));

    // Nothing is cached: once Claude Desktop is there, the row is gone.
    const QString installed = home.writeFile(QStringLiteral("opt/claude-desktop"), "#!/bin/sh\n");
    // setPermissions replaces the whole set, so reading and writing are named along with the right
    // to execute.
    QFile::setPermissions(installed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv(ClaudeApp::overrideVariable, installed.toUtf8());
    // The row left is the second account's: its failure stays recorded, as nothing has opened that
    // account again.
    EXPECT_EQ(ShellModel::notifications(manager).size(), 1);
    // The environment belongs to the whole process, so the override would otherwise reach the
    // tests that run after this one.
    qunsetenv(ClaudeApp::overrideVariable);
    // Errors are kept by account: the second's failure left no entry for the first.
    EXPECT_FALSE(manager.errors().contains(first.id));
}

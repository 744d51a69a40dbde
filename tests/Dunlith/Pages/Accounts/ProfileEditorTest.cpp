/*
 * Opens ProfileEditor on new and existing accounts and works it through its fields, tiles, buttons
 * and keys. The editor writes to a started ProfileManager and reports the saved profile to a
 * callback, which the fixture records together with whether the dialog was still visible. By
 * default the fake Claude Desktop is found and Claude Code is not, so tests that need the tool
 * install it and make it executable. Launcher apps are faked too, and a shared log shows which
 * ones were generated.
 */
#include "Pages/Accounts/ProfileEditor.h"

#include "Accounts/ManagerTestSupport.h"
#include "Common/QtPrinters.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/ReturnKeyPresses.h"
#include "DesignSystem/Components/TextInput.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "Pages/Accounts/ColorSwatch.h"
#include "Pages/Accounts/ProviderOption.h"
#include "Pages/Accounts/ProviderPicker.h"
#include "Pages/Accounts/IconChoiceTile.h"
#include "Widgets/WidgetTesting.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSet>

#include <gmock/gmock.h>

using namespace WidgetTesting;

namespace {

// Keeps everything a save can touch in one place: the manager's accounts, the launcher log and the
// list of reported profiles. The caller owns the returned dialog, and the callback writes into the
// fixture, so a dialog must not outlive its test.
class ProfileEditorTest : public ComponentTest
{
protected:
    std::unique_ptr<ProfileEditor> editor(EditorTarget target)
    {
        auto dialog = std::make_unique<ProfileEditor>(manager.get(), std::move(target), [this](const Profile &profile) {
            saved.append(profile);
            // Tells whether the report came before the dialog closed, which cannot be seen any
            // more once the save has returned.
            savedWhileOpen.append(openEditor && openEditor->isVisible());
        });
        // Set before show(), so the callback can already find the dialog when the first key or
        // click arrives.
        openEditor = dialog.get();
        dialog->show();
        return dialog;
    }

    // Declared before the manager, which lives in its home folder, and so destroyed after it.
    FakeClaudeDesktop fake;
    // Has to exist before the manager is started with it. Its generated list grows by one entry
    // for each launcher built or rebuilt.
    std::shared_ptr<FakeLauncherApps::Log> log = std::make_shared<FakeLauncherApps::Log>();
    std::unique_ptr<ProfileManager> manager = startManager(fake.home.path() + QStringLiteral("/Dunlith"), log);
    QList<Profile> saved;
    QList<bool> savedWhileOpen;
    // The dialog made last, not owned here; only the callback reads it, while that dialog is
    // alive.
    ProfileEditor *openEditor = nullptr;
};

} // namespace

TEST_F(ProfileEditorTest, ABlankNameCannotBeSaved)
{
    auto dialog = editor(EditorTarget::newAccount());
    EXPECT_FALSE(dialog->primaryButton()->isEnabled());
    // Spaces, a line break and a tab count as no name, so the button stays disabled and the
    // subtitle shows the client alone.
    dialog->nameField()->setText(QStringLiteral("  \n\t "));
    EXPECT_FALSE(dialog->primaryButton()->isEnabled());
    EXPECT_EQ(dialog->subtitleLabel()->text(), QStringLiteral("Claude Desktop"));
    // Return in the field must not get around the disabled button: the dialog stays open and
    // nothing is added or reported.
    QTest::keyClick(dialog->nameField()->editor(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(manager->profiles().isEmpty());
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(ProfileEditorTest, ANewAccountIsAddedTrimmedLastAndCheckedAndReportedOnceBeforeClosing)
{
    // With an account already there, the test can tell that the new one goes to the end of the
    // list.
    addAccount(*manager, QStringLiteral("First"));
    auto dialog = editor(EditorTarget::newAccount());
    dialog->nameField()->setText(QStringLiteral("  Work  "));
    // The subtitle shows the trimmed name while it is being typed, before anything is saved.
    EXPECT_EQ(dialog->subtitleLabel()->text(), QStringLiteral("Work · Claude Desktop"));
    QTest::keyClick(dialog->nameField()->editor(), Qt::Key_Return);

    ASSERT_EQ(manager->profiles().size(), 2);
    const Profile added = manager->profiles().last();
    EXPECT_EQ(added.name, QStringLiteral("Work"));
    EXPECT_EQ(added.provider, AIProvider::claudeDesktop);
    EXPECT_EQ(added.symbol, QStringLiteral("person.fill"));
    ASSERT_EQ(saved.size(), 1);
    // The callback gets the profile as the manager stored it, with the trimmed name, not the text
    // that was typed.
    EXPECT_EQ(saved.at(0), added);
    EXPECT_EQ(savedWhileOpen, QList<bool> {true});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(manager->lastConnectionCheck().contains(added.id)) << "its sign-in check ran";
}

TEST_F(ProfileEditorTest, ANewAccountTakesTheNextColour)
{
    // The number of existing accounts decides the colour: none gives orange, three give purple,
    // and ten have gone round to orange again.
    const struct
    {
        int accounts;
        ProfileColor color;
    } cases[] = {{0, ProfileColor::orange}, {3, ProfileColor::purple}, {10, ProfileColor::orange}};
    for (const auto &c : cases) {
        // Only ever adds accounts, so the cases have to stand in rising order of their counts.
        while (manager->profiles().size() < c.accounts)
            addAccount(*manager, QStringLiteral("Account %1").arg(manager->profiles().size()));
        auto dialog = editor(EditorTarget::newAccount());
        EXPECT_EQ(dialog->color(), c.color) << c.accounts;
        int selected = 0;
        // Adds one for a swatch that is both selected and of the expected colour, so the picture
        // agrees with color().
        for (ColorSwatch *swatch : dialog->swatches())
            selected += swatch->isSelected() && swatch->profileColor() == c.color;
        EXPECT_EQ(selected, 1);
    }
    // A new account would get orange at this point, so graphite can only come from the edited
    // profile itself.
    Profile edited = manager->profiles().at(4);
    edited.color = ProfileColor::graphite;
    manager->update(edited);
    EXPECT_EQ(editor(EditorTarget::edit(edited))->color(), ProfileColor::graphite) << "an edit keeps its colour";
}

TEST_F(ProfileEditorTest, ClientsThatAreNotInstalledAreGreyed)
{
    // Without this variable Claude Desktop is not found, and the tool is not installed yet, so
    // both clients are missing at first.
    qunsetenv(ClaudeApp::overrideVariable);
    auto dialog = editor(EditorTarget::newAccount());
    ProviderPicker *picker = dialog->providerPicker();
    ASSERT_TRUE(picker);
    ProviderOption *desktop = picker->option(AIProvider::claudeDesktop);
    ProviderOption *code = picker->option(AIProvider::claudeCode);
    EXPECT_FALSE(desktop->isEnabled());
    EXPECT_TRUE(desktop->isSelected()) << "a greyed selection stays selected";
    EXPECT_FALSE(code->isEnabled());
    EXPECT_EQ(code->subtitle(), QStringLiteral("Not installed on this computer."));
    for (ProviderOption *fixed : picker->unavailableOptions())
        EXPECT_FALSE(fixed->isEnabled());
    // A click on a greyed option is ignored, and the provider stays Claude Desktop.
    QTest::mouseClick(code, Qt::LeftButton);
    EXPECT_EQ(dialog->provider(), AIProvider::claudeDesktop);
    dialog->nameField()->setText(QStringLiteral("Desk"));
    // A missing Claude Desktop does not block saving, unlike a missing Claude Code tool, which
    // EditingAClaudeCodeAccountNeedsTheTool covers.
    EXPECT_TRUE(dialog->primaryButton()->isEnabled());

    makeExecutable(installFakeClaudeTool(fake.home));
    // The open picker has to be told to look again before its option can take the click. The
    // options stay the same widgets, so code is still valid.
    picker->refreshAvailability();
    QTest::mouseClick(code, Qt::LeftButton);
    EXPECT_EQ(dialog->provider(), AIProvider::claudeCode);
    EXPECT_EQ(dialog->hintLabel()->text(), QStringLiteral("You'll sign in from a terminal with the official Claude Code login."));
    EXPECT_TRUE(dialog->primaryButton()->isEnabled());
}

// A new account starts on Claude Desktop, unless only Claude Code is installed: Return in the
// name then adds an account of a client that is there.
TEST_F(ProfileEditorTest, ANewAccountStartsOnAnInstalledClient)
{
    // Claude Code is preselected in one case only, when it is installed and Claude Desktop is not.
    // With neither installed the choice stays on Claude Desktop.
    const struct
    {
        bool desktop;
        bool code;
        AIProvider preselected;
    } cases[] = {{true, false, AIProvider::claudeDesktop},
                 {true, true, AIProvider::claudeDesktop},
                 {false, true, AIProvider::claudeCode},
                 {false, false, AIProvider::claudeDesktop}};
    // The path set up by the fixture is saved first, because the loop unsets the variable and has
    // to put it back for later cases.
    const QByteArray desktop = qgetenv(ClaudeApp::overrideVariable);
    const QString tool = installFakeClaudeTool(fake.home);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "desktop " << c.desktop << ", code " << c.code);
        if (c.desktop)
            qputenv(ClaudeApp::overrideVariable, desktop);
        else
            qunsetenv(ClaudeApp::overrideVariable);
        // The tool's file stays in place in every case; the permission to execute it decides
        // whether Claude Code counts as installed.
        QFile(tool).setPermissions(c.code ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
        auto dialog = editor(EditorTarget::newAccount());
        EXPECT_EQ(dialog->provider(), c.preselected);
        EXPECT_TRUE(dialog->providerPicker()->option(c.preselected)->isSelected());
        dialog->nameField()->setText(QStringLiteral("Work"));
        QTest::keyClick(dialog->nameField()->editor(), Qt::Key_Return);
        ASSERT_FALSE(manager->profiles().isEmpty());
        // Accounts pile up over the cases, so the last one is the one this round's Return added.
        EXPECT_EQ(manager->profiles().last().provider, c.preselected);
    }
}

// The account already has a name, so the missing tool is the only thing that keeps Save disabled.
// Return in the name field must respect that too.
TEST_F(ProfileEditorTest, EditingAClaudeCodeAccountNeedsTheTool)
{
    const Profile code = addAccount(*manager, QStringLiteral("Code"), AIProvider::claudeCode);
    auto dialog = editor(EditorTarget::edit(code));
    EXPECT_EQ(dialog->providerPicker(), nullptr) << "the client of an account never changes";
    EXPECT_EQ(dialog->hintLabel(), nullptr);
    EXPECT_EQ(dialog->primaryButton()->text(), QStringLiteral("Save"));
    EXPECT_FALSE(dialog->primaryButton()->isEnabled());
    QTest::keyClick(dialog->nameField()->editor(), Qt::Key_Return);
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(ProfileEditorTest, AnEditKeepsClientAndDatesAndRebuildsTheLauncher)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    // Builds a launcher before the edit, so that there is one for the save to rebuild.
    manager->createApp(desk);
    ASSERT_EQ(log->generated.size(), 1);
    auto dialog = editor(EditorTarget::edit(desk));
    dialog->nameField()->setText(QStringLiteral("Desk renamed"));
    // The tiles follow the order of Profile::symbols(), so tile 13 must store the symbol at index
    // 13; the swatch at index 6 below is teal.
    QTest::mouseClick(dialog->symbolTiles().at(13), Qt::LeftButton);
    QTest::mouseClick(dialog->swatches().at(6), Qt::LeftButton);
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);

    const Profile stored = manager->profiles().at(0);
    EXPECT_EQ(stored.name, QStringLiteral("Desk renamed"));
    EXPECT_EQ(stored.symbol, Profile::symbols().at(13));
    EXPECT_EQ(stored.color, ProfileColor::teal);
    EXPECT_EQ(stored.provider, desk.provider);
    // The editor offers no field for the dates, so they have to come through the save unchanged.
    EXPECT_EQ(stored.createdAt, desk.createdAt);
    EXPECT_EQ(stored.lastUsedAt, desk.lastUsedAt);
    ASSERT_EQ(log->generated.size(), 2) << "the launcher carries the new name";
    EXPECT_EQ(log->generated.last().name, QStringLiteral("Desk renamed"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.at(0), stored);
}

TEST_F(ProfileEditorTest, CancelAndEscapeChangeNothing)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    auto dialog = editor(EditorTarget::edit(desk));
    dialog->nameField()->setText(QStringLiteral("Other"));
    // The new name lives only in the dialog until it is saved, so Escape leaves the manager's copy
    // as Desk.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(manager->profiles().at(0).name, QStringLiteral("Desk"));
    EXPECT_TRUE(saved.isEmpty());
}

// A screen reader names each icon in words of the interface's language, never by its symbol,
// and no two alike.
TEST_F(ProfileEditorTest, EachIconIsNamedInWords)
{
    // Opens a fresh dialog on each call, so the names are made in the language in force at that
    // moment.
    const auto names = [this] {
        const auto dialog = editor(EditorTarget::newAccount());
        QStringList shown;
        for (const IconChoiceTile *tile : dialog->symbolTiles())
            shown.append(tile->accessibleName());
        return shown;
    };
    const QStringList english = names();
    ASSERT_EQ(english.size(), Profile::symbols().size());
    EXPECT_EQ(english.at(0), QStringLiteral("Person"));
    EXPECT_EQ(english.at(1), QStringLiteral("Briefcase"));
    // A set drops duplicates, so equal sizes mean that no two icons share a name; on a failure the
    // whole list is printed.
    EXPECT_EQ(QSet<QString>(english.cbegin(), english.cend()).size(), english.size()) << english.join(u", ").toStdString();
    EXPECT_FALSE(english.contains(QStringLiteral("Icon")));
    // The temporary dialog lives until the end of this statement, long enough for the check to go
    // through its controls.
    EXPECT_THAT(controlsWithoutWords(editor(EditorTarget::newAccount()).get()), testing::IsEmpty());

    // French applies from here to the end of the test, so the second call to names() builds its
    // dialog in it.
    FrenchTexts french;
    const QStringList inFrench = names();
    EXPECT_EQ(inFrench.at(1), QStringLiteral("Porte-documents"));
    EXPECT_EQ(inFrench.at(18), QStringLiteral("Avion"));
    EXPECT_EQ(QSet<QString>(inFrench.cbegin(), inFrench.cend()).size(), inFrench.size());
}

// Tab goes down the sheet as it reads, from the providers to the buttons, and reaches each
// of its controls; Return saves from anywhere in it, as its primary button.
TEST_F(ProfileEditorTest, TabGoesDownTheSheetAndReturnSavesFromAnywhere)
{
    // Tab skips disabled widgets, so the tool is made available to let the walk reach the Claude
    // Code option as well.
    makeExecutable(installFakeClaudeTool(fake.home));
    auto dialog = editor(EditorTarget::newAccount());
    dialog->providerPicker()->refreshAvailability();
    QObject program;
    ReturnKeyPresses::install(&program);
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // The top one: the walk ends back there.
    ProviderOption *first = dialog->providerPicker()->findChildren<ProviderOption *>().constFirst();
    const QList<QWidget *> walked = tabWalk(first);
    EXPECT_GE(walked.size(), 14) << "the providers, the name, the colours, the icons, the buttons";
    // Both helpers return the controls at fault as text, so a failure prints which ones were
    // missed or out of order.
    EXPECT_EQ(missedByTab(dialog.get(), first), QStringList());
    EXPECT_EQ(outOfReadingOrder(dialog.get(), walked), QStringList());

    // Return saves only while the primary button is enabled, and that needs a name.
    dialog->nameField()->setText(QStringLiteral("Desk"));
    ColorSwatch *swatch = dialog->findChild<ColorSwatch *>();
    // A swatch is neither the text field nor a button of the dialog, so it stands for anywhere in
    // the sheet. One report means that Return saved, and did so once.
    swatch->setFocus(Qt::TabFocusReason);
    QTest::keyClick(swatch, Qt::Key_Return);
    EXPECT_EQ(saved.size(), 1);
}

/*
 * Drives the sheet for writing a new skill from its widgets: the fields are filled, Create or a
 * key is pressed, and the sheet's error and the disk are checked. The sheet gets its accounts
 * twice, as the list it opens with and as a function it can ask later, so a test can make the two
 * disagree. Most tests build the sheet alone, while one goes through the skills page to follow a
 * creation as far as the toast and the list. Writing ends asynchronously, so nothing about its
 * result may be checked before isWriting() turns false.
 */
#include "PageEnvironment.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoFieldChrome.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Components/Toast.h"
#include "Extensions/ExtensionActions.h"
#include "Pages/Extensions/NewSkillSheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

using Mode = ExtensionsPage::Mode;

namespace {

void fill(NewSkillSheet &sheet, const QString &name, const QString &description, const QString &instructions)
{
    // Whether Create is enabled depends on these three texts, so a test that needs it disabled
    // passes an empty string for one of them.
    sheet.nameField()->setText(name);
    sheet.descriptionField()->setText(description);
    sheet.instructionsField()->setText(instructions);
}

// Presses Create and waits for the skill to be written, off the window's thread with Create
// disabled meanwhile.
void pressCreate(NewSkillSheet &sheet)
{
    sheet.createButton()->click();
    EXPECT_FALSE(sheet.createButton()->isEnabled()) << "busy while the file is written";
    // A failed ASSERT leaves this helper alone, so after a timeout the calling test still runs on
    // and may report further failures.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isWriting(); }, 20000));
}

} // namespace

class NewSkillSheetTest : public WidgetTesting::ComponentTest
{
};

TEST_F(NewSkillSheetTest, theAccountPickerShowsOnlyWithTwoConfigurations)
{
    const CodeScope only = CodeScope::defaultScope();
    // With a single account there is nothing to choose, and the picker is not made at all: callers
    // must expect a null pointer here, not a hidden widget.
    NewSkillSheet single({only}, [&] { return QList<CodeScope> {only}; });
    EXPECT_EQ(single.accountPicker(), nullptr);

    const CodeScope other {QStringLiteral("code-x"), QStringLiteral("Work"), QStringLiteral("/w"), QStringLiteral("/w/.claude.json")};
    NewSkillSheet two({only, other}, [&] { return QList<CodeScope> {only, other}; });
    ASSERT_NE(two.accountPicker(), nullptr);
    // The default account is chosen at the start, although a second one is listed.
    EXPECT_EQ(two.accountPicker()->selection().toString(), QStringLiteral("code-default"));
    EXPECT_EQ(two.accountPicker()->count(), 2);
}

// The chosen account was removed while the sheet was open: nothing is written, and never
// into the default configuration instead.
TEST_F(NewSkillSheetTest, anAccountNoLongerListedIsRefused)
{
    KelvoTest::TestHome home;
    const CodeScope defaults = CodeScope::defaultScope();
    const CodeScope gone {QStringLiteral("code-x"), QStringLiteral("Work"), home.path() + QStringLiteral("/work"),
                          home.path() + QStringLiteral("/work/.claude.json")};
    // The sheet opens with both accounts while the function already answers with the default one
    // alone, which stands for a removal that happened in between.
    NewSkillSheet sheet({defaults, gone}, [&] { return QList<CodeScope> {defaults}; });
    sheet.accountPicker()->setSelection(gone.key);
    fill(sheet, QStringLiteral("notes"), QStringLiteral("d"), QStringLiteral("i"));

    // Clicked directly instead of through pressCreate(): the refusal is there when click()
    // returns, with no write to wait for.
    sheet.createButton()->click();

    EXPECT_EQ(sheet.error(), ExtensionActions::scopeGone());
    EXPECT_FALSE(QFileInfo::exists(gone.configDirectory));
    // Looks in the default account too, since falling back to it would put the skill where the
    // user did not choose.
    EXPECT_FALSE(QFileInfo::exists(defaults.configDirectory + QStringLiteral("/skills")));
}

TEST_F(NewSkillSheetTest, blanksEnableCreateAndTheCatalogueExplains)
{
    KelvoTest::TestHome home;
    const CodeScope scope = CodeScope::defaultScope();
    NewSkillSheet sheet({scope}, [&] { return QList<CodeScope> {scope}; });
    EXPECT_FALSE(sheet.createButton()->isEnabled());
    // Spaces and a line break count as filled in: the button tests for empty text, and judging the
    // content is left to the write.
    fill(sheet, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("\n"));
    EXPECT_TRUE(sheet.createButton()->isEnabled());

    pressCreate(sheet);

    EXPECT_EQ(sheet.error(), QStringLiteral("Use lowercase letters, digits and hyphens for the skill name."));
    EXPECT_TRUE(sheet.nameField()->isInvalid());
    // Not even the configuration folder may appear, so the name has to be refused before any
    // folder is made.
    EXPECT_FALSE(QFileInfo::exists(scope.configDirectory));
}

TEST_F(NewSkillSheetTest, returnCreatesOnlyWhenEnabledAndEscapeWritesNothing)
{
    KelvoTest::TestHome home;
    const CodeScope scope = CodeScope::defaultScope();
    NewSkillSheet sheet({scope}, [&] { return QList<CodeScope> {scope}; });
    sheet.show();
    QSignalSpy created(&sheet, &NewSkillSheet::created);
    // The instructions stay empty, which keeps Create disabled, so Return must neither create the
    // skill nor close the sheet.
    fill(sheet, QStringLiteral("ok-skill"), QStringLiteral("d"), QString());
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(created.count(), 0);
    EXPECT_TRUE(sheet.isVisible());
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_FALSE(QFileInfo::exists(scope.configDirectory + QStringLiteral("/skills")));
}

TEST_F(NewSkillSheetTest, aCorrectedNameCreatesClosesAndThePageSaysSo)
{
    PageEnvironment env;
    const auto page = env.page(Mode::skills);
    page->createSkill();
    NewSkillSheet *sheet = page->newSkillSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->accountPicker(), nullptr);
    // The capitals and the space make the first try fail. The quotes in the description stay for
    // the second try, which has to write them successfully.
    fill(*sheet, QStringLiteral("Bad Name"), QStringLiteral("Review \"Luau\" code"), QStringLiteral("Check it."));
    pressCreate(*sheet);
    EXPECT_FALSE(sheet->error().isEmpty());
    QSignalSpy applied(page->browser(), &ExtensionBrowser::scanApplied);

    // Only the name is changed: the other two fields must have survived the refusal, or Return
    // would find Create disabled.
    sheet->nameField()->setText(QStringLiteral("luau-review"));
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->toast() != nullptr; }, 20000));

    // After closing, the page may have dropped the sheet already or still hold it hidden, and both
    // are accepted.
    EXPECT_TRUE(page->newSkillSheet() == nullptr || !page->newSkillSheet()->isVisible());
    ASSERT_NE(page->toast(), nullptr);
    QStringList texts;
    for (const KelvoLabel *label : page->toast()->findChildren<KelvoLabel *>())
        texts.append(label->text());
    EXPECT_EQ(texts, (QStringList {QStringLiteral("Skill created"),
                                   QStringLiteral("Claude Code picks it up in new sessions: ~/.claude/skills/luau-review")}));
    ASSERT_TRUE(applied.wait(20000));
    // The item's key joins its kind, the account's key and the skill's name, so this also proves
    // that the skill went to the default account.
    EXPECT_TRUE(page->browser()->model()->item(QStringLiteral("skill|code-default|luau-review")).has_value());
}

TEST_F(NewSkillSheetTest, tabAloneReachesEveryControlAndLeavesTheInstructions)
{
    const CodeScope defaults = CodeScope::defaultScope();
    const CodeScope other {QStringLiteral("code-x"), QStringLiteral("Work"), QStringLiteral("/w"), QStringLiteral("/w/.claude.json")};
    NewSkillSheet sheet({defaults, other}, [&] { return QList<CodeScope> {defaults, other}; });
    // Filled so that Create is enabled, because a disabled button is skipped by Tab.
    fill(sheet, QStringLiteral("notes"), QStringLiteral("d"), QStringLiteral("i"));
    sheet.show();
    // Without an active window QApplication::focusWidget() is null, and the key below would have
    // no receiver.
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));

    EXPECT_EQ(WidgetTesting::missedByTab(&sheet, sheet.accountPicker()), QStringList());
    sheet.instructionsField()->setFocus();
    // The key goes to the widget that really holds the keyboard, which need not be the field
    // object itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(sheet.instructionsField()->text(), QStringLiteral("i")) << "Tab is no character of the text";
    EXPECT_EQ(QApplication::focusWidget(), sheet.cancelButton());
}

/*
 * Checks an input whose text and suggestion chips follow each other: a chip click writes the
 * chip's title into the input, and typed text selects the chip that matches it exactly. The
 * recommended mark is separate from the selection and stays where it was set. A bare chip row and
 * a lone chip are tested too, to tell what the chips do themselves from what the field that owns
 * them decides.
 */
#include "Pages/Motion/SuggestionField.h"

#include "DesignSystem/Components/HintedLineEdit.h"
#include "DesignSystem/Components/TextInput.h"
#include "Pages/Motion/MotionChipRow.h"
#include "Pages/Motion/SuggestionChip.h"
#include "Widgets/WidgetTesting.h"

#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Collects the titles in chip order, so one comparison shows both which chips are selected and
// that no other is.
QStringList selected(const SuggestionField &field)
{
    QStringList titles;
    for (const SuggestionChip *chip : field.chips()) {
        if (chip->isSelected())
            titles.append(chip->text());
    }
    return titles;
}

// Chips paint from the tokens: the appearance the component tests set comes first.
class SuggestionFieldTest : public WidgetTesting::ComponentTest
{
};

} // namespace

TEST_F(SuggestionFieldTest, WithoutSuggestionsItIsOnlyTheInputWithTheDefaultPlaceholder)
{
    SuggestionField field;
    field.setSuggestions({}, std::nullopt);
    EXPECT_TRUE(field.chips().isEmpty());
    EXPECT_EQ(qobject_cast<HintedLineEdit *>(field.input()->editor())->hint(), QStringLiteral("Or write your own"));
}

TEST_F(SuggestionFieldTest, AChipClickReplacesTheTextAndShowsSelected)
{
    SuggestionField field;
    field.setSuggestions({"Students", "Teachers"}, QString("Teachers"));
    field.show();
    QSignalSpy edits(&field, &SuggestionField::textEdited);
    // Setting the text from code is silent: textEdited stays at 0 here and reaches 1 with the chip
    // click below, so a listener hears about the user's changes without an echo of its own.
    field.setText("something typed");
    EXPECT_EQ(edits.count(), 0);
    QTest::mouseClick(field.chips()[0], Qt::LeftButton);
    EXPECT_EQ(field.text(), QStringLiteral("Students"));
    ASSERT_EQ(edits.count(), 1);
    EXPECT_EQ(edits.first().first().toString(), QStringLiteral("Students"));
    EXPECT_EQ(selected(field), QStringList {"Students"});
    // "Teachers" keeps its recommendation although "Students" is now the selected chip.
    EXPECT_TRUE(field.chips()[1]->isRecommended());
    EXPECT_FALSE(field.chips()[0]->isRecommended());
    // A second click on the selected chip keeps it selected.
    QTest::mouseClick(field.chips()[0], Qt::LeftButton);
    EXPECT_EQ(selected(field), QStringList {"Students"});
}

TEST_F(SuggestionFieldTest, TypingAChipsExactTextSelectsItAndEditingDeselects)
{
    SuggestionField field;
    // The recommended title, "Parents", is not among the suggestions, so no chip may carry the
    // mark.
    field.setSuggestions({"Students", "Teachers"}, QString("Parents"));
    field.show();
    QTest::keyClicks(field.input()->editor(), "Teachers");
    EXPECT_EQ(selected(field), QStringList {"Teachers"});
    // "Teachers!" no longer equals a chip's title, and a matching beginning is not enough to stay
    // selected.
    QTest::keyClicks(field.input()->editor(), "!");
    EXPECT_TRUE(selected(field).isEmpty());
    for (const SuggestionChip *chip : field.chips())
        EXPECT_FALSE(chip->isRecommended());
}

// Assistive technology presses or toggles a chip as a click would; whether the chip then shows
// selected stays its owner's choice.
TEST_F(SuggestionFieldTest, ChipsAnswerTheAccessiblePressAndToggleActions)
{
    for (const QString &action : {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
        SCOPED_TRACE(action.toStdString());
        MotionChipRow row(MotionChipRow::Picks::several);
        // The second chip starts out selected, so the row is tried with a chip in each state.
        row.setChips({{QStringLiteral("Light")}, {QStringLiteral("Dark"), true}});
        row.show();
        QSignalSpy clicks(&row, &MotionChipRow::chipClicked);
        for (const int chip : {0, 1}) {
            ASSERT_TRUE(WidgetTesting::doAccessibleAction(row.chips()[chip], action));
            // The click may be reported during the action or later from the event loop; waiting
            // without the count check would miss one that has already arrived.
            ASSERT_TRUE(clicks.count() == 1 || clicks.wait());
            // takeFirst empties the spy again, so the next chip also starts from a count of 0.
            EXPECT_EQ(clicks.takeFirst().at(0).toInt(), chip);
        }
        // The row reports the click but leaves the selection to its owner, and nobody here acts on
        // the signal.
        EXPECT_FALSE(row.chips()[0]->isSelected()) << "nothing chose it";
        EXPECT_TRUE(row.chips()[1]->isSelected()) << "nothing unchose it";

        // The same action on a field's chip does select it, because the field answers the click by
        // taking over the title as its text.
        SuggestionField field;
        field.setSuggestions({QStringLiteral("Students"), QStringLiteral("Teachers")}, std::nullopt);
        field.show();
        QSignalSpy edits(&field, &SuggestionField::textEdited);
        ASSERT_TRUE(WidgetTesting::doAccessibleAction(field.chips()[1], action));
        ASSERT_TRUE(edits.count() == 1 || edits.wait());
        EXPECT_EQ(field.text(), QStringLiteral("Teachers"));
        EXPECT_EQ(selected(field), QStringList {QStringLiteral("Teachers")});
    }
}

TEST_F(SuggestionFieldTest, TabReachesAChipAndTheChipShowsIt)
{
    SuggestionField field;
    field.setSuggestions({QStringLiteral("Students")}, std::nullopt);
    // With TabFocus a chip can be reached by keyboard, while a mouse click does not take the focus
    // away from the input.
    EXPECT_EQ(field.chips()[0]->focusPolicy(), Qt::TabFocus) << "a click leaves the keyboard where it was";
    EXPECT_TRUE(WidgetTesting::marksFocus(field.chips()[0]));
}

// "Premium & minimal" is heard whole and shown whole, and its & makes no Alt shortcut.
TEST_F(SuggestionFieldTest, AChipWithAnAmpersandIsReadWhole)
{
    // The chip is built without a row or a field, so the name and the missing shortcut are its own
    // doing.
    SuggestionChip chip(QStringLiteral("Premium & minimal"), false);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&chip)->text(QAccessible::Name), QStringLiteral("Premium & minimal"));
    EXPECT_TRUE(chip.shortcut().isEmpty());
}

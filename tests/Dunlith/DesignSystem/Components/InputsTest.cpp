/*
 * Drives the input widgets as a user or a screen reader would, with synthesised keys, clicks,
 * wheel turns and accessible actions, then checks the values, signals, colours, sizes and
 * accessible states that follow. Tests build their own widgets, so no widget carries state from
 * one test to the next. Where focus matters, several tests show a window and wait for it to be
 * active before moving the keyboard; looks that ease in are polled or settled before they are
 * compared. Local helpers supply a wheel notch, a resize recorder, a sample project, a scrolling
 * page and a dialog that may claim Return. The longer tests run a table of named controls through
 * one loop, so a control added to a table goes through the same checks.
 */
#include "Accounts/ProfileColor.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoCheckbox.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Components/KelvoSegmented.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/KelvoTabs.h"
#include "DesignSystem/Components/KelvoToggle.h"
#include "DesignSystem/Components/KeyCap.h"
#include "DesignSystem/Components/PlainTextButton.h"
#include "DesignSystem/Components/ReturnKeyPresses.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Components/SearchField.h"
#include "DesignSystem/Components/SidebarItem.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Accounts/Profile.h"
#include "Pages/Accounts/ColorSwatch.h"
#include "Pages/Accounts/IconChoiceTile.h"
#include "Pages/Accounts/ProviderOption.h"
#include "Pages/Extensions/KindChip.h"
#include "Pages/Dashboard/DashboardProjectRow.h"
#include "Pages/KnowledgeGraph/GraphTypeToggle.h"
#include "Pages/Memory/ReliabilityChip.h"
#include "Pages/Projects/PathButton.h"
#include "Pages/Projects/ProjectCard.h"
#include "Pages/Projects/ProjectRow.h"
#include "Shell/Views/SearchPill.h"

#include "Common/QtPrinters.h"
#include "Widgets/WidgetTesting.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <memory>

using namespace WidgetTesting;

// Adds nothing to ComponentTest; it gives the tests their suite name, and set-up and tear-down
// stay the base's.
class Inputs : public ComponentTest
{
};

TEST_F(Inputs, TextInputReportsEveryKeystrokeAndSubmitsOnReturn)
{
    TextInput input(QStringLiteral("Name"));
    input.show();
    QSignalSpy changes(&input, &TextInput::textChanged);
    QSignalSpy submits(&input, &TextInput::submitted);
    QTest::keyClicks(input.editor(), QStringLiteral("abc"));
    // One signal per character: a, b and c make three, not one for the finished string.
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(input.text(), QStringLiteral("abc"));
    QTest::keyClick(input.editor(), Qt::Key_Return);
    EXPECT_EQ(submits.count(), 1);
    // Nothing resized the field and no layout holds it, so 30 is the height it takes by itself.
    EXPECT_EQ(input.height(), 30);
}

TEST_F(Inputs, FocusTurnsTheBorderAccentButInvalidStaysError)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *valid = new TextInput;
    auto *invalid = new TextInput;
    invalid->setInvalid(true);
    layout->addWidget(valid);
    layout->addWidget(invalid);
    window.show();
    // Qt hands the keyboard to a widget only inside an active window; before that, setFocus() is
    // merely remembered and the focus checks below would fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_EQ(valid->borderColor().rgba(), KelvoColor::borderPrimary().color().rgba());
    valid->editor()->setFocus();
    EXPECT_TRUE(valid->isFocused());
    // Focus is reported at once, but the border eases to the accent, so the colour is polled while
    // isFocused() is checked directly.
    QTRY_COMPARE(valid->borderColor().rgba(), KelvoColor::accent().color().rgba());

    invalid->editor()->setFocus();
    EXPECT_TRUE(invalid->isFocused());
    // A window has one focus widget, so focusing the second field must take it from the first.
    EXPECT_FALSE(valid->isFocused());
    // Without this wait the check below could pass too early, while the border was still on its
    // way from the error colour to another one.
    ASSERT_TRUE(WidgetTesting::settle(&window)) << "the focus look has eased in";
    EXPECT_EQ(invalid->borderColor().rgba(), KelvoColor::error().color().rgba());
}

TEST_F(Inputs, ADisabledFieldCannotBeEdited)
{
    TextInput input;
    input.show();
    input.setEnabled(false);
    // The keys go straight to the inner editor, which is disabled along with its parent, so this
    // tests more than the outer widget refusing them.
    QTest::keyClicks(input.editor(), QStringLiteral("x"));
    EXPECT_TRUE(input.text().isEmpty());
    // The disabled look is a graphics effect that exists only while the field is disabled: set
    // after setEnabled(false), gone again after setEnabled(true).
    EXPECT_NE(input.graphicsEffect(), nullptr);
    input.setEnabled(true);
    EXPECT_EQ(input.graphicsEffect(), nullptr);
}

TEST_F(Inputs, SearchFieldShowsClearButtonOnlyWithTextAndClearingBringsTheHintBack)
{
    SearchField field(QStringLiteral("Search"), QStringLiteral("Ctrl K"));
    field.resize(240, 30);
    field.show();
    QSignalSpy changes(&field, &SearchField::textChanged);
    // isVisible() is true only when the parent is shown as well, so the field has to be shown
    // before any of these checks mean something.
    EXPECT_FALSE(field.clearButton()->isVisible());
    EXPECT_TRUE(field.shortcutHint()->isVisible());

    QTest::keyClicks(field.editor(), QStringLiteral("q"));
    EXPECT_TRUE(field.clearButton()->isVisible());
    EXPECT_FALSE(field.shortcutHint()->isVisible());
    EXPECT_EQ(field.clearButton()->accessibleName(), QStringLiteral("Clear search"));

    QTest::mouseClick(field.clearButton(), Qt::LeftButton);
    EXPECT_TRUE(field.text().isEmpty());
    // Typing "q" is the first change and clearing is the second; a clear that reported nothing, or
    // reported twice, would break the count.
    EXPECT_EQ(changes.count(), 2);
    // The signal's first argument carries the new text, so the last one reports an empty text.
    EXPECT_EQ(changes.last().first().toString(), QString());
    EXPECT_FALSE(field.clearButton()->isVisible());
    EXPECT_TRUE(field.shortcutHint()->isVisible());
}

TEST_F(Inputs, SearchFieldWithoutHintEndsAfterTheText)
{
    SearchField field(QStringLiteral("Filter"));
    field.show();
    // With no hint passed there is no hint widget at all, so callers have to check for null before
    // using it.
    EXPECT_EQ(field.shortcutHint(), nullptr);
    EXPECT_FALSE(field.clearButton()->isVisible());
}

TEST_F(Inputs, TextAreaShowsItsPlaceholderInTheEditorAndKeepsItsLeastHeight)
{
    // The caller translates the placeholder; it is not looked up again.
    StringTable table({{QStringLiteral("Describe the change"), QStringLiteral("Décrivez le changement")}});
    // The table holds a French text for this very placeholder. If the area looked the string up,
    // the editor would show the French one and the comparison below would fail.
    TextArea area(QStringLiteral("Describe the change"), 120);
    area.show();
    // The second argument is a lower bound, not a fixed height, hence "at least".
    EXPECT_GE(area.height(), 120);
    EXPECT_EQ(area.editor()->placeholderText(), QStringLiteral("Describe the change"));
    QSignalSpy changes(&area, &TextArea::textChanged);
    QTest::keyClicks(area.editor(), QStringLiteral("hi"));
    EXPECT_EQ(area.text(), QStringLiteral("hi"));
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(Inputs, SelectWritesTheChosenValueAndShowsNothingForAnUnknownOne)
{
    // The first option's value is an invalid QVariant, so "Any" is a real row at index 0, distinct
    // from having no row chosen, which is index -1.
    KelvoSelect select(QStringLiteral("Model"),
                       {{QVariant(), QStringLiteral("Any")},
                        {QStringLiteral("opus"), QStringLiteral("Opus")},
                        {QStringLiteral("haiku"), QStringLiteral("Haiku")}});
    // Announced by its label, the chosen option heard with it: its value, its description and
    // the selected row of its options, where a screen reader on Linux reads it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&select);
    EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Model"));
    // An empty string is the passing answer here; comparing it, instead of testing a flag, puts
    // whatever the helper returns into the failure message.
    EXPECT_EQ(WidgetTesting::unheardChoice(accessible), QString());
    QSignalSpy changes(&select, &KelvoSelect::selectionChanged);
    select.setSelection(QStringLiteral("haiku"));
    EXPECT_EQ(select.currentText(), QStringLiteral("Haiku"));
    // The name must stay the label after a choice; the chosen option belongs in the value, or the
    // label would no longer be heard.
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Model"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("Haiku"));
    EXPECT_EQ(WidgetTesting::unheardChoice(accessible), QString());
    select.setCurrentIndex(1);
    EXPECT_EQ(select.selection(), QVariant(QStringLiteral("opus")));
    // Only the last signal is examined, so this test does not settle whether the earlier
    // setSelection() reported a change too.
    EXPECT_EQ(changes.last().first(), QVariant(QStringLiteral("opus")));
    select.setSelection(QStringLiteral("sonnet"));
    // "sonnet" is not among the values, so the select drops to no row instead of keeping "opus",
    // and the accessible side has to agree.
    EXPECT_EQ(select.currentIndex(), -1);
    EXPECT_EQ(WidgetTesting::unheardChoice(accessible), QString());
    select.setCurrentIndex(0);
    // Row 0 holds the invalid QVariant, and selection() hands it back as it is, without putting
    // the option's label in its place.
    EXPECT_FALSE(select.selection().isValid());
    // New options that keep the choice keep it heard.
    select.setSelection(QStringLiteral("opus"));
    // "opus" moves from row 1 to row 0 and gets a new label. The choice is followed by its value,
    // not its row: keeping row 1 would have turned it into "haiku".
    select.setOptions({{QStringLiteral("opus"), QStringLiteral("Opus 4")}, {QStringLiteral("haiku"), QStringLiteral("Haiku")}});
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("Opus 4"));
    EXPECT_EQ(WidgetTesting::unheardChoice(accessible), QString());
    // Chosen by a page that keeps the menu's signals quiet meanwhile.
    {
        // While the blocker lives, the select emits no signals, so an accessible side that was
        // refreshed only by those signals would still tell of "opus" at the check after this
        // block.
        const QSignalBlocker quiet(&select);
        select.setSelection(QStringLiteral("haiku"));
    }
    EXPECT_EQ(WidgetTesting::unheardChoice(accessible), QString());
}

// Each change of the choice, by the keyboard on the closed menu or in its open list, is heard:
// the new option as the menu's description and as the selected row of its options. (Over the
// AT-SPI bridge the change is announced too: the program's tour hears it.)
TEST_F(Inputs, SelectIsHeardWithEachChangeOfItsChoice)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *select = new KelvoSelect(QStringLiteral("Mode"), {{QStringLiteral("task"), QStringLiteral("Task")},
                                                            {QStringLiteral("plan"), QStringLiteral("Plan")},
                                                            {QStringLiteral("review"), QStringLiteral("Review")}});
    column->addWidget(select);
    select->setSelection(QStringLiteral("task"));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Assistive technology gives it the keyboard.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(select);
    // Focus is given through the accessible action, not setFocus(), so the action itself is under
    // test; the next line confirms that it worked.
    ASSERT_TRUE(WidgetTesting::doAccessibleAction(select, QAccessibleActionInterface::setFocusAction()));
    ASSERT_TRUE(select->hasFocus());

    // On the closed menu one Down moves the choice itself by a row, from "task" to "plan".
    QTest::keyClick(select, Qt::Key_Down);
    EXPECT_EQ(select->selection(), QVariant(QStringLiteral("plan")));
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("Plan"));
    EXPECT_EQ(WidgetTesting::unheardChoice(accessible), QString());

    // Opens the list, goes down a row and closes it with the key; true once it is closed.
    const auto downInTheListThen = [select](Qt::Key closing) {
        // The list is a popup that may take time to appear, so the keys wait until its view is
        // visible; if it never is, false ends the test at the caller's assertion.
        select->showPopup();
        if (!QTest::qWaitFor([select] { return select->view()->isVisible(); }, 30000))
            return false;
        QTest::keyClick(select->view(), Qt::Key_Down);
        // Keys go to the view, not the select, since the open list is what handles them; the
        // closing key decides whether the highlighted row is taken.
        QTest::keyClick(select->view(), closing);
        const bool closed = QTest::qWaitFor([select] { return !select->view()->isVisible(); }, 30000);
        // Once the closing is through.
        QCoreApplication::processEvents();
        return closed;
    };

    // Closed with Esc: the choice stays, and so does what is heard.
    ASSERT_TRUE(downInTheListThen(Qt::Key_Escape));
    // Down had moved the highlight from "plan" to "review", yet Esc must drop that move: only an
    // accepted row changes the selection.
    EXPECT_EQ(select->selection(), QVariant(QStringLiteral("plan")));
    EXPECT_EQ(WidgetTesting::unheardChoice(accessible), QString());

    // Chosen in the open list with Return.
    ASSERT_TRUE(downInTheListThen(Qt::Key_Return));
    // The list opens again at "plan", the choice Esc left in place, so one Down and Return arrive
    // at "review".
    EXPECT_EQ(select->selection(), QVariant(QStringLiteral("review")));
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("Review"));
    EXPECT_EQ(WidgetTesting::unheardChoice(accessible), QString());
}

namespace {

// Turns the wheel one notch down over the middle of the widget; true when the widget took
// the turn, false when it left it to what holds it (the scrolling page).
bool wheelDown(QWidget *widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    // Qt counts wheel angles in eighths of a degree: 120 is 15 degrees, one notch of a common
    // mouse, and the minus sign turns it down. The pixel delta stays empty, as with a plain wheel.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    // A widget that ignores the wheel clears the accepted flag, which is how Qt knows to offer the
    // turn to its parent.
    return wheel.isAccepted();
}

} // namespace

TEST_F(Inputs, TheWheelOverAnUnfocusedChoiceIsLeftToThePage)
{
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *field = new QLineEdit;
    auto *select = new KelvoSelect(QStringLiteral("Format"), {{QStringLiteral("9:16"), QStringLiteral("9:16")},
                                                              {QStringLiteral("1:1"), QStringLiteral("1:1")},
                                                              {QStringLiteral("4:5"), QStringLiteral("4:5")}});
    select->setSelection(QStringLiteral("9:16"));
    auto *segmented = new KelvoSegmented({{7, QStringLiteral("7 days")}, {30, QStringLiteral("30 days")}});
    segmented->setSelection(7);
    column->addWidget(field);
    column->addWidget(select);
    column->addWidget(segmented);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The line edit takes the keyboard first, so that neither choice control has it when the wheel
    // turns.
    field->setFocus();
    // Choosing with the pointer does not leave the focus in the menu.
    QTest::mouseClick(select, Qt::LeftButton);
    // The click opens the menu; it is closed again so that no open list stands between the wheel
    // and the select below.
    select->hidePopup();
    EXPECT_FALSE(select->hasFocus());

    const struct
    {
        const char *control;
        // For the segmented control the turn is sent to a segment, the widget actually under the
        // pointer, and not to the control around it.
        QWidget *target;
    } cases[] {{"select", select}, {"segment of a segmented control", segmented->buttons().at(0)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_FALSE(wheelDown(c.target)) << "the page gets the wheel";
        // Both values are checked after each turn, so a wheel that was refused but still moved a
        // choice is caught as well.
        EXPECT_EQ(select->currentText(), QStringLiteral("9:16"));
        EXPECT_EQ(segmented->selection(), QVariant(7));
    }

    // A menu reached with the keyboard takes the wheel.
    select->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(wheelDown(select));
    // One notch down is one row down: from "9:16" to "1:1", not on to "4:5".
    EXPECT_EQ(select->currentText(), QStringLiteral("1:1"));
}

namespace {
// The widest size a widget was ever given.
class WidestSize : public QObject
{
public:
    // Remains 0 when the watched widget is never resized, which a "no wider than" check accepts.
    int width = 0;

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Each resize is recorded as it arrives, so a widening that lasts a moment and is then
        // undone still counts.
        if (event->type() == QEvent::Resize)
            width = std::max(width, static_cast<QResizeEvent *>(event)->size().width());
        // False lets the event go on to the widget; true would keep its own resize handling from
        // running.
        return false;
    }
};
} // namespace

TEST_F(Inputs, NewOptionsNeverWidenTheSelectPastItsPlaceInALayout)
{
    QWidget box;
    auto *layout = new QVBoxLayout(&box);
    auto *select = new KelvoSelect(QStringLiteral("Scope"), {{QStringLiteral("a"), QStringLiteral("Global")}}, &box);
    // With Maximum the size hint is the upper limit, so a longer option raises what the select
    // would like to have, while the 160-wide box has to hold it back.
    select->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    layout->addWidget(select, 0, Qt::AlignLeft);
    box.resize(160, 60);
    box.show();
    ASSERT_TRUE(settle(&box));
    WidestSize widest;
    // Installed only after the first layout has settled, so the sizes recorded come from the
    // change of options and not from showing the box.
    select->installEventFilter(&widest);

    select->setOptions({{QStringLiteral("a"), QStringLiteral("Global")},
                        {QStringLiteral("b"), QStringLiteral("Boutique en ligne — refonte complète du panier d'achat")}});
    // Long enough for any timer of the menu's own to run.
    QTest::qWait(100);
    // The first check covers every width passed through on the way, the second the width it ends
    // with; the second alone would miss a flicker.
    EXPECT_LE(widest.width, box.contentsRect().width());
    EXPECT_LE(select->width(), box.contentsRect().width());
}

TEST_F(Inputs, SegmentedClickSelectsAndAnUnknownSelectionShowsNone)
{
    KelvoSegmented segmented({{1, QStringLiteral("Day")}, {7, QStringLiteral("Week")}, {30, QStringLiteral("Month")}});
    segmented.setSelection(7);
    segmented.show();
    // The spy starts after the initial selection, so the count of 1 below is the click's alone.
    QSignalSpy changes(&segmented, &KelvoSegmented::selectionChanged);
    PlainTextButton *month = segmented.buttons().at(2);
    QTest::mouseClick(month, Qt::LeftButton);
    EXPECT_EQ(segmented.selection(), QVariant(30));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(month->isChecked());
    EXPECT_FALSE(segmented.buttons().at(1)->isChecked());
    // The mark slides to its segment, so its rectangle is polled until it matches the button's
    // geometry.
    QTRY_COMPARE(segmented.markRect(), QRectF(month->geometry()));
    // Addresses are compared, not colour values: the segment must refer to the very token, and a
    // different token that happened to look the same would fail.
    EXPECT_EQ(&month->shownColor(), &KelvoColor::textPrimary());

    // Clicking the selected segment keeps it selected.
    QTest::mouseClick(month, Qt::LeftButton);
    EXPECT_TRUE(month->isChecked());
    EXPECT_EQ(changes.count(), 1);

    // No option has the value 365, so every segment is released and the mark shrinks to an empty
    // rectangle instead of staying on "Month".
    segmented.setSelection(365);
    for (PlainTextButton *segment : segmented.buttons())
        EXPECT_FALSE(segment->isChecked());
    QTRY_VERIFY(segmented.markRect().isEmpty());
}

// Assistive technology offers a selectable button's toggle action (its press action works too):
// either reports the one click it stands for, and what then shows as chosen is its owner's
// answer. A segment or tab row chooses that option, and choosing the chosen one again keeps
// it; a filter chip, a graph's type toggle or a choice of the account sheet, whose owner
// answers, keeps its look here. Whichever is chosen is heard as checked.
TEST_F(Inputs, SelectableButtonsAnswerTheAccessiblePressAndToggleActions)
{
    struct Pressed
    {
        // Keeps the widget alive for as long as the case runs. For a row it is the row that holds
        // the button; for a single button it is the button itself.
        std::shared_ptr<QWidget> owner;
        SelectableButton *button;
        // Checks what shows after each press.
        std::function<void()> expectChosen;
    };
    const KelvoOptions options {{7, QStringLiteral("7 days")}, {30, QStringLiteral("30 days")}, {90, QStringLiteral("90 days")}};
    const auto choiceRow = [&](KelvoChoiceRow *made) {
        std::shared_ptr<KelvoChoiceRow> row(made);
        // Starting on 30, before the spy is made, lets the press on 90 be a real change and keeps
        // this first selection out of the count.
        row->setSelection(30);
        // A QSignalSpy cannot be copied, but a lambda stored in std::function must be, so the spy
        // is shared by pointer.
        auto changes = std::make_shared<QSignalSpy>(made, &KelvoChoiceRow::selectionChanged);
        // Button 2 is the 90-day option. This check runs after both presses, and the count must be
        // 1 each time: the first press moves 30 to 90, the second finds 90 already chosen.
        return Pressed {row, row->buttons()[2], [row, changes] {
                            EXPECT_EQ(row->selection(), 90);
                            EXPECT_EQ(changes->count(), 1) << "only the first choice changes it";
                            QList<bool> checked;
                            for (const PlainTextButton *button : row->buttons())
                                checked.append(button->isChecked());
                            EXPECT_EQ(checked, (QList<bool> {false, false, true}));
                        }};
    };
    const auto filter = [](SelectableButton *made) {
        std::shared_ptr<SelectableButton> button(made);
        // The look is captured when the button is made. No owner is connected here, so a button
        // that flipped itself on a click would differ from it.
        return Pressed {button, made, [button, before = made->isSelected()] {
                            EXPECT_EQ(button->isSelected(), before) << "nothing here answered the click";
                        }};
    };
    // The table holds makers, not widgets, so each pairing of control and action starts with a
    // fresh one, untouched by the presses before.
    const std::pair<const char *, std::function<Pressed()>> cases[] = {
        {"segmented", [&] { return choiceRow(new KelvoSegmented(options)); }},
        {"tabs", [&] { return choiceRow(new KelvoTabs(options)); }},
        {"reliability chip", [&] { return filter(new ReliabilityChip(Reliability::Verified)); }},
        {"graph type toggle", [&] { return filter(new GraphTypeToggle(GraphNodeType::File)); }},
        {"account colour", [&] { return filter(new ColorSwatch(ProfileColor::blue)); }},
        {"account icon", [&] { return filter(new IconChoiceTile(Profile::symbols().constFirst())); }},
        {"account provider", [&] {
             return filter(new ProviderOption(u"terminal"_symbol, QStringLiteral("Claude Code"), QStringLiteral("The CLI")));
         }},
        {"extension kind", [&] { return filter(new KindChip(QStringLiteral("Skills"))); }}};
    for (const auto &[name, make] : cases) {
        for (const QString &action :
             {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
            SCOPED_TRACE(name + (u' ' + action).toStdString());
            const Pressed pressed = make();
            pressed.owner->show();
            // The second pass presses what the first has already chosen, which is where a plain
            // checkable button would switch itself off.
            for (int repeat = 0; repeat < 2; ++repeat) {
                // A new spy for each press, so a count of 1 means exactly this press.
                QSignalSpy clicked(pressed.button, &QAbstractButton::clicked);
                ASSERT_TRUE(doAccessibleAction(pressed.button, action));
                // The click may come during the action or later from the event loop; waiting only
                // when it has not come yet handles both, where an unconditional wait would time
                // out on the first.
                ASSERT_TRUE(clicked.count() == 1 || clicked.wait());
                pressed.expectChosen();
            }
            // What shows as chosen is heard as checked; a tab as selected.
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(pressed.button);
            // Tabs speak of "selectable" and "selected", the other controls of "checkable" and
            // "checked", so the role decides which pair of flags to read.
            const bool tab = accessible->role() == QAccessible::PageTab;
            for (const bool selected : {true, false}) {
                // Set directly, without a press, and both ways, so the accessible state must
                // follow the button's own state and not the click.
                pressed.button->setSelected(selected);
                const QAccessible::State state = accessible->state();
                EXPECT_TRUE(tab ? state.selectable : state.checkable);
                EXPECT_EQ(bool(tab ? state.selected : state.checked), selected);
            }
        }
    }
}

namespace {

// Fills in the id, name, status and time of update; the project's other fields keep their
// defaults.
KelvoProject harbor()
{
    KelvoProject project;
    project.id = QStringLiteral("harbor");
    project.name = QStringLiteral("Harbor");
    project.status = QStringLiteral("active");
    project.updatedAt = QDateTime::currentDateTime();
    return project;
}

// A page's scroll area whose content is taller than its view.
std::unique_ptr<QScrollArea> scrollingPage()
{
    auto area = std::make_unique<QScrollArea>();
    // Attached while the area is still empty, so its Tab stop has to follow the content that
    // arrives below.
    ScrollFocus::attach(area.get(), QStringLiteral("Analytics"));
    auto *tall = new QWidget;
    // 2000 high in an area of 300 leaves plenty to scroll, while the width of 200 fits.
    tall->setFixedSize(200, 2000);
    // The scroll area takes ownership of the content, so freeing the area frees both.
    area->setWidget(tall);
    area->resize(300, 300);
    return area;
}

// A sheet that gives Return to its default button, as the account editor does, or leaves it.
class Sheet : public QDialog
{
public:
    Sheet(bool withDefault, QWidget *parent) : QDialog(parent), m_withDefault(withDefault)
    {
        // Only a sheet with a default button asks for Return to be left alone; without this call
        // the filter installed by the test would be free to press the focused button instead.
        if (withDefault)
            ReturnKeyPresses::leaveToDefaultButton(this);
    }
    // Set when Return or Enter arrives at the sheet itself; the test reads it to tell who got the
    // key.
    bool defaultPressed = false;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Both keys are recorded and go no further, so QDialog's own handling of Return cannot
        // click a button as well.
        if (m_withDefault && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            defaultPressed = true;
            return;
        }
        // Other keys keep the dialog's usual behaviour, Esc closing it among them; so does Return
        // in a sheet without a default button.
        QDialog::keyPressEvent(event);
    }

private:
    bool m_withDefault;
};

} // namespace

// Tab reaches each of them, and the one it is on shows it.
TEST_F(Inputs, EveryControlShowsWhenTheKeyboardIsOnIt)
{
    const KelvoOptions options {{1, QStringLiteral("One")}, {2, QStringLiteral("Two")}};
    KelvoSegmented segmented(options);
    KelvoTabs tabs(options);
    IconButton icon(QStringLiteral("xmark"), QStringLiteral("Close"));
    KelvoSelect select(QStringLiteral("Kind"), options);
    KelvoToggle toggle(QStringLiteral("Share"));
    KelvoCheckbox checkbox(QStringLiteral("Verified"));
    KelvoButton button(QStringLiteral("Save"));
    ReliabilityChip chip(Reliability::Verified);
    GraphTypeToggle typeToggle(GraphNodeType::File);
    SidebarItem sidebarItem(QStringLiteral("Memory"), QStringLiteral("square.stack.3d.up"), {}, {});
    SearchPill pill;
    ProjectRow projectRow(harbor(), {});
    ProjectCard projectCard(harbor(), {});
    DashboardProjectRow dashboardRow(harbor(), DashboardProjectRow::Summary::shown);
    // The path's ring goes round it, in what holds it.
    QWidget pathHolder;
    // The layout gives the path button to its holder, which then deletes it; the other controls
    // here are locals or belong to one.
    auto *path = new PathButton(QStringLiteral("/home/me/src/harbor"));
    (new QVBoxLayout(&pathHolder))->addWidget(path);
    ColorSwatch swatch(ProfileColor::blue);
    IconChoiceTile iconTile(QStringLiteral("star.fill"));
    ProviderOption provider(QStringLiteral("terminal"), QStringLiteral("Claude Code"), QStringLiteral("The CLI"));
    const std::unique_ptr<QScrollArea> page = scrollingPage();
    page->show();
    // The page's focus policy depends on its scroll range, which is known only once it has been
    // shown and laid out.
    ASSERT_TRUE(settle(page.get()));
    const std::pair<const char *, QWidget *> controls[] = {
        {"segment", segmented.buttons()[1]}, {"tab", tabs.buttons()[0]}, {"icon button", &icon}, {"select", &select},
        {"toggle", &toggle}, {"checkbox", &checkbox}, {"button", &button}, {"reliability chip", &chip},
        {"graph type toggle", &typeToggle}, {"sidebar item", &sidebarItem}, {"search pill", &pill},
        {"project row", &projectRow}, {"project card", &projectCard}, {"dashboard project row", &dashboardRow},
        {"project path", path}, {"colour", &swatch}, {"icon", &iconTile}, {"provider", &provider},
        {"page that scrolls", page.get()}};
    for (const auto &[name, control] : controls) {
        EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus) << name;
        // Qt's StrongFocus contains both the Tab and the click bit, so the bits are tested one by
        // one: a control set to StrongFocus passes the line above and fails here.
        EXPECT_FALSE(control->focusPolicy() & Qt::ClickFocus) << name << ": a click leaves the keyboard where it was";
        EXPECT_TRUE(marksFocus(control)) << name;
    }
}

// A page's scroll area is a Tab stop only while it has something to scroll, and is named.
TEST_F(Inputs, APageScrollAreaIsATabStopOnlyWhileItScrolls)
{
    const std::unique_ptr<QScrollArea> page = scrollingPage();
    page->show();
    ASSERT_TRUE(settle(page.get()));
    EXPECT_TRUE(page->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(page->accessibleName(), QStringLiteral("Analytics"));
    // 100 high now fits the 300 of the area, so the scroll range falls to nothing.
    page->widget()->setFixedSize(200, 100);
    ASSERT_TRUE(settle(page.get()));
    // Compared with NoFocus as a whole, which also rules out a click or wheel focus left behind.
    EXPECT_EQ(page->focusPolicy(), Qt::NoFocus) << "nothing to scroll, nothing to do";
}

// Return presses what Space presses; in a sheet whose Return is its default button, Return
// stays that button's.
TEST_F(Inputs, ReturnPressesEveryControlThatSpacePresses)
{
    QObject program;
    ReturnKeyPresses::install(&program);
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    const KelvoOptions options {{1, QStringLiteral("One")}, {2, QStringLiteral("Two")}};
    auto *segmented = new KelvoSegmented(options);
    // The buttons are made without a parent, apart from the segment, which already belongs to its
    // control; the layout gives the rest to the window.
    const std::pair<const char *, QAbstractButton *> buttons[] = {
        {"sidebar item", new SidebarItem(QStringLiteral("Memory"), QStringLiteral("square.stack.3d.up"), {}, {})},
        {"search pill", new SearchPill},
        {"project row", new ProjectRow(harbor(), {})},
        {"project card", new ProjectCard(harbor(), {})},
        {"dashboard project row", new DashboardProjectRow(harbor(), DashboardProjectRow::Summary::shown)},
        {"button", new KelvoButton(QStringLiteral("Save"))},
        {"icon button", new IconButton(QStringLiteral("xmark"), QStringLiteral("Close"))},
        {"toggle", new KelvoToggle(QStringLiteral("Share"))},
        {"checkbox", new KelvoCheckbox(QStringLiteral("Verified"))},
        {"segment", segmented->buttons()[1]},
        {"reliability chip", new ReliabilityChip(Reliability::Verified)},
    };
    column->addWidget(segmented);
    for (const auto &[name, button] : buttons) {
        // Adding the segment to the column would pull it out of its segmented control, so it stays
        // where it is.
        if (button->parentWidget() != segmented)
            column->addWidget(button);
    }
    auto *select = new KelvoSelect(QStringLiteral("Kind"), options);
    column->addWidget(select);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (const auto &[name, button] : buttons) {
        SCOPED_TRACE(name);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        // An assertion, since the counts below build on it: Space makes 1, Return 2 and Enter 3.
        ASSERT_EQ(clicks.count(), 1) << "Space presses it";
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(clicks.count(), 2) << "Return too";
        // The keypad's Enter is a key of its own in Qt, sent with the keypad modifier, so handling
        // Return alone would not cover it.
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(clicks.count(), 3) << "and Enter";
    }
    // A drop-down is no QAbstractButton and has no clicked signal, so an open list is the proof
    // that the key pressed it.
    select->setFocus(Qt::TabFocusReason);
    QTest::keyClick(select, Qt::Key_Return);
    EXPECT_TRUE(select->view()->isVisible()) << "Return opens a drop-down as Space does";
    select->hidePopup();

    // A sheet whose Return is its default button keeps it so, wherever its keyboard is; in one
    // without, Return presses the button it is on.
    for (const bool withDefault : {true, false}) {
        SCOPED_TRACE(withDefault ? "sheet with a default button" : "sheet without");
        // Made anew for each pass, so defaultPressed starts false and the close button has no
        // earlier clicks.
        Sheet sheet(withDefault, &window);
        auto *close = new KelvoButton(QStringLiteral("Close"), KelvoButtonKind::Ghost, KelvoControlSize::Regular, &sheet);
        QSignalSpy closed(close, &QAbstractButton::clicked);
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        close->setFocus(Qt::TabFocusReason);
        QTest::keyClick(close, Qt::Key_Return);
        // Exactly one side gets the key. With a default button the close button counts 0 and the
        // sheet notes the press; without one it counts 1 and the sheet notes nothing.
        EXPECT_EQ(closed.count(), withDefault ? 0 : 1);
        EXPECT_EQ(sheet.defaultPressed, withDefault);
    }
}

// A switch or check box turned through assistive technology's Toggle or Press action is clicked,
// as by the mouse: its owner, who listens for clicks, hears of it.
TEST_F(Inputs, SwitchesAndCheckBoxesAreClickedThroughTheirActions)
{
    KelvoToggle toggle(QStringLiteral("Voiceover"));
    KelvoCheckbox checkbox(QStringLiteral("Verified"));
    const std::pair<const char *, QAbstractButton *> buttons[] = {{"switch", &toggle}, {"check box", &checkbox}};
    for (const auto &[name, button] : buttons) {
        SCOPED_TRACE(name);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(accessible && accessible->actionInterface());
        // The switch is announced as a check box too, so one set of checks serves both controls.
        EXPECT_EQ(accessible->role(), QAccessible::CheckBox);
        EXPECT_EQ(accessible->text(QAccessible::Name), button->text());
        EXPECT_TRUE(accessible->state().checkable);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        const QString actions[] = {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()};
        for (const QString &action : actions) {
            // Each action is compared with the state just before it: Toggle turns the control on,
            // then Press turns it off again, so both must flip it.
            const bool before = button->isChecked();
            accessible->actionInterface()->doAction(action);
            EXPECT_NE(button->isChecked(), before) << action.toStdString();
            // The state is read afresh from the same interface after each action, so it must
            // follow the control and not keep an old value.
            EXPECT_EQ(accessible->state().checked, button->isChecked());
        }
        EXPECT_EQ(clicks.count(), 2);
        // Disabled only after two clicks were counted, so an action that still got through would
        // make it 3.
        button->setEnabled(false);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(clicks.count(), 2) << "a disabled one takes no action";
    }
}

TEST_F(Inputs, SegmentedKeepsItsCompactWidthInAWideContainer)
{
    QWidget container;
    auto *layout = new QVBoxLayout(&container);
    auto *segmented = new KelvoSegmented({{0, QStringLiteral("List")}, {1, QStringLiteral("Grid")}});
    layout->addWidget(segmented);
    container.resize(800, 100);
    container.show();
    // The layout offers 800 in width, but the control keeps to its size hint instead of stretching
    // its segments.
    EXPECT_EQ(segmented->width(), segmented->sizeHint().width());
    EXPECT_LT(segmented->width(), 200);
    // 28 in all, in a container 100 high, so it does not stretch in height either.
    EXPECT_EQ(segmented->height(), 24 + 4);
}

TEST_F(Inputs, CheckboxFlipsWhenItsLabelIsClicked)
{
    KelvoCheckbox box(QStringLiteral("Include archived"));
    box.show();
    // Five pixels in from the right edge is at the far end of the label, so the whole width has to
    // answer a click, not just the left end.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 5, box.height() / 2));
    EXPECT_TRUE(box.isChecked());
    // Near the left edge this time; the second click undoes the first, so both places act on the
    // same state.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(7, box.height() / 2));
    EXPECT_FALSE(box.isChecked());
}

TEST_F(Inputs, ToggleShowsItsTitleAsPassed)
{
    // A translation exists for this title, so a toggle that looked its text up would show the
    // French one and fail the check below.
    StringTable table({{QStringLiteral("Launch at login"), QStringLiteral("Lancer à la connexion")}});
    KelvoToggle toggle(QStringLiteral("Launch at login"));
    EXPECT_EQ(toggle.text(), QStringLiteral("Launch at login"));
    toggle.show();
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
}

TEST_F(Inputs, ALongToggleTitleWrapsInsteadOfWideningItsColumn)
{
    QWidget column;
    auto *layout = new QVBoxLayout(&column);
    auto *toggle = new KelvoToggle(QStringLiteral("Sans les lectures du cache (elles font l’essentiel du volume)"), {}, &column);
    layout->addWidget(toggle);
    // Measured before the layout narrows the toggle, and used only in the failure message for
    // comparison.
    const int oneLine = toggle->sizeHint().height();
    // The title has to want more than the column's 240, or nothing would need to wrap and the
    // checks below would prove nothing.
    ASSERT_GT(toggle->sizeHint().width(), 240);
    column.resize(240, 200);
    column.show();
    ASSERT_TRUE(settle(&column));
    // The column's least width must stay under 240 as well; a toggle that demanded its full title
    // would force the column wider.
    EXPECT_LT(column.minimumSizeHint().width(), 240);
    EXPECT_LE(toggle->width(), 240);
    // At least two lines of text, less 2 pixels of tolerance: with a line spacing of 16 the toggle
    // must be 30 high or more.
    EXPECT_GE(toggle->height(), 2 * QFontMetrics(toggle->font()).lineSpacing() - 2) << "one line is " << oneLine;
}

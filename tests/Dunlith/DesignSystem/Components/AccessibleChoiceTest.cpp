// How assistive technology hears a group of choices and which of them is chosen: a row that
// allows one choice is a group of radio buttons, a tab bar a list of page tabs, a list of places
// says which is current; what the user presses through it is what a click does.
#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoSegmented.h"
#include "DesignSystem/Components/KelvoTabs.h"
#include "DesignSystem/Components/PlainTextButton.h"
#include "DesignSystem/Components/SidebarItem.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include "Widgets/WidgetTesting.h"

#include <gmock/gmock.h>

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <functional>
#include <memory>

using namespace WidgetTesting;

namespace {

class AccessibleChoiceTest : public ComponentTest
{
};

QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// Whether assistive technology hears the button as the chosen one, as its kind says it.
bool heardChosen(QWidget *button)
{
    const QAccessible::State state = accessible(button)->state();
    return accessible(button)->role() == QAccessible::PageTab || accessible(button)->role() == QAccessible::Button
               ? state.selected
               : state.checked;
}

QList<bool> heardChosen(const QList<PlainTextButton *> &buttons)
{
    QList<bool> chosen;
    for (PlainTextButton *button : buttons)
        chosen.append(heardChosen(button));
    return chosen;
}

} // namespace

TEST_F(AccessibleChoiceTest, ARowOfOneChoiceIsHeardAsItsGroupAndPressedThroughItsAction)
{
    const KelvoOptions options {{1, QStringLiteral("One")}, {2, QStringLiteral("Two")}, {3, QStringLiteral("Three")}};
    const struct
    {
        const char *what;
        std::function<KelvoChoiceRow *()> make;
        QAccessible::Role group;
        QAccessible::Role choice;
    } cases[] = {
        {"segments", [&] { return new KelvoSegmented(options); }, QAccessible::Grouping, QAccessible::RadioButton},
        {"tabs", [&] { return new KelvoTabs(options); }, QAccessible::PageTabList, QAccessible::PageTab},
        {"segments swapping a view",
         [&] {
             auto *row = new KelvoSegmented(options);
             row->hearAsTabs();
             return row;
         },
         QAccessible::PageTabList, QAccessible::PageTab},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        const std::unique_ptr<KelvoChoiceRow> row(each.make());
        row->setSelection(1);
        EXPECT_EQ(accessible(row.get())->role(), each.group);
        for (PlainTextButton *button : row->buttons()) {
            EXPECT_EQ(accessible(button)->role(), each.choice);
            EXPECT_EQ(accessible(button)->text(QAccessible::Name), button->text());
        }
        EXPECT_THAT(heardChosen(row->buttons()), testing::ElementsAre(true, false, false));

        ASSERT_TRUE(doAccessibleAction(row->buttons().at(2), QAccessibleActionInterface::pressAction()));
        EXPECT_EQ(row->selection(), 3) << "the action presses as a click does";
        EXPECT_THAT(heardChosen(row->buttons()), testing::ElementsAre(false, false, true));
        EXPECT_FALSE(accessible(row->buttons().at(0))->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()))
            << "one of a group that allows one is not toggled off";
    }
}

TEST_F(AccessibleChoiceTest, AGroupTakesTheNameOfTheLabelAboveItUnlessItHasOne)
{
    QWidget box;
    auto *unnamed = new KelvoSegmented({{1, QStringLiteral("One")}}, &box);
    auto *named = new KelvoSegmented({{1, QStringLiteral("One")}}, &box);
    named->setAccessibleName(QStringLiteral("Own"));
    auto *plain = new QWidget(&box);
    AccessibleChoice::nameGroupsIn(&box, QStringLiteral("Target AI"));
    EXPECT_EQ(accessible(unnamed)->text(QAccessible::Name), QStringLiteral("Target AI"));
    EXPECT_EQ(accessible(named)->text(QAccessible::Name), QStringLiteral("Own"));
    EXPECT_TRUE(plain->accessibleName().isEmpty()) << "only groups of choices are named";
}

// The sidebar's row of the page shown, a category's, a section's: heard as the selected one.
TEST_F(AccessibleChoiceTest, TheCurrentPlaceIsHeardSelected)
{
    int pressed = 0;
    SidebarItem first(QStringLiteral("Dashboard"), QStringLiteral("square.grid.2x2"), {.active = true}, [&] { ++pressed; });
    SidebarItem second(QStringLiteral("Projects"), QStringLiteral("folder"), {}, [&] { ++pressed; });
    EXPECT_EQ(accessible(&first)->role(), QAccessible::Button);
    EXPECT_TRUE(accessible(&first)->state().selected);
    EXPECT_FALSE(accessible(&second)->state().selected);

    first.setActive(false);
    second.setActive(true);
    EXPECT_FALSE(accessible(&first)->state().selected);
    EXPECT_TRUE(accessible(&second)->state().selected);

    ASSERT_TRUE(doAccessibleAction(&second, QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(pressed, 1);
}

// The Projects page's Grid and List: icon buttons, named as they are made, become one choice of
// two afterwards.
TEST_F(AccessibleChoiceTest, AButtonHeardBeforeItBecameAChoiceIsHeardAsOne)
{
    IconButton grid(u"square.grid.2x2"_symbol, QStringLiteral("Grid view"), {.active = true});
    ASSERT_EQ(accessible(&grid)->role(), QAccessible::Button);
    AccessibleChoice::set(&grid, AccessibleChoice::Kind::radioButton);
    EXPECT_EQ(accessible(&grid)->role(), QAccessible::RadioButton);
    EXPECT_TRUE(accessible(&grid)->state().checked);
    grid.setActive(false);
    EXPECT_FALSE(accessible(&grid)->state().checked);
}

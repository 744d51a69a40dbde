/*
 * Drives a list view by mouse, keyboard and accessibility action, and checks which rows report
 * being opened and which row stays current. A helper object builds the model and the shown view
 * and records the opened signals; a test acts on the view, then compares the texts of the recorded
 * rows. Tests wait for the window to become active before sending input, because keyboard focus
 * depends on it.
 */
#include "DesignSystem/Components/OpenableListView.h"

#include "Widgets/WidgetTesting.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <functional>

namespace {

// A list as the pages make theirs: day headings the model does not enable, each over rows
// that open.
class Rows
{
public:
    Rows()
    {
        for (const QString &text : {QStringLiteral("Today"), QStringLiteral("Cart"), QStringLiteral("Checkout"),
                                    QStringLiteral("Yesterday"), QStringLiteral("Search")}) {
            auto *row = new QStandardItem(text);
            row->setEditable(false);
            // "Today" and "Yesterday" end in "day", so rows 0 and 3 become headings, while rows 1,
            // 2 and 4 stay enabled and can open.
            if (text.endsWith(QStringLiteral("day")))
                row->setFlags(Qt::NoItemFlags);
            model.appendRow(row);
        }
        view.setModel(&model);
        view.resize(300, 400);
        view.show();
        QApplication::setActiveWindow(&view);
    }

    QModelIndex row(int number) const { return model.index(number, 0); }
    QString current() const { return view.currentIndex().data().toString(); }
    QStringList openedRows() const
    {
        QStringList rows;
        for (const QList<QVariant> &signal : opened)
            rows.append(signal.first().toModelIndex().data().toString());
        return rows;
    }

    // Members are destroyed in reverse order: the spy goes before the view it listens to, and the
    // view before its model.
    QStandardItemModel model;
    OpenableListView view;
    QSignalSpy opened {&view, &OpenableListView::opened};
};

void press(Rows &rows, Qt::Key key)
{
    // Tab focus lands on Cart, row 1, and Down moves to Checkout, row 2, so the key acts on the
    // same row as the click and the toggle action.
    rows.view.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&rows.view, Qt::Key_Down);
    QTest::keyClick(&rows.view, key);
}

void toggle(Rows &rows, int row)
{
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&rows.view);
    QAccessibleInterface *cell = list->tableInterface()->cellAt(row, 0);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(cell && cell->actionInterface());
    ASSERT_TRUE(cell->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

} // namespace

class OpenableListViewTest : public WidgetTesting::ComponentTest
{
};

// A click, Return, Enter and Space on the row the keyboard is on, and a screen reader's toggle
// action each open the row once, and leave nothing selected.
TEST_F(OpenableListViewTest, EveryWayOfOpeningARowOpensItOnce)
{
    const std::pair<const char *, std::function<void(Rows &)>> ways[] = {
        {"click", [](Rows &rows) {
             QTest::mouseClick(rows.view.viewport(), Qt::LeftButton, {}, rows.view.visualRect(rows.row(2)).center());
         }},
        {"Return", [](Rows &rows) { press(rows, Qt::Key_Return); }},
        {"Enter", [](Rows &rows) { press(rows, Qt::Key_Enter); }},
        {"Space", [](Rows &rows) { press(rows, Qt::Key_Space); }},
        {"toggle action", [](Rows &rows) { toggle(rows, 2); }},
    };
    for (const auto &[name, open] : ways) {
        SCOPED_TRACE(name);
        // A new list for each way starts with an empty spy and no current row.
        Rows rows;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&rows.view));
        open(rows);
        // Comparing the whole list checks the count too: a row opened twice would give Checkout
        // twice.
        EXPECT_EQ(rows.openedRows(), QStringList {QStringLiteral("Checkout")});
        EXPECT_EQ(rows.current(), QStringLiteral("Checkout")) << "the keyboard goes on from the row opened";
        EXPECT_TRUE(rows.view.selectionModel()->selectedIndexes().isEmpty());
    }
}

// Tab puts the keyboard on the first row that opens; the arrows pass over the headings, and a
// heading never opens.
TEST_F(OpenableListViewTest, TheKeyboardPassesOverHeadingsThatNeverOpen)
{
    Rows rows;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rows.view));
    EXPECT_EQ(rows.view.focusPolicy(), Qt::TabFocus);
    rows.view.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(rows.current(), QStringLiteral("Cart"));
    QStringList visited;
    for (int press = 0; press < 3; ++press) {
        QTest::keyClick(&rows.view, Qt::Key_Down);
        visited.append(rows.current());
    }
    // From Cart, Down reaches Checkout, then skips Yesterday to Search, and the third press stays
    // on Search because no row follows.
    EXPECT_EQ(visited, (QStringList {QStringLiteral("Checkout"), QStringLiteral("Search"), QStringLiteral("Search")}));
    QTest::keyClick(&rows.view, Qt::Key_Up);
    EXPECT_EQ(rows.current(), QStringLiteral("Checkout"));

    QTest::mouseClick(rows.view.viewport(), Qt::LeftButton, {}, rows.view.visualRect(rows.row(3)).center());
    // The helper requires the heading's cell to offer the toggle action, so this shows that
    // performing it emits nothing.
    toggle(rows, 0);
    EXPECT_TRUE(rows.openedRows().isEmpty());
}

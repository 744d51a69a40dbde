// First-fit packing of widget spans and where the cells go.
#include "Dashboards/BentoGeometry.h"
#include "Dashboards/BentoPacker.h"
#include "Dashboards/DashboardLayout.h"

#include <gtest/gtest.h>

#include <ostream>

using Slot = BentoPacker::Slot;

// GoogleTest finds this overload through the namespace of the slot's type, so it stands outside
// the unnamed namespace below. Failures then show column, row, columns and rows.
void PrintTo(const Slot &slot, std::ostream *out)
{
    *out << '(' << slot.column << ", " << slot.row << ", " << slot.columns << ", " << slot.rows << ')';
}

namespace {

// The span of a size depends on the grid: extra large is four columns wide in 4 columns and two
// wide in 2.
QList<BentoPacker::Span> spans(const QList<BentoSize> &sizes, int columns)
{
    QList<BentoPacker::Span> list;
    for (const BentoSize size : sizes)
        list.append(BentoPacker::span(size, columns));
    return list;
}

// Keeps the layout's order, on which the packing depends.
QList<BentoSize> standardSizes()
{
    QList<BentoSize> sizes;
    for (const WidgetInstance &widget : DashboardLayout::standardWidgets())
        sizes.append(widget.size);
    return sizes;
}

} // namespace

TEST(BentoPacker, TheStandardLayoutInFourAndTwoColumns)
{
    // Rows are 150 high with gaps of 16, so 5 rows give 5 * 150 + 4 * 16 = 814 and 8 rows give
    // 1312. In two columns the third widget is too wide for the place beside the second and goes
    // to row 3; the fourth then goes back up to column 1 of row 2.
    const struct
    {
        int columns;
        QList<Slot> expected;
        int rows;
        qreal height;
    } cases[] = {
        {4,
         {{0, 0, 2, 2}, {2, 0, 2, 1}, {2, 1, 2, 2}, {0, 2, 2, 1}, {0, 3, 2, 1}, {2, 3, 2, 1}, {0, 4, 2, 1}, {2, 4, 1, 1},
          {3, 4, 1, 1}},
         5, 814},
        // memoryStatus fills the hole beside aiAccounts, above claudeLimits.
        {2,
         {{0, 0, 2, 2}, {0, 2, 1, 1}, {0, 3, 2, 2}, {1, 2, 1, 1}, {0, 5, 1, 1}, {1, 5, 1, 1}, {0, 6, 1, 1}, {1, 6, 1, 1},
          {0, 7, 1, 1}},
         8, 1312},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.columns);
        const BentoPacker::Packing packing = BentoPacker::pack(spans(standardSizes(), c.columns), c.columns);
        EXPECT_EQ(packing.placed, c.expected);
        EXPECT_EQ(packing.rows, c.rows);
        EXPECT_EQ(BentoGeometry::gridHeight(packing.rows), c.height);
    }
}

TEST(BentoPacker, SpansCutToTheGridAndHolesFilledFirstFit)
{
    // In the first case the extra large widget needs four free columns and lands in row 2, then
    // the small one returns to the hole at column 2 of row 0. A span of no rows still gets a slot,
    // so placed matches the input one to one, but the next widget may take the same cell.
    const struct
    {
        const char *name;
        QList<BentoPacker::Span> spans;
        int columns;
        QList<Slot> expected;
        int rows;
    } cases[] = {
        {"large, extra large, small in 4",
         spans({BentoSize::Large, BentoSize::ExtraLarge, BentoSize::Small}, 4), 4,
         {{0, 0, 2, 2}, {0, 2, 4, 2}, {2, 0, 1, 1}}, 4},
        {"extra large in 2", spans({BentoSize::ExtraLarge}, 2), 2, {{0, 0, 2, 2}}, 2},
        {"medium is one column in 2", spans({BentoSize::Medium, BentoSize::Medium}, 2), 2, {{0, 0, 1, 1}, {1, 0, 1, 1}}, 1},
        {"no widgets", {}, 4, {}, 0},
        {"a span of no rows occupies nothing", {{2, 0}, {1, 1}}, 4, {{0, 0, 2, 0}, {0, 0, 1, 1}}, 1},
        {"only spans of no rows", {{1, 0}}, 2, {{0, 0, 1, 0}}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const BentoPacker::Packing packing = BentoPacker::pack(c.spans, c.columns);
        EXPECT_EQ(packing.placed, c.expected);
        EXPECT_EQ(packing.rows, c.rows);
    }
}

TEST(BentoGeometry, ColumnsWidthsAndCellRectangles)
{
    // The change to four columns comes at exactly 1000; 999.9 isn't rounded up to it.
    EXPECT_EQ(BentoGeometry::columnsFor(999), 2);
    EXPECT_EQ(BentoGeometry::columnsFor(999.9), 2);
    EXPECT_EQ(BentoGeometry::columnsFor(1000), 4);
    // One gap of 16 is taken off before dividing: (600 - 16) / 2 = 292.
    EXPECT_EQ(BentoGeometry::columnWidth(600, 2), 292);

    const qreal column = BentoGeometry::columnWidth(1000, 4);
    EXPECT_EQ(column, 238);
    EXPECT_EQ(BentoGeometry::cellRect({0, 0, 1, 1}, column), QRectF(0, 0, 238, 150));
    // A span covers the gaps inside it: 2 * 238 + 16 = 492 wide and 2 * 150 + 16 = 316 high.
    EXPECT_EQ(BentoGeometry::cellRect({0, 0, 2, 2}, column), QRectF(0, 0, 492, 316));
    EXPECT_EQ(BentoGeometry::cellRect({0, 2, 4, 2}, column), QRectF(0, 332, 1000, 316));
    // Each step adds a cell and a gap: 3 * 254 = 762 across and 4 * 166 = 664 down.
    EXPECT_EQ(BentoGeometry::cellRect({3, 4, 1, 1}, column), QRectF(762, 664, 238, 150));
    // With no rows there is no gap to subtract either, so the height is 0 and not -16.
    EXPECT_EQ(BentoGeometry::gridHeight(0), 0);
    EXPECT_EQ(BentoGeometry::gridHeight(1), 150);
}

/*
 * Checks how FlowLayout breaks children into rows, measures the result and places each child. A
 * Flow fixture puts boxes of known size into a layout with a gap of 6, and the tests call the
 * layout's methods directly on a host that is never shown. Sizes and row lists are asked for a
 * proposed width, while positions are read back from the boxes after setGeometry, so the expected
 * numbers follow from the box sizes, the gaps and the rectangle given.
 */
#include "DesignSystem/Components/FlowLayout.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A child of a fixed preferred size.
class Box : public QWidget
{
public:
    Box(QSize size, QWidget *parent) : QWidget(parent), m_size(size) {}
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

struct Flow
{
    // Declared before the layout, which takes its address as parent. The host owns the layout and
    // the boxes, so the raw pointers here are never deleted by hand.
    QWidget host;
    FlowLayout *layout = new FlowLayout(6, &host);
    QList<Box *> boxes;

    explicit Flow(const QList<QSize> &sizes)
    {
        for (const QSize &size : sizes) {
            boxes.append(new Box(size, &host));
            layout->addWidget(boxes.last());
        }
    }
};

} // namespace

TEST(FlowLayout, Measures)
{
    struct Case
    {
        const char *name;
        QList<QSize> children;
        int width;
        QSize expected;
        int rows;
    };
    // The break falls exactly at the sum: 100 + 6 + 100 = 206 fits, 205 wraps and gives 20 + 6 +
    // 30 = 56 high. In the last case the rows are 40 and 25 high, so 40 + 6 + 25 = 71.
    const QList<Case> cases {
        {"no children", {}, 300, {300, 0}, 0},
        {"no children, width unspecified", {}, FlowLayout::unbounded, {0, 0}, 0},
        {"unspecified width is one row", {{100, 20}, {50, 30}, {70, 10}}, FlowLayout::unbounded, {232, 30}, 1},
        {"two fit in 206", {{100, 20}, {100, 30}}, 206, {206, 30}, 1},
        {"two wrap in 205", {{100, 20}, {100, 30}}, 205, {205, 56}, 2},
        {"the proposed width is kept", {{60, 20}, {54, 20}}, 500, {500, 20}, 1},
        {"rows of unequal height", {{100, 40}, {100, 10}, {100, 25}}, 210, {210, 71}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Flow flow(c.children);
        EXPECT_EQ(flow.layout->sizeFor(c.width), c.expected);
        EXPECT_EQ(flow.layout->rows(c.width).size(), c.rows);
    }
}

TEST(FlowLayout, AChildWiderThanTheWidthGetsARowOfItsOwnAndExactlyTheWidth)
{
    Flow flow({{40, 20}, {500, 30}, {40, 20}});
    const auto rows = flow.layout->rows(200);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].indices, QList<int> {1});
    EXPECT_EQ(rows[1].width, 200);
    // The origin is offset to show that it is added: the second row starts at 5 + 20 + 6 = 31, the
    // third at 31 + 30 + 6 = 67.
    flow.layout->setGeometry(QRect(10, 5, 200, 100));
    EXPECT_EQ(flow.boxes[1]->geometry(), QRect(10, 31, 200, 30));
    EXPECT_EQ(flow.boxes[2]->geometry(), QRect(10, 67, 40, 20));
}

TEST(FlowLayout, PlacesRowsLeftAlignedAndChildrenTopAligned)
{
    Flow flow({{100, 40}, {100, 10}, {100, 25}});
    flow.layout->setGeometry(QRect(0, 0, 210, 200));
    EXPECT_EQ(flow.boxes[0]->geometry(), QRect(0, 0, 100, 40));
    EXPECT_EQ(flow.boxes[1]->geometry(), QRect(106, 0, 100, 10));
    EXPECT_EQ(flow.boxes[2]->geometry(), QRect(0, 46, 100, 25));
}

TEST(FlowLayout, AlignedItemsSitAtTheEndOrBottomOfTheirRow)
{
    Flow flow({{60, 40}, {50, 20}, {40, 20}});
    // One right-aligned child takes those after it along to the right edge: 300 - 40 - 6 - 50 =
    // 204. Vertical alignment works within the row's height of 40.
    flow.layout->setAlignment(flow.boxes[1], Qt::AlignRight | Qt::AlignBottom);
    flow.layout->setAlignment(flow.boxes[2], Qt::AlignVCenter);
    flow.layout->setGeometry(QRect(0, 0, 300, 100));
    EXPECT_EQ(flow.boxes[0]->geometry(), QRect(0, 0, 60, 40));
    EXPECT_EQ(flow.boxes[1]->geometry(), QRect(204, 20, 50, 20));
    EXPECT_EQ(flow.boxes[2]->geometry(), QRect(260, 10, 40, 20));

    // Too narrow for one row: the trailing items wrap and still end at the right edge.
    flow.layout->setGeometry(QRect(0, 0, 100, 100));
    // 60 + 6 + 50 exceeds 100, so the last two share a row 96 wide that starts at 4.
    EXPECT_EQ(flow.boxes[0]->geometry(), QRect(0, 0, 60, 40));
    EXPECT_EQ(flow.boxes[1]->geometry(), QRect(4, 46, 50, 20));
    EXPECT_EQ(flow.boxes[2]->geometry(), QRect(60, 46, 40, 20));
}

TEST(FlowLayout, RowsMayHaveAGapOfTheirOwn)
{
    Flow flow({{100, 20}, {100, 30}});
    flow.layout->setSpacing(24);
    flow.layout->setRowSpacing(4);
    // Side by side they need 100 + 24 + 100 = 224, so at 200 they wrap and only the row gap
    // counts: 20 + 4 + 30 = 54.
    EXPECT_EQ(flow.layout->sizeFor(200), QSize(200, 54));
    flow.layout->setGeometry(QRect(0, 0, 200, 100));
    EXPECT_EQ(flow.boxes[1]->geometry(), QRect(0, 24, 100, 30));
    EXPECT_EQ(flow.layout->sizeFor(224), QSize(224, 30));
}

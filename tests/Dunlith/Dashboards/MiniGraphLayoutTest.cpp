// Where the graph preview puts its memories.
#include "Dashboards/MiniGraphLayout.h"

#include <gtest/gtest.h>

#include <QLineF>

namespace {

// Compares computed node positions with points worked out from the centre and radius of a 200 by
// 120 area. Sines and cosines rarely come out exact, so points may differ by a tiny tolerance on
// each axis.
void expectNear(const QPointF &actual, const QPointF &expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

} // namespace

TEST(MiniGraphLayout, NodesClockwiseFromTheTopOnTwoRings)
{
    const QSizeF area(200, 120);
    EXPECT_EQ(MiniGraphLayout::outerRadius(area), 52);
    const QPointF centre(100, 60);
    const qreal r = 52;

    const QList<QPointF> one = MiniGraphLayout::positions(1, area);
    ASSERT_EQ(one.size(), 1);
    expectNear(one.at(0), centre + QPointF(0, -r));

    const QList<QPointF> two = MiniGraphLayout::positions(2, area);
    ASSERT_EQ(two.size(), 2);
    expectNear(two.at(0), centre + QPointF(0, -r));
    // The second of two sits half a turn on, on the inner ring: 0.62 * 52 = 32.24, so at (100,
    // 92.24).
    expectNear(two.at(1), centre + QPointF(0, 0.62 * r));

    const QList<QPointF> six = MiniGraphLayout::positions(6, area);
    ASSERT_EQ(six.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const qreal distance = QLineF(centre, six.at(i)).length();
        // Even indexes lie on the outer ring, odd ones on the inner.
        EXPECT_NEAR(distance, i % 2 == 0 ? r : 0.62 * r, 1e-9);
    }
    // Clockwise with the y axis pointing down: the second node lies right of the first.
    EXPECT_GT(six.at(1).x(), centre.x());
    EXPECT_LT(six.at(1).y(), centre.y());
    EXPECT_TRUE(MiniGraphLayout::positions(0, area).isEmpty());
}

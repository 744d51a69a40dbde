/*
 * Spreads points clockwise around the centre from the top, scaling the distance of odd indexes by
 * innerRing; 4 points stand at -90, 0, 90 and 180 degrees.
 */
#include "Dashboards/MiniGraphLayout.h"

#include <QtMath>

#include <algorithm>

QPointF MiniGraphLayout::centre(const QSizeF &size)
{
    return {size.width() / 2, size.height() / 2};
}

qreal MiniGraphLayout::outerRadius(const QSizeF &size)
{
    return std::min(size.width(), size.height()) / 2 - inset;
}

QList<QPointF> MiniGraphLayout::positions(int count, const QSizeF &size)
{
    const QPointF middle = centre(size);
    const qreal radius = outerRadius(size);
    QList<QPointF> list;
    // A count of 0 gives an empty list without reaching the division.
    for (int i = 0; i < count; ++i) {
        const qreal angle = 2 * M_PI * i / count - M_PI / 2;
        const qreal distance = i % 2 == 0 ? radius : innerRing * radius;
        list.append(middle + QPointF(std::cos(angle), std::sin(angle)) * distance);
    }
    return list;
}

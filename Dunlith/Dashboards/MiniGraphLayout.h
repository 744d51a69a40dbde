#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

// Where the knowledge-graph preview draws its memories: around the centre, the first
// straight above it and the rest clockwise at equal angles, even ones on the outer ring
// (radius R = half the smaller side less 8) and odd ones on an inner ring at 0.62 R.
class MiniGraphLayout
{
public:
    MiniGraphLayout() = delete;

    static constexpr qreal innerRing = 0.62;
    static constexpr qreal inset = 8;

    static QPointF centre(const QSizeF &size);
    static qreal outerRadius(const QSizeF &size);
    // One position per memory, in order.
    static QList<QPointF> positions(int count, const QSizeF &size);
};

#pragma once

#include "Dashboards/BentoPacker.h"

#include <QRectF>

// Where packed widgets go on screen, in points from the grid's top-left corner: equal
// columns filling the width, rows 150 high, 16 between cells both ways.
class BentoGeometry
{
public:
    BentoGeometry() = delete;

    static constexpr qreal gap = 16;
    static constexpr qreal rowHeight = 150;
    static constexpr qreal rowPitch = rowHeight + gap;
    // Below this usable width the page packs 2 columns, from it on 4.
    static constexpr qreal fourColumnWidth = 1000;

    static int columnsFor(qreal usableWidth);
    static qreal columnWidth(qreal width, int columns);
    static QRectF cellRect(const BentoPacker::Slot &slot, qreal columnWidth);
    static qreal gridHeight(int rows);
};

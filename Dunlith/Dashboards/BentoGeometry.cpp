/*
 * Turns packed slots into rectangles; a width of 1048 in 4 columns gives (1048 - 48) / 4 = 250 per
 * column.
 */
#include "Dashboards/BentoGeometry.h"

#include <algorithm>

int BentoGeometry::columnsFor(qreal usableWidth)
{
    return usableWidth < fourColumnWidth ? 2 : 4;
}

qreal BentoGeometry::columnWidth(qreal width, int columns)
{
    return (width - (columns - 1) * gap) / columns;
}

QRectF BentoGeometry::cellRect(const BentoPacker::Slot &slot, qreal columnWidth)
{
    return {slot.column * (columnWidth + gap), slot.row * rowPitch,
            slot.columns * columnWidth + (slot.columns - 1) * gap, slot.rows * rowHeight + (slot.rows - 1) * gap};
}

qreal BentoGeometry::gridHeight(int rows)
{
    // No gap follows the last row: 2 rows give 332 - 16 = 316. For 0 rows the clamp avoids -16.
    return std::max<qreal>(0, rows * rowPitch - gap);
}

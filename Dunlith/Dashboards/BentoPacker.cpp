/*
 * Maps widget sizes to spans and packs spans into slots. For each span, pack scans rows from the
 * top against an occupancy grid shared by the whole run, marks the slot it finds and records it,
 * so earlier spans constrain later ones. The grid grows on demand, which is why a free place is
 * always found and the scan needs no row limit.
 */
#include "Dashboards/BentoPacker.h"

#include <algorithm>

namespace {

// The occupied cells, grown by free rows whenever a row past the end is looked at.
class Occupancy
{
public:
    explicit Occupancy(int columns) : m_columns(columns) {}

    bool isFree(int row, int column, int rows, int columns)
    {
        for (int r = row; r < row + rows; ++r) {
            for (int c = column; c < column + columns; ++c) {
                if (cell(r, c))
                    return false;
            }
        }
        return true;
    }

    void occupy(const BentoPacker::Slot &slot)
    {
        for (int r = slot.row; r < slot.row + slot.rows; ++r) {
            for (int c = slot.column; c < slot.column + slot.columns; ++c)
                cell(r, c) = true;
        }
    }

    int usedRows() const
    {
        // Looking at a row also appends it, so trailing rows may be empty and the size of m_cells
        // alone would count too many.
        for (qsizetype r = m_cells.size(); r > 0; --r) {
            if (m_cells.at(r - 1).contains(true))
                return int(r);
        }
        return 0;
    }

private:
    bool &cell(int row, int column)
    {
        while (m_cells.size() <= row)
            m_cells.append(QList<bool>(m_columns, false));
        return m_cells[row][column];
    }

    int m_columns;
    QList<QList<bool>> m_cells;
};

} // namespace

BentoPacker::Span BentoPacker::span(BentoSize size, int gridColumns)
{
    const bool narrow = gridColumns < 3;
    switch (size) {
    case BentoSize::Small:
        return {1, 1};
    case BentoSize::Medium:
        return {narrow ? 1 : 2, 1};
    case BentoSize::Large:
        return {2, 2};
    case BentoSize::ExtraLarge:
        return {4, 2};
    }
    return {1, 1};
}

BentoPacker::Packing BentoPacker::pack(const QList<Span> &spans, int columns)
{
    Packing packing;
    Occupancy occupancy(columns);
    for (const Span &span : spans) {
        const int width = std::min(span.columns, columns);
        if (span.rows <= 0 || width <= 0) {
            // The placeholder keeps placed aligned with spans by index.
            packing.placed.append({0, 0, width, span.rows});
            continue;
        }
        // Ends at the latest on the first row below everything occupied, since width is at most
        // columns. In 4 columns, spans of 2x2, 4x2 and 1x1 land at rows 0, 2 and 0, the last in
        // column 2.
        for (int row = 0;; ++row) {
            const auto column = [&]() -> std::optional<int> {
                for (int c = 0; c <= columns - width; ++c) {
                    if (occupancy.isFree(row, c, span.rows, width))
                        return c;
                }
                return std::nullopt;
            }();
            if (column) {
                const Slot slot {*column, row, width, span.rows};
                occupancy.occupy(slot);
                packing.placed.append(slot);
                break;
            }
        }
    }
    packing.rows = occupancy.usedRows();
    return packing;
}

#pragma once

#include "DesignSystem/Vocabulary/BentoSize.h"

#include <QList>

// First-fit packing of a layout's widgets into a grid of equal columns and fixed-height
// rows: each span takes the lowest row, then the leftmost column, where it fits, so a
// later small widget may fill a hole above widgets placed before it.
class BentoPacker
{
public:
    BentoPacker() = delete;

    // The columns and rows a widget asks for.
    struct Span
    {
        int columns = 1;
        int rows = 1;
        friend bool operator==(const Span &, const Span &) = default;
    };
    // The cells one widget covers.
    struct Slot
    {
        int column = 0;
        int row = 0;
        int columns = 0;
        int rows = 0;
        friend bool operator==(const Slot &, const Slot &) = default;
    };
    struct Packing
    {
        // One per span, in the same order.
        QList<Slot> placed;
        // One more than the last row with an occupied cell; 0 when none is.
        int rows = 0;
        friend bool operator==(const Packing &, const Packing &) = default;
    };

    // The span of a size in a grid of `gridColumns`: below 3 columns a medium widget is
    // one column wide; an extra-large one asks for 4 (cut to the grid when packed).
    static Span span(BentoSize size, int gridColumns);
    // Widths are cut to the column count; a span of 0 rows is placed at (0, 0) and
    // occupies nothing.
    static Packing pack(const QList<Span> &spans, int columns);
};

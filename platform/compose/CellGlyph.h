#pragma once

#include "platform/text/TextPlane.h"

#include <cstddef>
#include <cstdint>

// The glyph a text cell shows, shared by the frame compositor and its plain version.
namespace platform::detail {

// The glyph rows that fall into one cell: 16 rows, `stride` bytes apart.
struct CellGlyph {
    const std::uint8_t* rows;
    std::size_t stride;
};

// The glyph of the cell at (row, column): a half-width or line glyph, or this cell's half of a
// full-width one. A full-width character the font lacks, or half of one without its other
// half, shows the outline of a box.
CellGlyph cellGlyph(const TextPlane& text, int row, int column);

} // namespace platform::detail

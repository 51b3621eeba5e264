#pragma once

#include "platform/graphics/GraphicsPlane.h"

#include <cstdint>
#include <string_view>

namespace platform {

// Prints Shift-JIS text into the draw page of the graphics plane, starting at the text cell
// (row, column), both counted from 0: the cell in column c and row r covers x 8c..8c+7 and
// y 16r..16r+15. A half-width character takes one cell and a full-width character two.
//
// Each character cell is painted whole: glyph pixels in `colour` (0..15), every other pixel in
// colour 0. A full-width character the font has no glyph for paints a blank cell pair.
// Pixels outside the plane are clipped; cells far outside it cost nothing.
void drawText(GraphicsPlane& plane, int row, int column, std::string_view sjisText,
              std::uint8_t colour);

} // namespace platform

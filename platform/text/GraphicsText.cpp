#include "platform/text/GraphicsText.h"

#include "platform/text/Font.h"
#include "platform/text/Sjis.h"
#include "platform/text/TextPlane.h"

#include <algorithm>

namespace platform {
namespace {

// Paints one glyph of `columns` cells (1 or 2) whose top left pixel is (x0, y0).
// Pre: the glyph has `columns` bytes per row; glyph may be null for a blank.
void paintGlyph(GraphicsPlane& plane, int x0, int y0, int columns, const std::uint8_t* glyph,
                std::uint8_t colour)
{
    const int width = columns * CellWidth_px;
    const int left = std::max(x0, 0);
    const int right = std::min(x0 + width, PlaneWidth);
    const int page = plane.drawPage();
    for (int r = 0; r < CellHeight_px; ++r) {
        const int y = y0 + r;
        if (y < 0 || y >= PlaneHeight)
            continue;
        for (int x = left; x < right; ++x) {
            const int dx = x - x0;
            const bool lit =
                glyph != nullptr && ((glyph[r * columns + (dx >> 3)] >> (7 - (dx & 7))) & 1) != 0;
            plane.setPixelUnchecked(page, x, y, lit ? colour : std::uint8_t{0});
        }
    }
}

} // namespace

void drawText(GraphicsPlane& plane, int row, int column, std::string_view sjisText,
              std::uint8_t colour)
{
    if (row < 0 || row >= TextRows)
        return;
    colour &= 15;
    int col = column;
    for (std::size_t i = 0; i < sjisText.size() && col < TextColumns;) {
        const std::size_t len = sjisCharLength(sjisText, i);
        const auto lead = static_cast<std::uint8_t>(sjisText[i]);
        const int width = static_cast<int>(len);
        if (col + width > 0) {
            const std::uint8_t* glyph =
                len == 2 ? fullWidthGlyph(lead, static_cast<std::uint8_t>(sjisText[i + 1]))
                         : halfWidthGlyph(lead);
            paintGlyph(plane, col * CellWidth_px, row * CellHeight_px, width, glyph, colour);
        }
        col += width;
        i += len;
    }
    plane.touch();
}

} // namespace platform

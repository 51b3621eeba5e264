#include "platform/graphics/GraphicsText.h"

#include "platform/text/Font.h"
#include "platform/text/Sjis.h"
#include "platform/text/TextPlane.h"

#include <algorithm>

namespace platform {
namespace {

// Paints one glyph of `columns` cells (1 or 2) whose top left pixel is (x0, y0). A cell is one
// byte of each bit plane wide, so every glyph byte lands on one plane byte: a plane whose bit
// the colour sets takes the glyph byte, the others take zeros.
// Pre: x0 is a multiple of 8; the glyph has `columns` bytes per row; glyph may be null for a blank.
void paintGlyph(GraphicsPlane& plane, int x0, int y0, int columns, const std::uint8_t* glyph,
                std::uint8_t colour)
{
    static_assert(CellWidth_px == 8, "a cell is one byte of a bit plane");
    const int page = plane.drawPage();
    for (int n = 0; n < BitPlaneCount; ++n) {
        std::uint8_t* const bits = plane.bitPlane(page, n).data();
        const bool set = ((colour >> n) & 1) != 0;
        for (int r = 0; r < CellHeight_px; ++r) {
            const int y = y0 + r;
            if (y < 0 || y >= PlaneHeight)
                continue;
            for (int c = 0; c < columns; ++c) {
                const int x = x0 + c * CellWidth_px;
                if (x < 0 || x >= PlaneWidth)
                    continue;
                const std::uint8_t lit = glyph != nullptr ? glyph[r * columns + c] : 0;
                bits[static_cast<std::size_t>(y * PlaneBytesPerRow + (x >> 3))] = set ? lit : 0;
            }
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

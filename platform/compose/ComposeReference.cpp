// The frame, the plain way: one pixel at a time.

#include "platform/compose/CellGlyph.h"
#include "platform/compose/Compose.h"
#include "platform/compose/Reference.h"

namespace platform::reference {

void composeFrame(const GraphicsPlane& graphics, const TextPlane& text,
                  std::span<std::uint32_t> out)
{
    if (out.size() < static_cast<std::size_t>(FramePixels))
        return;
    for (int y = 0; y < PlaneHeight; ++y)
        for (int x = 0; x < PlaneWidth; ++x) {
            const int row = y / CellHeight_px, column = x / CellWidth_px;
            const TextCell& cell = text.cell(row, column);
            std::uint32_t colour = toArgb(graphics.palette()[graphics.pixelOf(0, x, y)]);
            if (!cell.transparent()) {
                const detail::CellGlyph glyph = detail::cellGlyph(text, row, column);
                const auto r = static_cast<std::size_t>(y % CellHeight_px);
                const bool ink = (glyph.rows[r * glyph.stride] >> (7 - x % CellWidth_px)) & 1;
                const std::uint32_t textColour =
                    toArgb(DefaultPalette[static_cast<std::size_t>(cell.colour & 15)]);
                // A reversed cell is the text colour with the glyph in black.
                if (cell.reverse)
                    colour = ink ? toArgb(DefaultPalette[0]) : textColour;
                else if (ink)
                    colour = textColour;
            }
            out[static_cast<std::size_t>(y * PlaneWidth + x)] = colour;
        }
}

} // namespace platform::reference

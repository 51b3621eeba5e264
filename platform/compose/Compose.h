#pragma once

#include "platform/graphics/GraphicsPlane.h"
#include "platform/text/TextPlane.h"

#include <array>
#include <cstdint>
#include <span>

namespace platform {

constexpr int FramePixels = PlaneWidth * PlaneHeight;

// Composes what the screen shows: page 0 of the graphics plane through its palette, with the
// text plane over it. Text colours always show in the default palette's colours. A transparent
// cell (blank, not reversed) shows the graphics; in other cells the glyph's pixels show in the
// text colour over the graphics, and a reversed cell is filled with the text colour with the
// glyph in black.
//
// Pre: out.size() == FramePixels. Pixels are 0xFFRRGGBB, row by row from the top left.
// A palette change recomposes to new colours and touches no pixel value of the plane.
void composeFrame(const GraphicsPlane& graphics, const TextPlane& text,
                  std::span<std::uint32_t> out);

// The same picture as composeFrame as one index a pixel: a pixel showing graphics holds its
// colour number 0..15, a pixel showing text colour c holds TextIndexBase + c. frameColours()
// gives the colour of every index.
constexpr int TextIndexBase = 16;
constexpr int FrameIndexCount = 32;
using FrameColours = std::array<std::uint32_t, FrameIndexCount>;
void composeIndexedFrame(const GraphicsPlane& graphics, const TextPlane& text,
                         std::span<std::uint8_t> out);

// The same picture as the rows of a 4-bit palette image, ready for compressing: each row is a
// filter byte 0, then two pixels a byte, the left one in the high half; a pixel of index i
// holds entry[i]. Pre: every entry is below 16, rows.size() == NibbleRowsBytes.
constexpr std::size_t NibbleRowBytes = PlaneWidth / 2 + 1;
constexpr std::size_t NibbleRowsBytes = NibbleRowBytes * PlaneHeight;
void composeNibbleRows(const GraphicsPlane& graphics, const TextPlane& text,
                       const std::array<std::uint8_t, FrameIndexCount>& entry,
                       std::span<std::uint8_t> rows);

// 0xFFRRGGBB for each index of composeIndexedFrame: the palette's colours, then the text
// colours.
FrameColours frameColours(const Palette& palette);

} // namespace platform

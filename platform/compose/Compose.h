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

// 0xFFRRGGBB for each index of composeIndexedFrame: the palette's colours, then the text
// colours.
FrameColours frameColours(const Palette& palette);

} // namespace platform

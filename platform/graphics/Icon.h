#pragma once

#include "platform/graphics/Palette.h"

#include <cstdint>
#include <vector>

namespace platform {

// The program's icon, a small weather map: a sea, a piece of continent in the lower left, an
// island arc from the south-west to the north-east, and a low east of the arc with its red
// centre and white isobars around it, in a dark frame. The same picture serves the desktop's
// icon files and the window's own icon, at any size from IconMinSize to IconMaxSize pixels.
constexpr int IconMinSize = 16;
constexpr int IconMaxSize = 512;

// Colour numbers of the icon and their colours.
enum IconColour : std::uint8_t { IconSea, IconLand, IconIsobar, IconCentre, IconFrame };
constexpr Palette IconPalette = {{{3, 6, 11}, {6, 11, 4}, {15, 15, 15}, {14, 2, 2}, {1, 2, 5}}};

// The icon as size x size colour numbers of IconPalette, row by row from the top left.
// Pre: IconMinSize <= size <= IconMaxSize.
std::vector<std::uint8_t> drawIcon(int size);

// The icon as 0xFFRRGGBB pixels. Pre: as drawIcon.
std::vector<std::uint32_t> drawIconArgb(int size);

} // namespace platform

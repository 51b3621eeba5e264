#pragma once

#include <array>
#include <cstdint>

namespace platform {

// One palette entry: red, green and blue levels 0..15 (12-bit colour).
struct Rgb12 {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb12&) const = default;
};

using Palette = std::array<Rgb12, 16>;

// Colour numbers 0..15: black, blue, green, cyan, red, magenta, brown, light grey, dark grey
// and the bright forms up to 15 white.
constexpr Palette DefaultPalette = {{{0, 0, 0},
                                     {0, 0, 10},
                                     {0, 10, 0},
                                     {0, 10, 10},
                                     {10, 0, 0},
                                     {10, 0, 10},
                                     {10, 10, 0},
                                     {12, 12, 12},
                                     {7, 7, 7},
                                     {0, 0, 15},
                                     {0, 15, 0},
                                     {0, 15, 15},
                                     {15, 0, 0},
                                     {15, 0, 15},
                                     {15, 15, 0},
                                     {15, 15, 15}}};

// Entry n shows grey level n on all three components.
constexpr Palette greyPalette()
{
    Palette p{};
    for (std::uint8_t n = 0; n < 16; ++n)
        p[n] = Rgb12{n, n, n};
    return p;
}
constexpr Palette GreyPalette = greyPalette();

// A 12-bit level 0..15 as an 8-bit channel (15 gives 255).
constexpr std::uint8_t expandLevel(std::uint8_t level)
{
    return static_cast<std::uint8_t>((level & 15) * 17);
}

// 0xFFRRGGBB for a palette entry.
constexpr std::uint32_t toArgb(Rgb12 c)
{
    return 0xFF000000u | (std::uint32_t{expandLevel(c.r)} << 16) |
           (std::uint32_t{expandLevel(c.g)} << 8) | expandLevel(c.b);
}

} // namespace platform

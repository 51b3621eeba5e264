#include "platform/text/ByteStandIns.h"

#include "platform/text/Font.h"

namespace platform {

namespace {

// Hexadecimal digits of 3 x 5 pixels, one row of three bits (leftmost pixel 4) per entry.
constexpr std::uint8_t Digits[16][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2},
    {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6},
    {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
};

using Glyph = std::array<std::uint8_t, 2 * GlyphHeight_px>;

// Rows 1..14 filled; each digit drawn twice as wide and twice as high, from row 3, the first
// at pixels 1..6 and the second at 9..14.
Glyph makeGlyph(std::uint8_t v)
{
    Glyph glyph{};
    for (int row = 1; row <= 14; ++row) {
        std::uint16_t bits = 0xFFFF;
        const int digitRow = (row - 3) / 2;
        if (row >= 3 && digitRow < 5) {
            for (int d = 0; d < 2; ++d) {
                const std::uint8_t pattern = Digits[d == 0 ? v >> 4 : v & 15][digitRow];
                for (int bit = 0; bit < 3; ++bit)
                    if (pattern & (4 >> bit)) {
                        const int x = (d == 0 ? 1 : 9) + 2 * bit;
                        bits = static_cast<std::uint16_t>(bits & ~(0xC000u >> x));
                    }
            }
        }
        glyph[static_cast<std::size_t>(2 * row)] = static_cast<std::uint8_t>(bits >> 8);
        glyph[static_cast<std::size_t>(2 * row + 1)] = static_cast<std::uint8_t>(bits & 0xFF);
    }
    return glyph;
}

struct Glyphs {
    std::array<Glyph, 256> all;
    Glyphs()
    {
        for (int v = 0; v < 256; ++v)
            all[static_cast<std::size_t>(v)] = makeGlyph(static_cast<std::uint8_t>(v));
    }
};

} // namespace

const std::uint8_t* byteStandInGlyph(std::uint8_t v)
{
    static const Glyphs glyphs;
    return glyphs.all[v].data();
}

} // namespace platform

#include "platform/text/Font.h"

#include "platform/text/ByteStandIns.h"
#include "platform/text/FontTables.h"
#include "platform/text/Sjis.h"

#include <array>

namespace platform {

namespace {

using GlyphRows = std::array<std::uint8_t, GlyphHeight_px>;
constexpr int LineRow = 7;
constexpr std::uint8_t LineColumnBit = 0x10; // pixel column 3

// Which arms leave the centre of a line glyph.
enum Arm : unsigned { Up = 1, Down = 2, Left = 4, Right = 8 };

constexpr GlyphRows lineRows(unsigned arms)
{
    GlyphRows rows{};
    for (int r = 0; r < GlyphHeight_px; ++r) {
        const bool vertical = (r < LineRow && (arms & Up)) || (r > LineRow && (arms & Down)) ||
                              (r == LineRow && (arms & (Up | Down)));
        rows[static_cast<std::size_t>(r)] = vertical ? LineColumnBit : 0;
    }
    // Left of the centre are pixel columns 0..2 (0xE0), right of it 4..7 (0x0F).
    std::uint8_t across = 0;
    if (arms & Left)
        across |= 0xE0;
    if (arms & Right)
        across |= 0x0F;
    if (across != 0)
        across |= LineColumnBit;
    rows[LineRow] |= across;
    return rows;
}

// Every other pixel of every other row: a light, even shade.
constexpr GlyphRows shadeRows()
{
    GlyphRows rows{};
    for (std::size_t r = 0; r < rows.size(); ++r)
        rows[r] = (r % 2 == 0) ? 0x88 : 0x22;
    return rows;
}

// A triangle seven pixels wide and seven rows high, centred on the line column.
constexpr GlyphRows triangleRows(bool pointingUp)
{
    constexpr std::array<std::uint8_t, 7> widening = {0x10, 0x10, 0x38, 0x38, 0x7C, 0x7C, 0xFE};
    GlyphRows rows{};
    for (std::size_t i = 0; i < widening.size(); ++i)
        rows[(pointingUp ? 5 + i : 11 - i)] = widening[i];
    return rows;
}

constexpr std::array<GlyphRows, LineGlyphCount + 1> LineGlyphs = {
    lineRows(Left | Right),             // Horizontal
    lineRows(Up | Down),                // Vertical
    lineRows(Down | Right),             // TopLeft
    lineRows(Down | Left),              // TopRight
    lineRows(Up | Right),               // BottomLeft
    lineRows(Up | Left),                // BottomRight
    lineRows(Up | Down | Right),        // LeftTee
    lineRows(Up | Down | Left),         // RightTee
    lineRows(Down | Left | Right),      // TopTee
    lineRows(Up | Left | Right),        // BottomTee
    lineRows(Up | Down | Left | Right), // Cross
    shadeRows(),                        // Shade
    triangleRows(true),                 // UpTriangle
    triangleRows(false),                // DownTriangle
    GlyphRows{},                        // anything else: blank
};

} // namespace

const std::uint8_t* lineGlyph(LineGlyph glyph)
{
    const auto i = static_cast<std::size_t>(glyph);
    return LineGlyphs[i < LineGlyphCount ? i : LineGlyphCount].data();
}

const std::uint8_t* halfWidthGlyph(std::uint8_t code)
{
    return &font_tables::halfWidth[static_cast<std::size_t>(code) * GlyphHeight_px];
}

const std::uint8_t* fullWidthGlyph(std::uint8_t lead, std::uint8_t trail)
{
    if (const std::optional<std::uint8_t> byte = byteOfStandIn(lead, trail))
        return byteStandInGlyph(*byte);
    const std::uint16_t jis = sjisToJis(lead, trail);
    if (jis == 0)
        return nullptr;
    const auto row = static_cast<std::size_t>((jis >> 8) - 0x21);
    const auto cell = static_cast<std::size_t>((jis & 0xFF) - 0x21);
    const std::uint16_t slot = font_tables::fullWidthIndex[row * 94 + cell];
    if (slot == 0)
        return nullptr;
    return &font_tables::fullWidth[static_cast<std::size_t>(slot) * 2 * GlyphHeight_px];
}

} // namespace platform

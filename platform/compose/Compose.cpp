#include "platform/compose/Compose.h"

#include "platform/text/Font.h"

#include <array>

namespace platform {

namespace {

// Spreads the eight bits of a plane byte over the eight bytes of a 64-bit word: the leftmost
// pixel's bit goes to bit 0 of byte 0, the next to byte 1, and so on. ORing the spread bytes of
// the four planes, shifted by their plane number, gives each pixel's colour number in its own
// byte.
constexpr std::array<std::uint64_t, 256> makeSpreadTable()
{
    std::array<std::uint64_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned i = 0; i < 8; ++i)
            if (b & (0x80u >> i))
                table[b] |= std::uint64_t{1} << (8 * i);
    return table;
}
constexpr std::array<std::uint64_t, 256> Spread = makeSpreadTable();

using ArgbPalette = std::array<std::uint32_t, 16>;

constexpr ArgbPalette argbPalette(const Palette& palette)
{
    ArgbPalette colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = toArgb(palette[i]);
    return colours;
}
constexpr ArgbPalette TextColours = argbPalette(DefaultPalette);

// For each glyph row byte, an all-ones word for each of its eight pixels whose bit is set.
using RowMasks = std::array<std::array<std::uint32_t, 8>, 256>;
constexpr RowMasks makeRowMasks()
{
    RowMasks masks{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned i = 0; i < 8; ++i)
            masks[b][i] = (b & (0x80u >> i)) ? 0xFFFFFFFFu : 0u;
    return masks;
}
constexpr RowMasks Masks = makeRowMasks();

// What a full-width character without a glyph shows: the outline of a box.
constexpr std::array<std::uint8_t, 32> makeMissingGlyph()
{
    std::array<std::uint8_t, 32> rows{};
    for (std::size_t r = 1; r <= 14; ++r) {
        const bool edge = r == 1 || r == 14;
        rows[2 * r] = edge ? 0x7F : 0x40;
        rows[2 * r + 1] = edge ? 0xFE : 0x02;
    }
    return rows;
}
constexpr std::array<std::uint8_t, 32> MissingGlyph = makeMissingGlyph();

// The colours of two neighbouring pixels, left one in the low half, indexed by their colour
// numbers packed as left + 16 right.
using PairTable = std::array<std::uint64_t, 256>;

PairTable pairTable(const Palette& palette)
{
    const ArgbPalette colours = argbPalette(palette);
    PairTable table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = colours[i & 15] | (std::uint64_t{colours[i >> 4]} << 32);
    return table;
}

void composeGraphics(const GraphicsPlane& graphics, std::span<std::uint32_t> out)
{
    const PairTable pairs = pairTable(graphics.palette());
    const BitPlane& p0 = graphics.bitPlane(0, 0);
    const BitPlane& p1 = graphics.bitPlane(0, 1);
    const BitPlane& p2 = graphics.bitPlane(0, 2);
    const BitPlane& p3 = graphics.bitPlane(0, 3);
    std::uint32_t* pixel = out.data();
    for (std::size_t offset = 0; offset < BitPlaneSize_bytes; ++offset, pixel += 8) {
        const std::uint64_t values = Spread[p0[offset]] | (Spread[p1[offset]] << 1) |
                                     (Spread[p2[offset]] << 2) | (Spread[p3[offset]] << 3);
        for (unsigned i = 0; i < 4; ++i) {
            const std::uint64_t two =
                pairs[((values >> (16 * i)) & 15) | ((values >> (16 * i + 4)) & 0xF0)];
            pixel[2 * i] = static_cast<std::uint32_t>(two);
            pixel[2 * i + 1] = static_cast<std::uint32_t>(two >> 32);
        }
    }
}

// The glyph of a full-width character, or the box when the font has none.
const std::uint8_t* fullWidthOrBox(std::uint8_t lead, std::uint8_t trail)
{
    const std::uint8_t* glyph = fullWidthGlyph(lead, trail);
    return glyph != nullptr ? glyph : MissingGlyph.data();
}

// The glyph rows that fall into one cell: 16 rows, `stride` bytes apart.
struct CellGlyph {
    const std::uint8_t* rows;
    int stride;
};

CellGlyph cellGlyph(const TextPlane& text, int row, int column)
{
    const TextCell& cell = text.cell(row, column);
    switch (cell.kind) {
    case CellKind::Single:
        return {halfWidthGlyph(cell.byte), 1};
    case CellKind::Line:
        return {lineGlyph(static_cast<LineGlyph>(cell.byte)), 1};
    case CellKind::Lead:
        if (column + 1 < TextColumns && text.cell(row, column + 1).kind == CellKind::Trail)
            return {fullWidthOrBox(cell.byte, text.cell(row, column + 1).byte), 2};
        break;
    case CellKind::Trail:
        if (column > 0 && text.cell(row, column - 1).kind == CellKind::Lead)
            return {fullWidthOrBox(text.cell(row, column - 1).byte, cell.byte) + 1, 2};
        break;
    }
    return {MissingGlyph.data() + (cell.kind == CellKind::Trail ? 1 : 0), 2};
}

// Draws one cell: the glyph's pixels in the text colour over the graphics, or for a reversed
// cell the whole cell in the text colour with the glyph in black.
void composeCell(const TextPlane& text, int row, int column, std::span<std::uint32_t> out)
{
    const TextCell& cell = text.cell(row, column);
    const CellGlyph glyph = cellGlyph(text, row, column);
    const std::uint32_t ink = TextColours[cell.colour & 15];
    const std::uint32_t black = TextColours[0];
    std::uint32_t* line = out.data() + static_cast<std::size_t>(row) * CellHeight_px * PlaneWidth +
                          static_cast<std::size_t>(column) * CellWidth_px;
    // Set glyph bits take the foreground; clear bits keep the graphics, or in a reversed cell
    // take the ink. Selecting through masks keeps the loop free of branches.
    const std::uint32_t fore = cell.reverse ? black : ink;
    for (int r = 0; r < GlyphHeight_px; ++r, line += PlaneWidth) {
        const auto& mask = Masks[glyph.rows[r * glyph.stride]];
        for (std::size_t i = 0; i < 8; ++i) {
            const std::uint32_t back = cell.reverse ? ink : line[i];
            line[i] = (fore & mask[i]) | (back & ~mask[i]);
        }
    }
}

} // namespace

void composeFrame(const GraphicsPlane& graphics, const TextPlane& text,
                  std::span<std::uint32_t> out)
{
    if (out.size() < static_cast<std::size_t>(FramePixels))
        return;
    composeGraphics(graphics, out);
    for (int row = 0; row < TextRows; ++row)
        for (int column = 0; column < TextColumns; ++column)
            if (!text.cell(row, column).transparent())
                composeCell(text, row, column, out);
}

} // namespace platform

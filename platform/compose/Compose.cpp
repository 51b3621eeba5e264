#include "platform/compose/Compose.h"

#include "platform/compose/CellGlyph.h"
#include "platform/text/Font.h"

#include <array>
#include <bit>
#include <cstring>

namespace platform {

namespace {

// Why the fast path: a frame is composed for every change the window shows (each key typed
// into a form, each move of a dragged scroll bar, each map of the sequence display). Eight
// pixels a step through the spread tables take about a seventh of the time of the plain
// pixel-by-pixel version (reference::composeFrame, tests/platform/compose/ComposeBenchmark.cpp),
// which tests/platform/compose/ComposeTest.cpp holds equal to this one.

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

// The same with all eight bits of the pixel's byte set: a mask of a glyph row's set pixels.
constexpr std::array<std::uint64_t, 256> makeGlyphMasks()
{
    std::array<std::uint64_t, 256> table{};
    for (std::size_t b = 0; b < 256; ++b)
        table[b] = Spread[b] * 0xFF;
    return table;
}
constexpr std::array<std::uint64_t, 256> GlyphMasks = makeGlyphMasks();

// An index in each of the eight bytes of a word.
constexpr std::uint64_t everyByte(unsigned index)
{
    return std::uint64_t{index} * 0x0101010101010101u;
}

// What one cell lays over its 8 x 16 pixels: set glyph bits take `fore`; clear bits keep the
// graphics, or in a reversed cell take `back`. Indices stand in every byte of the words.
struct CellInk {
    const std::uint8_t* rows = nullptr; // null for a transparent cell
    std::size_t stride = 1;
    std::uint64_t fore = 0;
    std::uint64_t back = 0;
    bool reverse = false;
};

std::array<CellInk, TextColumns> rowInk(const TextPlane& text, int row)
{
    std::array<CellInk, TextColumns> ink{};
    for (int column = 0; column < TextColumns; ++column) {
        const TextCell& cell = text.cell(row, column);
        if (cell.transparent())
            continue;
        const detail::CellGlyph glyph = detail::cellGlyph(text, row, column);
        const auto colour = static_cast<unsigned>(TextIndexBase + (cell.colour & 15));
        CellInk& c = ink[static_cast<std::size_t>(column)];
        c.rows = glyph.rows;
        c.stride = glyph.stride;
        c.reverse = cell.reverse;
        c.fore = everyByte(cell.reverse ? TextIndexBase : colour);
        c.back = everyByte(colour);
    }
    return ink;
}

// The frame a plane byte at a time, which is one text cell wide. A cell with text calls
// emit(indices, pixel) with the indices of the eight pixels from `pixel` on, the leftmost in
// the low byte; a transparent cell calls emitGraphics(planeBytes, pixel) with the four plane
// bytes of those pixels, which show as they are. The text of a row of cells is looked up once
// for its 16 pixel rows.
template <typename Emit, typename EmitGraphics>
void composeCells(const GraphicsPlane& graphics, const TextPlane& text, Emit&& emit,
                  EmitGraphics&& emitGraphics)
{
    const std::uint8_t* const p0 = graphics.bitPlane(0, 0).data();
    const std::uint8_t* const p1 = graphics.bitPlane(0, 1).data();
    const std::uint8_t* const p2 = graphics.bitPlane(0, 2).data();
    const std::uint8_t* const p3 = graphics.bitPlane(0, 3).data();
    std::size_t offset = 0;
    for (int row = 0; row < TextRows; ++row) {
        const std::array<CellInk, TextColumns> ink = rowInk(text, row);
        for (std::size_t r = 0; r < CellHeight_px; ++r) {
            for (const CellInk& cell : ink) {
                if (cell.rows == nullptr) {
                    emitGraphics(
                        std::array<std::uint8_t, 4>{p0[offset], p1[offset], p2[offset], p3[offset]},
                        offset * 8);
                } else {
                    const std::uint64_t values = Spread[p0[offset]] | (Spread[p1[offset]] << 1) |
                                                 (Spread[p2[offset]] << 2) |
                                                 (Spread[p3[offset]] << 3);
                    const std::uint64_t mask = GlyphMasks[cell.rows[r * cell.stride]];
                    const std::uint64_t back = cell.reverse ? cell.back : values;
                    emit((cell.fore & mask) | (back & ~mask), offset * 8);
                }
                ++offset;
            }
        }
    }
}

// The same with every cell's eight indices through emit.
template <typename Emit>
void composeIndices(const GraphicsPlane& graphics, const TextPlane& text, Emit&& emit)
{
    composeCells(graphics, text, emit, [&](const std::array<std::uint8_t, 4>& b, std::size_t at) {
        emit(Spread[b[0]] | (Spread[b[1]] << 1) | (Spread[b[2]] << 2) | (Spread[b[3]] << 3), at);
    });
}

// Spreads the eight bits of a plane byte over the eight nibbles of a 32-bit word in the order
// of a 4-bit picture's bytes: the leftmost pixel's bit goes to bit 4 of byte 0 (the high half),
// the next to bit 0 of byte 0, and so on. ORing the four planes' words, shifted by their plane
// number, gives the packed colour numbers of the eight pixels.
constexpr std::array<std::uint32_t, 256> makeNibbleSpreadTable()
{
    std::array<std::uint32_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned i = 0; i < 8; ++i)
            if (b & (0x80u >> i))
                table[b] |= std::uint32_t{1} << (8 * (i / 2) + (i % 2 == 0 ? 4 : 0));
    return table;
}
constexpr std::array<std::uint32_t, 256> NibbleSpread = makeNibbleSpreadTable();

} // namespace

namespace detail {

namespace {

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

// The glyph of a full-width character, or the box when the font has none.
const std::uint8_t* fullWidthOrBox(std::uint8_t lead, std::uint8_t trail)
{
    const std::uint8_t* glyph = fullWidthGlyph(lead, trail);
    return glyph != nullptr ? glyph : MissingGlyph.data();
}

} // namespace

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

} // namespace detail

FrameColours frameColours(const Palette& palette)
{
    FrameColours colours{};
    for (std::size_t i = 0; i < 16; ++i) {
        colours[i] = toArgb(palette[i]);
        colours[TextIndexBase + i] = toArgb(DefaultPalette[i]);
    }
    return colours;
}

void composeFrame(const GraphicsPlane& graphics, const TextPlane& text,
                  std::span<std::uint32_t> out)
{
    if (out.size() < static_cast<std::size_t>(FramePixels))
        return;
    // The colours of two neighbouring pixels, the left one in the low half, by their indices
    // packed as left + 32 right: one look-up and one store for two pixels.
    const FrameColours colours = frameColours(graphics.palette());
    std::array<std::uint64_t, FrameIndexCount * FrameIndexCount> pairs;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        pairs[i] =
            colours[i % FrameIndexCount] | (std::uint64_t{colours[i / FrameIndexCount]} << 32);
    std::uint32_t* const pixels = out.data();
    composeIndices(graphics, text, [&](std::uint64_t values, std::size_t at) {
        // Each 16-bit lane takes its right pixel's index above its left one's.
        const std::uint64_t packed =
            (values & 0x001F001F001F001Fu) | ((values >> 3) & 0x03E003E003E003E0u);
        for (std::size_t i = 0; i < 4; ++i) {
            const std::uint64_t two = pairs[(packed >> (16 * i)) & 0x3FF];
            std::memcpy(pixels + at + 2 * i, &two, sizeof two);
        }
    });
}

void composeIndexedFrame(const GraphicsPlane& graphics, const TextPlane& text,
                         std::span<std::uint8_t> out)
{
    if (out.size() < static_cast<std::size_t>(FramePixels))
        return;
    std::uint8_t* const pixels = out.data();
    composeIndices(graphics, text, [&](std::uint64_t values, std::size_t at) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(pixels + at, &values, sizeof values);
        } else {
            for (std::size_t i = 0; i < 8; ++i)
                pixels[at + i] = static_cast<std::uint8_t>(values >> (8 * i));
        }
    });
}

void composeNibbleRows(const GraphicsPlane& graphics, const TextPlane& text,
                       const std::array<std::uint8_t, FrameIndexCount>& entry,
                       std::span<std::uint8_t> rows)
{
    if (rows.size() < NibbleRowsBytes)
        return;
    // The byte of two neighbouring pixels by their indices packed as left + 32 right.
    std::array<std::uint8_t, FrameIndexCount * FrameIndexCount> pairs;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        pairs[i] = static_cast<std::uint8_t>(entry[i % FrameIndexCount] << 4 |
                                             (entry[i / FrameIndexCount] & 15));
    // Where every colour number is its own entry (the usual palette of distinct colours), the
    // graphics need no look-up at all: their plane bytes give the packed bytes.
    bool ownEntries = true;
    for (std::size_t i = 0; i < 16; ++i)
        ownEntries = ownEntries && entry[i] == i;
    std::uint8_t* const bytes = rows.data();
    for (std::size_t y = 0; y < static_cast<std::size_t>(PlaneHeight); ++y)
        bytes[y * NibbleRowBytes] = 0;
    // The cells come in order, eight pixels each: the next four bytes of the rows, past a
    // filter byte after every row.
    std::uint8_t* next = bytes + 1;
    std::size_t cellsLeftInRow = TextColumns;
    const auto place = [&next, &cellsLeftInRow]() {
        std::uint8_t* const out = next;
        next += 4;
        if (--cellsLeftInRow == 0) {
            ++next;
            cellsLeftInRow = TextColumns;
        }
        return out;
    };
    const auto packIndices = [&](std::uint64_t values, std::size_t) {
        std::uint8_t* const out = place();
        const std::uint64_t packed =
            (values & 0x001F001F001F001Fu) | ((values >> 3) & 0x03E003E003E003E0u);
        for (std::size_t i = 0; i < 4; ++i)
            out[i] = pairs[(packed >> (16 * i)) & 0x3FF];
    };
    if (!ownEntries) {
        composeIndices(graphics, text, packIndices);
        return;
    }
    composeCells(
        graphics, text, packIndices, [&](const std::array<std::uint8_t, 4>& b, std::size_t) {
            const std::uint32_t packed = NibbleSpread[b[0]] | (NibbleSpread[b[1]] << 1) |
                                         (NibbleSpread[b[2]] << 2) | (NibbleSpread[b[3]] << 3);
            std::uint8_t* const out = place();
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(out, &packed, sizeof packed);
            } else {
                for (std::size_t i = 0; i < 4; ++i)
                    out[i] = static_cast<std::uint8_t>(packed >> (8 * i));
            }
        });
}

} // namespace platform

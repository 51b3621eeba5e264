// Centre marks: the system font's 高, 低 and 台 stamped at the pressure centres.
//
// The glyph box is text row 20, columns 70..75 (counted from 0): pixels (560, 320) to
// (607, 335) of the graphics plane. A mark's 16 x 16 pixels are kept as rows of 16 bits for each
// bit plane.

#include "analysis/Analysis.h"
#include "platform/graphics/GraphicsText.h"
#include "platform/graphics/Painter.h"
#include "platform/text/Font.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <cstring>

namespace nimro10 {

namespace {

// The glyph box of the three centre marks: text row 20, columns 70..75 counted from 0.
constexpr int GlyphRow = 20, GlyphColumn = 70;
constexpr int GlyphLeft_px = 560, GlyphTop_px = 320, GlyphSize_px = 16;

} // namespace

namespace {

// A 16 x 16 mark as rows of 16 bits for each bit plane, the leftmost pixel in the top bit.
struct MarkBits {
    std::array<std::array<std::uint16_t, GlyphSize_px>, platform::BitPlaneCount> rows{};
};

// The mark whose glyph box starts at byte `firstByte` of rows GlyphTop_px.., on the read page.
MarkBits captureMark(const platform::GraphicsPlane& plane, int firstByte)
{
    MarkBits mark;
    const int page = plane.readPage();
    for (std::size_t n = 0; n < platform::BitPlaneCount; ++n) {
        const auto& bits = plane.bitPlane(page, static_cast<int>(n));
        for (std::size_t r = 0; r < GlyphSize_px; ++r) {
            const auto at = (GlyphTop_px + r) * platform::PlaneBytesPerRow +
                            static_cast<std::size_t>(firstByte);
            mark.rows[n][r] = static_cast<std::uint16_t>(bits[at] << 8 | bits[at + 1]);
        }
    }
    return mark;
}

// The marks as drawText paints them into the glyph box, read back from the same page: every
// byte of the box is painted, with the glyph's byte in the planes the colour sets and zeros in
// the others, so what was there before does not matter.
std::array<MarkBits, 3> paintedMarks(std::string_view glyphs, std::uint8_t colour)
{
    std::array<MarkBits, 3> marks;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::uint8_t* glyph = platform::fullWidthGlyph(
            static_cast<std::uint8_t>(glyphs[2 * i]), static_cast<std::uint8_t>(glyphs[2 * i + 1]));
        for (std::size_t n = 0; n < platform::BitPlaneCount; ++n)
            for (std::size_t r = 0; r < GlyphSize_px; ++r)
                marks[i].rows[n][r] =
                    glyph != nullptr && ((colour >> n) & 1) != 0
                        ? static_cast<std::uint16_t>(glyph[2 * r] << 8 | glyph[2 * r + 1])
                        : std::uint16_t{0};
    }
    return marks;
}

// True when the glyphs are three two-byte characters, as paintedMarks takes them.
bool threeFullWidth(std::string_view glyphs)
{
    return glyphs.size() == 6 && platform::sjisCharLength(glyphs, 0) == 2 &&
           platform::sjisCharLength(glyphs, 2) == 2 && platform::sjisCharLength(glyphs, 4) == 2;
}

// ORs or XORs the mark's pixel values into the draw page with its top left corner at (x, y),
// as putBlock does; rows off the plane are dropped. A row of a plane is one four-byte word of
// which the last byte takes zeros. Pre: 0 <= x and x + 32 <= PlaneWidth.
template <bool Xor>
void stampMark(platform::GraphicsPlane& plane, long x, long y, const MarkBits& mark)
{
    const int page = plane.drawPage();
    const auto shift = static_cast<unsigned>(16 - (x & 7));
    const auto firstByte = static_cast<std::size_t>(x >> 3);
    const long firstRow = std::max<long>(0, -y);
    const long lastRow = std::min<long>(GlyphSize_px, platform::PlaneHeight - y) - 1;
    for (std::size_t n = 0; n < platform::BitPlaneCount; ++n) {
        std::uint8_t* const bits = plane.bitPlane(page, static_cast<int>(n)).data() + firstByte;
        for (long r = firstRow; r <= lastRow; ++r) {
            // The row's 16 bits shifted into the top 24 bits of a word, byte-swapped into
            // memory order: bytes 0, 1 and 2 of the row.
            const std::uint32_t part = __builtin_bswap32(
                std::uint32_t{mark.rows[n][static_cast<std::size_t>(r)]} << shift);
            std::uint8_t* at = bits + static_cast<std::size_t>(y + r) * platform::PlaneBytesPerRow;
            std::uint32_t word;
            std::memcpy(&word, at, sizeof word);
            word = Xor ? word ^ part : word | part;
            std::memcpy(at, &word, sizeof word);
        }
    }
}

// Fills the box from (GlyphLeft_px, GlyphTop_px) to (GlyphLeft_px + 48, GlyphTop_px + 15) on
// the draw page with colour 0, as fillBox would: six whole bytes of each row and the top bit of
// the seventh.
void eraseGlyphBox(platform::GraphicsPlane& plane)
{
    static_assert(GlyphLeft_px % 8 == 0 && 3 * GlyphSize_px == 48);
    const int page = plane.drawPage();
    for (int n = 0; n < platform::BitPlaneCount; ++n) {
        auto& bits = plane.bitPlane(page, n);
        for (std::size_t r = 0; r < GlyphSize_px; ++r) {
            std::uint8_t* at =
                bits.data() + (GlyphTop_px + r) * platform::PlaneBytesPerRow + GlyphLeft_px / 8;
            std::fill(at, at + 6, std::uint8_t{0});
            at[6] &= 0x7F;
        }
    }
    plane.touch();
}

} // namespace

// The marks are the system font's 高, 低 and 台 in the isobar colour, stamped twice: ORed with
// their corner at (x - 6, y - 6), then XORed at (x - 7, y - 7), which shows the character in
// relief on a dark background.
void Analysis::stampCentreMarks(std::uint8_t colour)
{
    std::array<MarkBits, 3> glyph;
    if (m.graphics.readPage() == m.graphics.drawPage() && threeFullWidth(m_centreGlyphs)) {
        // The box is erased after the glyphs are read back: painting them first changes nothing.
        glyph = paintedMarks(m_centreGlyphs, colour);
    } else {
        platform::drawText(m.graphics, GlyphRow, GlyphColumn, m_centreGlyphs, colour);
        for (int i = 0; i < 3; ++i)
            glyph[static_cast<std::size_t>(i)] =
                captureMark(m.graphics, (GlyphLeft_px + GlyphSize_px * i) / 8);
    }
    eraseGlyphBox(m.graphics);
    const LONG first = std::max<LONG>(s.TenkiSuu + s.SenpakuSuu, 0);
    for (LONG k = first; k <= lastEntry(); ++k) {
        const EntryKind kind = kindOf(k);
        const MarkBits* mark = kind == EntryKind::High      ? &glyph[0]
                               : kind == EntryKind::Low     ? &glyph[1]
                               : kind == EntryKind::Typhoon ? &glyph[2]
                                                            : nullptr;
        const LONG x = s.TitenIti(k, Col::X), y = s.TitenIti(k, Col::Y);
        if (!mark || !(7 < x && x < 392 && 7 < y && y < 392))
            continue;
        stampMark<false>(m.graphics, x - 6, y - 6, *mark);
        stampMark<true>(m.graphics, x - 7, y - 7, *mark);
    }
    m.graphics.touch();
}

} // namespace nimro10

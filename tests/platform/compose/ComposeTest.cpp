#include "platform/compose/Compose.h"

#include "platform/compose/Reference.h"
#include "platform/graphics/Painter.h"
#include "platform/text/Font.h"
#include "platform/text/Sjis.h"
#include "tests/support/Golden.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace platform {
namespace {

// A graphics page of vertical stripes, one colour number per pixel column, so that any pixel
// of the frame that shows graphics can be told from text and from its neighbours.
std::unique_ptr<GraphicsPlane> stripes()
{
    auto plane = std::make_unique<GraphicsPlane>();
    for (int x = 0; x < PlaneWidth; ++x)
        drawLine(*plane, x, 0, x, PlaneHeight - 1, static_cast<std::uint8_t>(x % 16));
    return plane;
}

std::uint32_t at(const std::vector<std::uint32_t>& frame, int x, int y)
{
    return frame[static_cast<std::size_t>(y) * PlaneWidth + static_cast<std::size_t>(x)];
}

std::uint32_t graphicsColour(const GraphicsPlane& plane, int x, int y)
{
    return toArgb(plane.palette()[plane.pixelOf(0, x, y)]);
}

std::uint32_t textColour(int colour)
{
    return toArgb(DefaultPalette[static_cast<std::size_t>(colour)]);
}

// Checks the 8 x 16 pixels of a cell against glyph rows `stride` bytes apart: set bits in the
// ink colour, clear bits showing the graphics (or, reversed, the ink with the glyph in black).
void expectCell(const std::vector<std::uint32_t>& frame, const GraphicsPlane& plane, int row,
                int column, const std::uint8_t* rows, int stride, int colour, bool reverse)
{
    for (int r = 0; r < 16; ++r) {
        for (int i = 0; i < 8; ++i) {
            const int x = column * 8 + i, y = row * 16 + r;
            const bool set = (rows[r * stride] & (0x80u >> i)) != 0;
            const std::uint32_t expected =
                reverse ? (set ? textColour(0) : textColour(colour))
                        : (set ? textColour(colour) : graphicsColour(plane, x, y));
            ASSERT_EQ(at(frame, x, y), expected)
                << "cell (" << row << ", " << column << ") pixel (" << i << ", " << r << ")";
        }
    }
}

TEST(Compose, BlankCellsShowGraphicsAndGlyphBitsShowOverThem)
{
    const auto plane = stripes();
    TextPlane text;
    text.write(0, 0, "A", 14, false);
    const std::string kanji = sjis("漢");
    text.write(2, 3, kanji, 12, false);
    std::vector<std::uint32_t> frame(FramePixels);
    composeFrame(*plane, text, frame);

    expectCell(frame, *plane, 0, 0, halfWidthGlyph('A'), 1, 14, false);
    const auto lead = static_cast<std::uint8_t>(kanji[0]),
               trail = static_cast<std::uint8_t>(kanji[1]);
    if (const std::uint8_t* glyph = fullWidthGlyph(lead, trail)) {
        expectCell(frame, *plane, 2, 3, glyph, 2, 12, false);
        expectCell(frame, *plane, 2, 4, glyph + 1, 2, 12, false);
    }
    for (const int column : {1, 2, 5, 79})
        expectCell(frame, *plane, 2, column, halfWidthGlyph(' '), 1, 7, false);
}

TEST(Compose, ReversedCellIsInkWithTheGlyphInBlack)
{
    const auto plane = stripes();
    TextPlane text;
    text.write(5, 10, "Z", 10, true);
    text.fill(6, 20, 1, 3, 3, true);
    std::vector<std::uint32_t> frame(FramePixels);
    composeFrame(*plane, text, frame);
    expectCell(frame, *plane, 5, 10, halfWidthGlyph('Z'), 1, 10, true);
    for (const int column : {20, 21, 22})
        expectCell(frame, *plane, 6, column, halfWidthGlyph(' '), 1, 3, true);
}

TEST(Compose, TextKeepsTheDefaultColoursUnderTheGreyPalette)
{
    auto plane = stripes();
    plane->setPalette(GreyPalette);
    TextPlane text;
    text.fill(0, 0, 1, 16, 0, true);
    for (int c = 0; c < 16; ++c)
        text.fill(0, c, 1, 1, static_cast<std::uint8_t>(c), true);
    std::vector<std::uint32_t> frame(FramePixels);
    composeFrame(*plane, text, frame);
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(at(frame, c * 8 + 3, 5), textColour(c)) << "text colour " << c;
    EXPECT_EQ(at(frame, 205, 100), toArgb(GreyPalette[205 % 16])) << "graphics under no text";
}

TEST(Compose, FullWidthCharacterWithoutGlyphShowsABox)
{
    const std::uint8_t lead = 0xEF, trail = 0x40; // an unassigned row of the character set
    ASSERT_EQ(fullWidthGlyph(lead, trail), nullptr);
    auto plane = std::make_unique<GraphicsPlane>();
    TextPlane text;
    text.write(1, 1, std::string{static_cast<char>(lead), static_cast<char>(trail)}, 15, false);
    ASSERT_EQ(text.cell(1, 1).kind, CellKind::Lead);
    std::vector<std::uint32_t> frame(FramePixels);
    composeFrame(*plane, text, frame);
    const std::uint32_t ink = textColour(15), black = textColour(0);
    for (int i = 1; i <= 14; ++i) {
        EXPECT_EQ(at(frame, 8 + i, 16 + 1), ink) << "top edge " << i;
        EXPECT_EQ(at(frame, 8 + i, 16 + 14), ink) << "bottom edge " << i;
        EXPECT_EQ(at(frame, 8 + 1, 16 + i), ink) << "left edge " << i;
        EXPECT_EQ(at(frame, 8 + 14, 16 + i), ink) << "right edge " << i;
    }
    EXPECT_EQ(at(frame, 8 + 7, 16 + 7), black) << "inside the box";
}

TEST(Compose, HalfAndFullWidthTextOverGraphicsLooksRight)
{
    auto plane = std::make_unique<GraphicsPlane>();
    fillBox(*plane, 0, 0, 319, 63, 1);
    drawCircle(*plane, 60, 32, 28, 14);
    floodFill(*plane, 60, 32, 12, 14);
    drawLine(*plane, 0, 63, 319, 0, 10);
    TextPlane text;
    text.write(0, 0, sjis("Nimro10 ABC xyz 0123 \\ ｱｲｳｴｵ ﾃﾝｷｽﾞ"), 15, false);
    text.write(1, 2, sjis("天気図　等圧線の表示"), 14, false);
    text.write(2, 0, sjis("注　意"), 4, true);
    text.write(2, 8, sjis(" OK "), 7, true);
    text.write(3, 4, sjis("１～４の番号を入力して下さい"), 11, false);
    std::vector<std::uint32_t> frame(FramePixels);
    composeFrame(*plane, text, frame);
    testing_support::expectFrameMatchesGolden(frame, "platform/text_over_graphics");
}

TEST(Compose, IndexedFrameThroughItsColoursIsTheFrame)
{
    auto plane = stripes();
    plane->setPalette(GreyPalette);
    TextPlane text;
    text.write(0, 0, sjis("Nimro10 ABC ｱｲｳｴｵ 天気図　等圧線"), 15, false);
    text.write(3, 10, sjis("注　意"), 4, true);
    text.write(24, 70, std::string{static_cast<char>(0x85), static_cast<char>(0x40)}, 2, false);
    text.fill(10, 40, 3, 20, 6, true);
    std::vector<std::uint32_t> frame(FramePixels);
    composeFrame(*plane, text, frame);
    std::vector<std::uint8_t> indices(FramePixels);
    composeIndexedFrame(*plane, text, indices);
    const FrameColours colours = frameColours(plane->palette());
    for (std::size_t i = 0; i < frame.size(); ++i)
        ASSERT_EQ(colours[indices[i]], frame[i])
            << "pixel " << i % PlaneWidth << ", " << i / PlaneWidth;
    EXPECT_EQ(indices[205 + 100 * PlaneWidth], 205 % 16) << "graphics keep their colour numbers";
    EXPECT_EQ(indices[10 * 8 + 3 * 16 * PlaneWidth], TextIndexBase + 4) << "reversed text";
}

// The packed rows hold the indexed frame's pixels through the entries, two a byte, each row
// after its filter byte; entries that merge indices merge them.
TEST(Compose, NibbleRowsAreTheIndexedFramePacked)
{
    auto plane = stripes();
    TextPlane text;
    text.write(0, 0, sjis("Nimro10 ABC ｱｲｳｴｵ 天気図　等圧線"), 15, false);
    text.write(3, 10, sjis("注　意"), 4, true);
    text.fill(10, 40, 3, 20, 6, true);
    std::vector<std::uint8_t> indices(FramePixels);
    composeIndexedFrame(*plane, text, indices);
    std::array<std::uint8_t, FrameIndexCount> identity{}, merged{};
    for (std::size_t i = 0; i < FrameIndexCount; ++i) {
        identity[i] = static_cast<std::uint8_t>(i < 16 ? i : 15 - (i - 16));
        merged[i] = static_cast<std::uint8_t>(i % 5);
    }
    for (const auto& entry : {identity, merged}) {
        std::vector<std::uint8_t> rows(NibbleRowsBytes, 0xAA);
        composeNibbleRows(*plane, text, entry, rows);
        for (std::size_t y = 0; y < static_cast<std::size_t>(PlaneHeight); ++y) {
            ASSERT_EQ(rows[y * NibbleRowBytes], 0) << "filter byte of row " << y;
            for (std::size_t x = 0; x < static_cast<std::size_t>(PlaneWidth); ++x) {
                const std::uint8_t byte = rows[y * NibbleRowBytes + 1 + x / 2];
                const int pixel = x % 2 == 0 ? byte >> 4 : byte & 15;
                ASSERT_EQ(pixel, entry[indices[y * PlaneWidth + x]]) << x << ", " << y;
            }
        }
    }
}

// The compositor against its plain version over random pages and random text: every cell kind,
// full-width characters cut in half by a later write, reversed cells, colours 0..15, and both
// palettes.
TEST(Compose, FastFrameIsThePlainOne)
{
    const char* texts[] = {"A", "ｱ", "天気", "等圧線", "注　意", "─", " ", "~"};
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 gen(seed);
        const auto draw = [&gen](int n) {
            return static_cast<int>(gen() % static_cast<unsigned>(n));
        };
        auto plane = std::make_unique<GraphicsPlane>();
        for (int page = 0; page < 2; ++page)
            for (int bit = 0; bit < BitPlaneCount; ++bit)
                for (auto& byte : plane->bitPlane(page, bit))
                    byte = static_cast<std::uint8_t>(gen());
        if (seed % 2 == 0)
            plane->setPalette(GreyPalette);
        TextPlane text;
        for (int k = 0; k < 300; ++k) {
            const int row = draw(TextRows), column = draw(TextColumns);
            const auto colour = static_cast<std::uint8_t>(draw(16));
            const bool reverse = draw(4) == 0;
            if (draw(5) == 0)
                text.writeLine(row, column, static_cast<LineGlyph>(draw(14)), 1 + draw(6), colour,
                               reverse);
            else
                text.write(row, column, sjis(texts[draw(8)]), colour, reverse);
        }
        std::vector<std::uint32_t> fast(FramePixels), plain(FramePixels);
        composeFrame(*plane, text, fast);
        reference::composeFrame(*plane, text, plain);
        for (std::size_t i = 0; i < fast.size(); ++i)
            ASSERT_EQ(fast[i], plain[i])
                << "seed " << seed << ", pixel " << i % PlaneWidth << ", " << i / PlaneWidth;
    }
}

} // namespace
} // namespace platform

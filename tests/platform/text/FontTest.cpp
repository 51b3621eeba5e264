#include "platform/text/Font.h"

#include "platform/text/Sjis.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

bool isBlank(const std::uint8_t* glyph, int size_bytes)
{
    for (int i = 0; i < size_bytes; ++i)
        if (glyph[i] != 0)
            return false;
    return true;
}

int litPixels(std::uint8_t row)
{
    int n = 0;
    for (; row != 0; row = static_cast<std::uint8_t>(row & (row - 1)))
        ++n;
    return n;
}

struct JisCase {
    std::uint8_t lead, trail;
    std::uint16_t jis;
};

TEST(Font, ConvertsShiftJisToJisRowAndCell)
{
    const JisCase cases[] = {
        {0x81, 0x40, 0x2121}, {0x81, 0x7E, 0x215F}, {0x81, 0x80, 0x2160}, {0x81, 0x9E, 0x217E},
        {0x81, 0x9F, 0x2221}, {0x81, 0xFC, 0x227E}, {0x88, 0x9F, 0x3021}, {0x9F, 0xFC, 0x5E7E},
        {0xE0, 0x40, 0x5F21}, {0xEA, 0xA4, 0x7426}, {0xEF, 0xFC, 0x7E7E}, {0xF0, 0x40, 0},
        {0x81, 0x3F, 0},      {0x81, 0x7F, 0},      {0x81, 0xFD, 0},      {0x41, 0x40, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::sjisToJis(c.lead, c.trail), c.jis)
            << std::hex << int{c.lead} << ' ' << int{c.trail};
}

TEST(Font, HasNoGlyphForCodesOutsideTheFont)
{
    EXPECT_EQ(platform::fullWidthGlyph(0xEF, 0x40), nullptr); // an empty JIS row
    EXPECT_EQ(platform::fullWidthGlyph(0x87, 0x40), nullptr); // a vendor extension
    EXPECT_EQ(platform::fullWidthGlyph(0x81, 0x7F), nullptr); // no trail byte
    EXPECT_EQ(platform::fullWidthGlyph(0xF0, 0x40), nullptr); // user-defined area
    ASSERT_NE(platform::fullWidthGlyph(0x81, 0x40), nullptr);
    EXPECT_TRUE(isBlank(platform::fullWidthGlyph(0x81, 0x40), 32)); // ideographic space
}

TEST(Font, DrawsLettersDigitsAndKatakanaButNotControlBytes)
{
    for (int code = 0x21; code <= 0xDF; ++code) {
        if (code > 0x7E && code < 0xA1)
            continue;
        EXPECT_FALSE(isBlank(platform::halfWidthGlyph(static_cast<std::uint8_t>(code)), 16))
            << "byte " << std::hex << code;
    }
    for (const int code : {0x00, 0x01, 0x0A, 0x1F, 0x20, 0x7F, 0x80, 0xA0, 0xFF})
        EXPECT_TRUE(isBlank(platform::halfWidthGlyph(static_cast<std::uint8_t>(code)), 16))
            << "byte " << std::hex << code;
}

// Byte 0x5C shows as the yen sign: its cross bars are rows of several pixels, which a
// backslash, one diagonal stroke, never has.
TEST(Font, ShowsByte5CAsTheYenSign)
{
    const std::uint8_t* glyph = platform::halfWidthGlyph(0x5C);
    int bars = 0;
    for (int row = 0; row < 16; ++row)
        bars += litPixels(glyph[row]) >= 5 ? 1 : 0;
    EXPECT_EQ(bars, 2);
}

// Every text the program shows must be drawable: each full-width character needs a glyph (only
// the ideographic space may be blank) and each half-width character a visible one.
TEST(Font, HasAGlyphForEveryCharacterOfTheProgramsTexts)
{
    std::ifstream in(NIMRO_TEST_DIR "/platform/text/program_texts.txt");
    ASSERT_TRUE(in) << "program_texts.txt is missing";
    int texts = 0;
    for (std::string line; std::getline(in, line); ++texts) {
        const std::string s = platform::sjis(line);
        for (std::size_t i = 0; i < s.size(); i += platform::sjisCharLength(s, i)) {
            const auto lead = static_cast<std::uint8_t>(s[i]);
            bool drawable = true;
            if (platform::sjisCharLength(s, i) == 2) {
                const auto trail = static_cast<std::uint8_t>(s[i + 1]);
                const std::uint8_t* glyph = platform::fullWidthGlyph(lead, trail);
                drawable =
                    glyph != nullptr && (!isBlank(glyph, 32) || (lead == 0x81 && trail == 0x40));
            } else if (lead != ' ') {
                drawable = !isBlank(platform::halfWidthGlyph(lead), 16);
            }
            EXPECT_TRUE(drawable) << "no glyph for " << platform::sjisToUtf8(s.substr(i, 2))
                                  << " in \"" << line << '"';
        }
    }
    EXPECT_GT(texts, 100);
}

} // namespace

namespace {

// Which cell edges a line glyph reaches: up, down, left, right.
struct LineCase {
    platform::LineGlyph glyph;
    bool up, down, left, right;
};

} // namespace

// A frame breaks into pieces when a glyph's arm stops short of the cell edge or misses the
// centre line its neighbour's arm arrives on.
TEST(Font, LineGlyphsReachTheEdgesTheirArmsPointToOnTheCentreLines)
{
    using platform::LineGlyph;
    constexpr int Row = 7;
    constexpr std::uint8_t Column = 0x10;
    const LineCase cases[] = {
        {LineGlyph::Horizontal, false, false, true, true},
        {LineGlyph::Vertical, true, true, false, false},
        {LineGlyph::TopLeft, false, true, false, true},
        {LineGlyph::TopRight, false, true, true, false},
        {LineGlyph::BottomLeft, true, false, false, true},
        {LineGlyph::BottomRight, true, false, true, false},
        {LineGlyph::LeftTee, true, true, false, true},
        {LineGlyph::RightTee, true, true, true, false},
        {LineGlyph::TopTee, false, true, true, true},
        {LineGlyph::BottomTee, true, false, true, true},
        {LineGlyph::Cross, true, true, true, true},
    };
    for (const LineCase& c : cases) {
        const std::uint8_t* rows = platform::lineGlyph(c.glyph);
        SCOPED_TRACE(static_cast<int>(c.glyph));
        EXPECT_EQ((rows[0] & Column) != 0, c.up);
        EXPECT_EQ((rows[15] & Column) != 0, c.down);
        EXPECT_EQ((rows[Row] & 0x80) != 0, c.left);
        EXPECT_EQ((rows[Row] & 0x01) != 0, c.right);
        // The arms meet: the centre pixel is lit, and no pixel off the two centre lines is.
        EXPECT_NE(rows[Row] & Column, 0);
        for (int r = 0; r < 16; ++r) {
            if (r != Row) {
                EXPECT_EQ(rows[r] & ~Column, 0) << "row " << r;
            }
        }
    }
    EXPECT_TRUE(isBlank(platform::lineGlyph(static_cast<LineGlyph>(200)), 16));
    EXPECT_FALSE(isBlank(platform::lineGlyph(LineGlyph::Shade), 16));
    EXPECT_LT(litPixels(platform::lineGlyph(LineGlyph::UpTriangle)[6]),
              litPixels(platform::lineGlyph(LineGlyph::UpTriangle)[10]));
    EXPECT_GT(litPixels(platform::lineGlyph(LineGlyph::DownTriangle)[6]),
              litPixels(platform::lineGlyph(LineGlyph::DownTriangle)[10]));
}

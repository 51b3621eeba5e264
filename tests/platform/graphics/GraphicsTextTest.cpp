#include "platform/graphics/GraphicsText.h"

#include "platform/graphics/GraphicsPlane.h"
#include "platform/text/Font.h"
#include "platform/text/Sjis.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace {

using platform::GraphicsPlane;

void fillPage(GraphicsPlane& plane, std::uint8_t colour)
{
    for (int y = 0; y < platform::PlaneHeight; ++y)
        for (int x = 0; x < platform::PlaneWidth; ++x)
            plane.setPixel(x, y, colour);
}

bool glyphBit(const std::uint8_t* glyph, int bytesPerRow, int x, int y)
{
    return ((glyph[y * bytesPerRow + x / 8] >> (7 - x % 8)) & 1) != 0;
}

// Counts the pixels of a box that differ from `colour`.
int countOther(const GraphicsPlane& plane, int x0, int y0, int x1, int y1, std::uint8_t colour)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += plane.pixel(x, y) != colour ? 1 : 0;
    return n;
}

// The cell of row r, column c covers x 8c..8c+7, y 16r..16r+15; glyph pixels take the colour
// and the rest of the cell becomes colour 0, whatever was there.
TEST(GraphicsText, PaintsTheWholeCellAtItsPixels)
{
    GraphicsPlane plane;
    fillPage(plane, 9);
    platform::drawText(plane, 1, 2, "A", 0x15);
    const std::uint8_t* glyph = platform::halfWidthGlyph('A');
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(plane.pixel(16 + x, 16 + y), glyphBit(glyph, 1, x, y) ? 5 : 0)
                << "x " << x << " y " << y;
    EXPECT_EQ(countOther(plane, 0, 0, 639, 399, 9), 8 * 16);
}

// The isobar drawing prints its three centre marks at row 20, column 70 and reads them back
// from x 560..607, y 320..335.
TEST(GraphicsText, PrintsFullWidthGlyphsSideBySide)
{
    GraphicsPlane plane;
    const std::string marks = platform::sjis("高低台");
    platform::drawText(plane, 20, 70, marks, 12);
    for (int k = 0; k < 3; ++k) {
        const auto lead = static_cast<std::uint8_t>(marks[static_cast<std::size_t>(2 * k)]);
        const auto trail = static_cast<std::uint8_t>(marks[static_cast<std::size_t>(2 * k + 1)]);
        const std::uint8_t* glyph = platform::fullWidthGlyph(lead, trail);
        ASSERT_NE(glyph, nullptr);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(plane.pixel(560 + 16 * k + x, 320 + y), glyphBit(glyph, 2, x, y) ? 12 : 0)
                    << "mark " << k << " x " << x << " y " << y;
    }
    EXPECT_EQ(countOther(plane, 560, 320, 607, 335, 0), countOther(plane, 0, 0, 639, 399, 0));
}

TEST(GraphicsText, ClipsAtThePlaneEdgesAndDrawsOnTheDrawPage)
{
    GraphicsPlane plane;
    fillPage(plane, 9);
    platform::drawText(plane, 24, 79, platform::sjis("高"), 12);
    platform::drawText(plane, 25, 0, "x", 12);
    platform::drawText(plane, -1, 0, "x", 12);
    platform::drawText(plane, 0, INT_MAX, "x", 12);
    platform::drawText(plane, 0, INT_MIN, "xyz", 12);
    platform::drawText(plane, 3, -1, platform::sjis("高"), 12);
    EXPECT_EQ(countOther(plane, 0, 0, 639, 399, 9), 2 * 8 * 16);
    EXPECT_EQ(countOther(plane, 632, 384, 639, 399, 9), 8 * 16);
    EXPECT_EQ(countOther(plane, 0, 48, 7, 63, 9), 8 * 16);

    plane.setDrawPage(1);
    platform::drawText(plane, 0, 0, "x", 12);
    EXPECT_EQ(countOther(plane, 0, 0, 7, 15, 9), 0);
}

} // namespace

#include "converter/Picture.h"

#include "ReceiverPattern.h"
#include "converter/Oskra.h"

#include <gtest/gtest.h>

namespace {

using oskra::test::inputBit;
using oskra::test::patternReceiverFile;
using oskra::test::setInputBit;
using platform::GraphicsPlane;

// The conversion done pixel by pixel through the graphics plane's pixel calls, step by step as
// the converter's rules read, so that the fast byte-wise conversion can be compared with it.
struct Reference {
    std::unique_ptr<GraphicsPlane> canvas = std::make_unique<GraphicsPlane>();
    std::string bmp800;
};

void appendPixelPairs(const GraphicsPlane& canvas, int lastX, int y, std::string& out)
{
    for (int x = 0; x <= lastX; x += 4) {
        out += static_cast<char>(16 * canvas.pixel(x, y) + canvas.pixel(x + 1, y));
        out += static_cast<char>(16 * canvas.pixel(x + 2, y) + canvas.pixel(x + 3, y));
    }
}

Reference referenceConversion(const std::string& receiver, bool with800)
{
    Reference ref;
    GraphicsPlane& canvas = *ref.canvas;
    const int step = with800 ? 2 : 4;
    for (int L = 1600; L >= 1; L -= step) {
        const int n = L / 2;
        const int canvasPlane[4] = {2, 1, 0, 3};
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < 100; ++i)
                canvas.bitPlane(0, canvasPlane[p])[static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(
                        receiver[static_cast<std::size_t>(80000 * p + 100 * n + 1 + i)]);
        if (L % 4 == 0) {
            const int y = L / 4;
            for (int c = 1; c <= 320; ++c)
                canvas.setPixel(c, y, canvas.pixel(2 * c - 2, 0));
            for (int c = 1; c <= 80; ++c)
                canvas.setPixel(c + 320, y, canvas.pixel(2 * c - 2, 1));
        }
        if (with800) {
            appendPixelPairs(canvas, 636, 0, ref.bmp800);
            appendPixelPairs(canvas, 156, 1, ref.bmp800);
        }
    }
    return ref;
}

std::string referenceBmp400(const GraphicsPlane& canvas)
{
    std::string rows;
    for (int y = 399; y >= 0; --y)
        appendPixelPairs(canvas, 396, y, rows);
    return rows;
}

// The value of pixel (x, y) after loading plane files the way the weather-map program does:
// ".B1" weight 1, ".R1" weight 2, ".G1" weight 4, ".E1" weight 8.
int loadedValue(const GraphicsPlane& canvas, int x, int y)
{
    const auto bit = [&](int canvasPlane) {
        const std::string file = oskra::planeFile(canvas, canvasPlane);
        return (static_cast<unsigned char>(file[static_cast<std::size_t>(80 * y + x / 8)]) >>
                (7 - x % 8)) &
               1;
    };
    // .B1 holds canvas plane 3, .R1 plane 0, .G1 plane 1, .E1 plane 2.
    return bit(3) + 2 * bit(0) + 4 * bit(1) + 8 * bit(2);
}

TEST(Picture, FastConversionMatchesThePixelByPixelRulesIncludingTheLineBufferRows)
{
    const std::string receiver = patternReceiverFile();
    for (const bool with800 : {false, true}) {
        const oskra::Converted converted = oskra::convertPicture(receiver, with800);
        const Reference ref = referenceConversion(receiver, with800);
        for (int bit = 0; bit < 4; ++bit) {
            EXPECT_EQ(oskra::planeFile(*converted.canvas, bit), oskra::planeFile(*ref.canvas, bit))
                << "plane " << bit << (with800 ? " (every line)" : " (even lines)");
        }
        EXPECT_EQ(oskra::bmp400(*converted.canvas).substr(118), referenceBmp400(*ref.canvas));
        if (with800) {
            EXPECT_EQ(converted.bmp800.substr(118), ref.bmp800);
        }
    }
}

TEST(Picture, BrightnessEightBecomesCanvasValueFourAndLoadsAsEight)
{
    std::string receiver(oskra::ReceiverFile_bytes, '\0');
    setInputBit(receiver, 0, 10, 20, 1); // F0 = 1 only: brightness 8, line 10, pixel 20
    const oskra::Converted converted = oskra::convertPicture(receiver, true);
    const int x = 20 / 2 + 1, y = 10 / 2;
    EXPECT_EQ(converted.canvas->pixel(x, y), 4);
    EXPECT_EQ(loadedValue(*converted.canvas, x, y), 8);
    // 400 x 400 BMP: row y is stored 399 - y rows after the header; pixel 11 is a low nibble.
    const std::string bmp = oskra::bmp400(*converted.canvas);
    EXPECT_EQ(static_cast<unsigned char>(bmp[118 + 200 * (399 - y) + x / 2]), 0x04);
    EXPECT_EQ(static_cast<unsigned char>(bmp[54 + 4 * 4]), 0x80); // palette entry 4 is grey 80h
    // 800 x 800 BMP: line 10 is the 791st row stored; pixel 20 is a high nibble.
    EXPECT_EQ(static_cast<unsigned char>(converted.bmp800[118 + 400 * (800 - 10) + 20 / 2]), 0x40);
}

TEST(Picture, TopRowOfTheLargeBmpIsInputLineOneAndTheBottomRowLine800)
{
    std::string receiver(oskra::ReceiverFile_bytes, '\0');
    for (int x = 0; x < 800; x += 3)
        setInputBit(receiver, 3, 1, x, 1); // canvas value 8 on line 1
    for (int x = 1; x < 800; x += 5)
        setInputBit(receiver, 2, 800, x, 1); // canvas value 1 on line 800
    const oskra::Converted converted = oskra::convertPicture(receiver, true);
    const std::string& bmp = converted.bmp800;
    for (int x = 0; x < 800; ++x) {
        const auto column = static_cast<std::size_t>(x / 2);
        const auto top = static_cast<unsigned char>(bmp[118 + 400 * 799 + column]);
        const auto bottom = static_cast<unsigned char>(bmp[118 + column]);
        const int shift = x % 2 == 0 ? 4 : 0;
        ASSERT_EQ((top >> shift) & 15, x % 3 == 0 ? 8 : 0) << "x " << x;
        ASSERT_EQ((bottom >> shift) & 15, x % 5 == 1 ? 1 : 0) << "x " << x;
    }
}

// In the last drawn line (line 2, canvas row 1) the first half of the drawing overwrites the
// line buffer before the second half reads it: pixel 322 of row 1 shows line 2's pixel 2,
// not its pixel 642.
TEST(Picture, LastDrawnRowReadsTheBufferItHasJustOverwritten)
{
    std::string receiver(oskra::ReceiverFile_bytes, '\0');
    setInputBit(receiver, 3, 2, 2, 1);   // line 2, pixel 2: value 8
    setInputBit(receiver, 2, 2, 642, 1); // line 2, pixel 642: value 1
    const oskra::Converted converted = oskra::convertPicture(receiver, false);
    EXPECT_EQ(converted.canvas->pixel(322, 1), 8);
}

TEST(Picture, OutputsHaveTheirExactSizesAndHeaders)
{
    const oskra::Converted converted = oskra::convertPicture(patternReceiverFile(), true);
    EXPECT_EQ(oskra::planeFile(*converted.canvas, 0).size(), 32000u);
    EXPECT_EQ(oskra::greyPaletteFile().size(), 48u);
    EXPECT_EQ(oskra::bmp400(*converted.canvas).size(), 80118u);
    EXPECT_EQ(converted.bmp800.size(), 320118u);
    const unsigned char header400[54] = {
        0x42, 0x4D, 0xF6, 0x38, 0x01, 0x00, 0, 0, 0,    0, 0x76, 0, 0, 0, 0x28, 0, 0, 0,
        0x90, 0x01, 0,    0,    0x90, 0x01, 0, 0, 0x01, 0, 0x04, 0, 0, 0, 0,    0, 0, 0,
        0,    0,    0,    0,    0,    0,    0, 0, 0,    0, 0,    0, 0, 0, 0,    0, 0, 0};
    const unsigned char grey[16] = {0x00, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0, 0xE0,
                                    0x10, 0x30, 0x50, 0x70, 0x90, 0xB0, 0xD0, 0xFF};
    std::string expected(reinterpret_cast<const char*>(header400), 54);
    for (unsigned char g : grey)
        expected += {static_cast<char>(g), static_cast<char>(g), static_cast<char>(g), '\0'};
    EXPECT_EQ(oskra::bmpHeader(400), expected);
    std::string expected800 = expected;
    expected800.replace(2, 4, "\x76\xE2\x04\x00", 4);
    expected800.replace(18, 4, "\x20\x03\x00\x00", 4);
    expected800.replace(22, 4, "\x20\x03\x00\x00", 4);
    EXPECT_EQ(converted.bmp800.substr(0, 118), expected800);
    EXPECT_EQ(oskra::greyPaletteFile().substr(45), std::string("\x0F\x0F\x0F", 3));
}

} // namespace

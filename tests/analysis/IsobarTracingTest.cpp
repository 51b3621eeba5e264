#include "AnalysisFixture.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/Palette.h"
#include "platform/text/Font.h"
#include "tests/support/Planes.h"

#include <gtest/gtest.h>
#include <vector>

namespace nimro10::test {
namespace {

using testing_support::samePage;

struct Segment {
    int x1, y1, x2, y2;
};

TEST(TouatuSenByouga, SingleCellsDrawTheirCrossingSegments)
{
    struct Case {
        const char* what;
        LONG a, b, c, d;               // corners: top left, top right, bottom right, bottom left
        std::vector<Segment> segments; // relative to the cell's top-left pixel (80, 80)
    };
    // clang-format off
    const Case cases[] = {
        {"four equal corners", 101200, 101200, 101200, 101200, {}},
        {"1012 above, 1016 below", 101200, 101200, 101600, 101600,
         {{16, 8, 0, 8}, {16, 16, 0, 16}}},
        {"saddle tie joins top to left, right to bottom", 101000, 101400, 101000, 101400,
         {{8, 0, 0, 8}, {16, 8, 8, 16}, {0, 16, 0, 16}, {16, 0, 16, 0}}},
        {"a corner on the level counts as above it", 101200, 101000, 101000, 101000,
         {{0, 0, 0, 0}}},
        {"one corner empty", 101200, 0, 101600, 101600, {}},
        {"one corner at 790 hPa", 101200, 79000, 101600, 101600, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        AnalysisRig rig;
        ProgramState& s = rig.s();
        s.TitenLast = 0;
        s.KiatuGrid(5, 5) = c.a;
        s.KiatuGrid(6, 5) = c.b;
        s.KiatuGrid(6, 6) = c.c;
        s.KiatuGrid(5, 6) = c.d;
        rig.analysis.TouatuSenByouga(200, 100);
        platform::GraphicsPlane expected;
        for (const Segment& g : c.segments)
            platform::drawLine(expected, 80 + g.x1, 80 + g.y1, 80 + g.x2, 80 + g.y2, 7);
        EXPECT_TRUE(samePage(rig.machine->graphics, expected)) << c.what;
    }
}

TEST(TouatuSenByouga, CellsOnTheGridBorderAreNeverDrawn)
{
    AnalysisRig rig;
    rig.s().TitenLast = 0;
    for (long gx = 0; gx <= 25; ++gx)
        for (long gy = 0; gy <= 25; ++gy)
            rig.s().KiatuGrid(gx, gy) =
                (gx == 0 || gy == 0 || gx == 25 || gy == 25) ? 102000 : 101200;
    rig.analysis.TouatuSenByouga(200, 100);
    EXPECT_TRUE(samePage(rig.machine->graphics, platform::GraphicsPlane{}));
}

// The pixels of one full-width glyph of the system font at (x, y), in `colour`.
void drawGlyph(platform::GraphicsPlane& plane, const char* utf8, int x, int y, std::uint8_t colour,
               bool exclusive)
{
    const std::string sj = platform::sjis(utf8);
    const std::uint8_t* glyph = platform::fullWidthGlyph(static_cast<std::uint8_t>(sj[0]),
                                                         static_cast<std::uint8_t>(sj[1]));
    ASSERT_NE(glyph, nullptr);
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col) {
            const bool on = (glyph[row * 2 + col / 8] >> (7 - col % 8)) & 1;
            if (!on)
                continue;
            const std::uint8_t old = plane.pixel(x + col, y + row);
            plane.setPixel(x + col, y + row,
                           exclusive ? static_cast<std::uint8_t>(old ^ colour) : colour);
        }
}

TEST(TouatuSenByouga, CentreMarksAreStampedInReliefOnlyInsideTheMargin)
{
    AnalysisRig rig;
    ProgramState& s = rig.s();
    s.TenkiSuu = 54;
    s.SenpakuSuu = 0;
    s.TitenLast = 57;
    // clang-format off
    const struct {
        const char* kind;
        LONG x, y;
    } entries[] = {
        {"高気圧", 8, 100},
        {"低気圧", 7, 200},
        {"台風", 200, 391},
        {"寒冷前線", 100, 100},
    };
    // clang-format on
    for (long k = 54; k <= 57; ++k) {
        s.TitenName(k) = platform::sjis(entries[k - 54].kind);
        s.TitenIti(k, 0) = entries[k - 54].x;
        s.TitenIti(k, 1) = entries[k - 54].y;
    }
    platform::fillBox(rig.machine->graphics, 560, 320, 608, 335, 9);
    rig.machine->text.write(5, 5, "x", 3, false);
    rig.machine->text.setColour(2);
    rig.analysis.TouatuSenByouga(200, 100);

    platform::GraphicsPlane expected;
    drawGlyph(expected, "高", 2, 94, 7, false);
    drawGlyph(expected, "高", 1, 93, 7, true);
    drawGlyph(expected, "台", 194, 385, 7, false);
    drawGlyph(expected, "台", 193, 384, 7, true);
    EXPECT_TRUE(samePage(rig.machine->graphics, expected));
    EXPECT_EQ(rig.machine->text.cell(5, 5).byte, ' ') << "the text plane is cleared";
    EXPECT_EQ(rig.machine->text.colour(), 7);
}

TEST(TouatuSenByouga, MonoModeDrawsWhiteAndLeavesTheGreyPalette)
{
    AnalysisRig rig;
    ProgramState& s = rig.s();
    s.MonoMode = -1;
    s.TitenLast = 0;
    s.KiatuGrid(5, 5) = 101200;
    s.KiatuGrid(6, 5) = 101200;
    s.KiatuGrid(6, 6) = 101600;
    s.KiatuGrid(5, 6) = 101600;
    rig.analysis.TouatuSenByouga(200, 100);
    EXPECT_EQ(rig.machine->graphics.pixel(88, 88), 15);
    EXPECT_EQ(rig.machine->graphics.palette(), platform::GreyPalette);
}

TEST(TouatuSenByouga, AnIntervalBelowOneHundredthDrawsNoIsobarAndDoesNotDivideByZero)
{
    AnalysisRig rig;
    rig.s().TitenLast = 0;
    rig.s().KiatuGrid(5, 5) = 101200;
    rig.s().KiatuGrid(6, 5) = 101200;
    rig.s().KiatuGrid(6, 6) = 101600;
    rig.s().KiatuGrid(5, 6) = 101600;
    rig.analysis.TouatuSenByouga(0.2f, 0);
    EXPECT_TRUE(samePage(rig.machine->graphics, platform::GraphicsPlane{}));
}

} // namespace
} // namespace nimro10::test

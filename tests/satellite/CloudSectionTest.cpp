#include "platform/graphics/Painter.h"
#include "satellite/cloud_section.h"
#include "tests/support/Golden.h"

#include <gtest/gtest.h>

namespace nimro10 {
namespace {

// Brightness ramps on page 1: v = (x / 25 + y / 24) mod 16, so a column and a row both step
// through every level. Page 0 carries an overlay of colour 3 everywhere; a section that read
// page 0 would draw bars of one length.
struct Rig {
    ProgramState s;
    platform::Machine m;
    MapDrawing map{s, m};
    CloudSection section{s, m, map};

    Rig()
    {
        auto& g = m.graphics;
        for (int y = 0; y < platform::PlaneHeight; ++y)
            for (int x = 0; x < platform::PlaneWidth; ++x)
                g.setPixelUnchecked(1, x, y, static_cast<std::uint8_t>((x / 25 + y / 24) % 16));
        platform::fillBox(g, 0, 0, 639, 399, 3);
        g.setPalette(platform::DefaultPalette);
    }
    int pixel(int x, int y) const { return m.graphics.pixelOf(0, x, y); }
};

TEST(CloudSection, NorthSouthSectionMatchesGolden)
{
    Rig r;
    r.section.DanmenTate(10, 3);
    testing_support::expectPageMatchesGolden(r.m.graphics, 0, "satellite/section_north_south",
                                             {112, 26, 52, 374});
}

TEST(CloudSection, EastWestSectionMatchesGolden)
{
    Rig r;
    r.section.DanmenYoko(3, 12);
    testing_support::expectPageMatchesGolden(r.m.graphics, 0, "satellite/section_east_west",
                                             {0, 144, 408, 52});
}

TEST(CloudSection, NorthSouthBarsAreTwicePage1BrightnessLeftOfTheColumn)
{
    Rig r;
    r.section.DanmenTate(10, 3); // column x = 160; at y = 100 the brightness is 10
    EXPECT_EQ(r.pixel(154, 100), 15);
    EXPECT_EQ(r.pixel(134, 100), 15);
    EXPECT_EQ(r.pixel(133, 100), 0);
    EXPECT_EQ(r.pixel(155, 100), 0);
    EXPECT_EQ(r.pixel(160, 100), 3); // the column itself is not drawn
    EXPECT_EQ(r.m.graphics.palette(), platform::GreyPalette);
}

TEST(CloudSection, EastWestBarsAreTwicePage1BrightnessAboveTheRow)
{
    Rig r;
    r.section.DanmenYoko(3, 12); // row y = 192; at x = 100 the brightness is 12
    EXPECT_EQ(r.pixel(100, 185), 15);
    EXPECT_EQ(r.pixel(100, 161), 15);
    EXPECT_EQ(r.pixel(100, 160), 0);
    EXPECT_EQ(r.pixel(100, 186), 0);
    EXPECT_EQ(r.pixel(100, 192), 3);
    EXPECT_EQ(r.m.graphics.palette(), platform::GreyPalette);
}

TEST(CloudSection, SectionsLeaveReadingAndDrawingOnTheShownPage)
{
    Rig r;
    r.section.DanmenTate(10, 3);
    EXPECT_EQ(r.m.graphics.readPage(), 0);
    r.section.DanmenYoko(3, 12);
    EXPECT_EQ(r.m.graphics.readPage(), 0);
    EXPECT_EQ(r.m.graphics.drawPage(), 0);
}

TEST(CloudSection, SectionsAtThePlaneEdgesAreClipped)
{
    Rig r;
    r.section.DanmenTate(1, 0);     // frame from x = -28
    r.section.DanmenYoko(0, 0);     // frame from y = -45: wholly above the plane
    r.section.DanmenTate(25, 25);   // column x = 400
    r.section.DanmenYoko(25, 25);   // row y = 400, below the plane: bars of brightness 0
    EXPECT_EQ(r.pixel(2, 100), 15); // brightness 4 at (16, 100): bar from x = 10 to 2
    EXPECT_EQ(r.pixel(1, 100), 0);
    EXPECT_EQ(r.pixel(200, 393), 15); // a single-pixel bar at y = 400 - 7
    EXPECT_EQ(r.pixel(200, 392), 0);
}

TEST(CloudSection, RestoreCopiesPage1BackInGreyAndKeepsMonoMode)
{
    Rig r;
    r.s.MonoMode = 1;
    r.section.DanmenTate(10, 3);
    r.m.graphics.setPalette(platform::DefaultPalette);
    r.section.DanmenModosu();
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(r.m.graphics.bitPlane(0, p), r.m.graphics.bitPlane(1, p)) << "bit plane " << p;
    EXPECT_EQ(r.m.graphics.palette(), platform::GreyPalette);
    EXPECT_EQ(r.s.MonoMode, 1);
}

TEST(CloudSection, PressRuleRoundsHalvesToEvenAndIgnoresTheRightOfColumn50)
{
    struct Case {
        double column;
        double row;
        std::optional<std::pair<LONG, LONG>> node;
    };
    const Case cases[] = {
        {50, 0, std::pair{25, 1}}, {50.5, 0, std::nullopt},   {51, 0, std::nullopt},
        {1, 0, std::pair{0, 1}},   {2, 0, std::pair{1, 1}},   {3, 0, std::pair{2, 1}},
        {5, 0, std::pair{2, 1}},   {7, 0, std::pair{4, 1}},   {0, 24, std::pair{0, 25}},
        {0, 1.5, std::pair{0, 2}}, {0, 2.5, std::pair{0, 4}},
    };
    for (const Case& c : cases) {
        const std::optional<SectionNode> node = sectionNodeForPress(c.column, c.row);
        ASSERT_EQ(node.has_value(), c.node.has_value()) << "X = " << c.column << ", Y = " << c.row;
        if (node) {
            EXPECT_EQ(node->gx, c.node->first) << "X = " << c.column << ", Y = " << c.row;
            EXPECT_EQ(node->gy, c.node->second) << "X = " << c.column << ", Y = " << c.row;
        }
    }
}

} // namespace
} // namespace nimro10

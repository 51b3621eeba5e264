#include "drawing/PressureView3D.h"

#include "tests/drawing/DrawingFixture.h"
#include "tests/support/Golden.h"

#include <gtest/gtest.h>

namespace nimro10 {
namespace {

void fillGrid(ProgramState& s, LONG (*pressure)(int gx, int gy))
{
    for (int gx = 0; gx <= 25; ++gx)
        for (int gy = 0; gy <= 25; ++gy)
            s.KiatuGrid(gx, gy) = pressure(gx, gy);
}

// A small map outline so that the floor shows its polyline rule.
void setOutline(ProgramState& s)
{
    const float points[][2] = {{60, 300}, {200, 120}, {340, 200}, {0, 0}, {100, 100}, {300, 360}};
    for (int i = 0; i < 6; ++i) {
        s.TizuTen(i, 0) = points[i][0];
        s.TizuTen(i, 1) = points[i][1];
    }
}

TEST(PressureView3D, FloorCornersLandWhereTheShearedMapPutsThem)
{
    ProgramState s;
    platform::Machine m;
    const PressureView3D view(s, m);
    struct Case {
        double x, y, z, screenX, screenY;
    };
    const Case cases[] = {
        {16, 16, 101300, 208.0, 62.0 + 32.0 / 3.0},
        {383, 383, 101300, 391.5, 62.0 + 766.0 / 3.0},
        {0, 0, 85000, 200.0, 1040.0},
        {0, 0, 0, 200.0, 6140.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(view.RittaiX(c.x, c.y, c.z), c.screenX) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(view.RittaiY(c.x, c.y, c.z), c.screenY) << c.x << "," << c.y << "," << c.z;
    }
}

TEST(PressureView3D, GridCountsAsComputedOnlyWhenTheCornerNodeIsNotZero)
{
    struct Case {
        LONG corner;
        bool computed;
    };
    for (const Case c : {Case{0, false}, Case{101300, true}, Case{-5, true}}) {
        ProgramState s;
        s.KiatuGrid(1, 1) = 101300;
        s.KiatuGrid(0, 0) = c.corner;
        EXPECT_EQ(gridComputed(s), c.computed) << "corner " << c.corner;
    }
}

// A high in the north-west, a low in the south-east and one node left at 0 inside the mesh.
TEST(PressureView3D, HillsAtHighsValleysAtLowsAndAZeroNodeMatchGolden)
{
    ProgramState s;
    setOutline(s);
    fillGrid(s, [](int gx, int gy) -> LONG {
        const int dh = (gx - 7) * (gx - 7) + (gy - 8) * (gy - 8);
        const int dl = (gx - 17) * (gx - 17) + (gy - 16) * (gy - 16);
        return 101300 + 1200 * 30 / (30 + dh) - 1500 * 25 / (25 + dl);
    });
    s.KiatuGrid(12, 5) = 0;
    platform::Machine m;
    PressureView3D(s, m).RittaiHyouzi();
    EXPECT_EQ(s.MonoMode, 1);
    testing_support::expectPageMatchesGolden(m.graphics, 0, "drawing/pressure_view_3d");
}

TEST(PressureView3D, FlatFieldLiesInTheFloorAndKeepsTheGreyPalette)
{
    ProgramState s;
    s.MonoMode = -1;
    setOutline(s);
    fillGrid(s, [](int, int) -> LONG { return 101300; });
    platform::Machine m;
    m.graphics.setPalette(platform::GreyPalette);
    m.graphics.setPixel(630, 390, 9); // cleared first
    PressureView3D(s, m).RittaiHyouzi();
    EXPECT_EQ(s.MonoMode, 1);
    EXPECT_EQ(m.graphics.palette(), platform::GreyPalette);
    testing_support::expectPageMatchesGolden(m.graphics, 0, "drawing/pressure_view_3d_flat");
}

} // namespace
} // namespace nimro10

#include "drawing/WindSymbols.h"

#include "tests/drawing/DrawingFixture.h"
#include "tests/support/Golden.h"

#include <gtest/gtest.h>

namespace nimro10 {
namespace {

// Forces 0..12 along a row for each of a few directions; the second half of the sheet puts
// the same north wind left of, on and right of the meridian x = 263.
TEST(WindSymbols, ArrowSheetMatchesGolden)
{
    ProgramState s;
    platform::Machine m;
    WindSymbols wind(s, m);
    const INTEGER directions[] = {0, 2, 4, 6, 9, 12};
    for (int row = 0; row < 6; ++row)
        for (INTEGER f = 0; f <= 12; ++f)
            wind.HuuryokuKigou(40.0f + 48.0f * f, 45.0f + 56.0f * static_cast<float>(row),
                               directions[row], f);
    for (int i = 0; i < 3; ++i)
        wind.HuuryokuKigou(140.0f + 123.0f * static_cast<float>(i), 390.0f, 0, 7);
    testing_support::expectPageMatchesGolden(m.graphics, 0, "drawing/wind_arrows");
}

TEST(WindSymbols, OutOfRangeDirectionsAndCalmDrawNothing)
{
    struct Case {
        INTEGER direction;
        INTEGER force;
    };
    for (const Case c : {Case{-1, 5}, Case{16, 5}, Case{3, 0}}) {
        ProgramState s;
        platform::Machine m;
        WindSymbols(s, m).HuuryokuKigou(200, 200, c.direction, c.force);
        EXPECT_TRUE(test::litPixels(m.graphics).empty())
            << "direction " << c.direction << " force " << c.force;
    }
}

TEST(WindSymbols, ForcesBeyondTheScaleDrawTheFullForce12Arrow)
{
    ProgramState s;
    platform::Machine full;
    WindSymbols(s, full).HuuryokuKigou(200, 200, 5, 12);
    for (const INTEGER f : {INTEGER{-1}, INTEGER{13}, INTEGER{99}}) {
        platform::Machine m;
        WindSymbols(s, m).HuuryokuKigou(200, 200, 5, f);
        EXPECT_TRUE(test::samePage(full.graphics, m.graphics)) << "force " << f;
    }
}

// The arrow points towards where the wind comes from, with north along the meridian towards
// the pole point above the map: at x = 263 north is straight up, west of it the arrow leans
// east, east of it west.
TEST(WindSymbols, ArrowPointsFromTheWindsDirectionAlongTheLocalMeridian)
{
    struct Case {
        float x;
        INTEGER direction;
        int signX; // sign of the shaft's lean in x
        int signY; // sign of its lean in y (negative: upwards)
    };
    const Case cases[] = {
        {263, 0, 0, -1}, {100, 0, 1, -1}, {400, 0, -1, -1}, {263, 2, -1, -1},
        {263, 4, -1, 0}, {263, 8, 0, 1},  {263, 12, 1, 0},
    };
    for (const Case& c : cases) {
        ProgramState s;
        platform::Machine m;
        // Force 12 carries the same feathers on both sides, so its centroid lies on the shaft.
        WindSymbols(s, m).HuuryokuKigou(c.x, 200, c.direction, 12);
        const auto lit = test::litPixels(m.graphics);
        ASSERT_FALSE(lit.empty());
        double sx = 0, sy = 0;
        for (const auto& p : lit) {
            sx += static_cast<float>(p.x) - c.x;
            sy += p.y - 200.0;
        }
        sx /= static_cast<double>(lit.size());
        sy /= static_cast<double>(lit.size());
        const auto sign = [](double v) { return v > 1.0 ? 1 : (v < -1.0 ? -1 : 0); };
        EXPECT_EQ(sign(sx), c.signX) << "x " << c.x << " direction " << c.direction;
        EXPECT_EQ(sign(sy), c.signY) << "x " << c.x << " direction " << c.direction;
    }
}

TEST(WindSymbols, CommandRoundsDirectionAndForceOfShips)
{
    ProgramState s;
    s.SenpakuSuu = 1;
    s.TitenIti(55, 0) = 300;
    s.TitenIti(55, 1) = 250;
    s.SenpakuData(0, 1) = 3.5f; // nearest: 4
    s.SenpakuData(0, 2) = 2.5f; // nearest: 2
    platform::Machine m, expected;
    WindSymbols(s, m).drawWindSymbols();
    WindSymbols(s, expected).HuuryokuKigou(300, 250, 4, 2);
    EXPECT_TRUE(test::samePage(m.graphics, expected.graphics));
}

} // namespace
} // namespace nimro10

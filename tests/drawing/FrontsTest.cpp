#include "drawing/Fronts.h"

#include "platform/graphics/Painter.h"
#include "platform/text/Sjis.h"
#include "tests/drawing/DrawingFixture.h"
#include "tests/support/Golden.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace nimro10 {
namespace {

const std::string Warm = platform::sjis("温暖前線");
const std::string Cold = platform::sjis("寒冷前線");
const std::string Stationary = platform::sjis("停滞前線");
const std::string Occluded = platform::sjis("閉塞前線");

// Puts fronts into the merged list after 54 stations and no ships, as an isobar file load
// leaves it: entries 54.. hold the given kinds and positions.
struct FrontEntry {
    std::string kind;
    LONG x;
    LONG y;
};

void setFronts(ProgramState& s, const std::vector<FrontEntry>& entries)
{
    LONG i = s.TenkiSuu;
    for (const FrontEntry& e : entries) {
        s.TitenName(i) = e.kind;
        s.TitenIti(i, 0) = e.x;
        s.TitenIti(i, 1) = e.y;
        ++i;
    }
    s.TitenLast = i - 1;
}

// Each kind in a row: a sloped run, a horizontal, a vertical and a very short segment.
TEST(Fronts, EveryKindWithSlopedVerticalHorizontalAndShortSegmentsMatchesGolden)
{
    ProgramState s;
    platform::Machine m;
    const std::string kinds[] = {Warm, Cold, Stationary, Occluded};
    std::vector<FrontEntry> entries;
    for (int row = 0; row < 4; ++row) {
        const LONG y = 40 + 90 * row;
        entries.push_back({kinds[row], 20, y + 30});
        entries.push_back({kinds[row], 90, y - 10});
        entries.push_back({kinds[row], 200, y});
        entries.push_back({kinds[row], 290, y});
        entries.push_back({kinds[row], 290, y + 50});
        entries.push_back({kinds[row], 294, y + 49}); // too short for a symbol
        entries.push_back({"", 0, 0});                // ends the front
    }
    setFronts(s, entries);
    Fronts(s, m).drawFronts();
    testing_support::expectPageMatchesGolden(m.graphics, 0, "drawing/fronts", {0, 0, 400, 400});
}

TEST(Fronts, SegmentWithAnEndOnOrBeyondTheEdgeDrawsNothing)
{
    struct Case {
        LONG x1, y1, x2, y2;
    };
    const Case cases[] = {{0, 50, 100, 80}, {50, 0, 100, 80}, {50, 50, 0, 80}, {50, 50, 100, -3}};
    for (const Case& c : cases) {
        ProgramState s;
        platform::Machine m;
        Fronts f(s, m);
        f.OndanZensen(c.x1, c.y1, c.x2, c.y2, 4, 24, 4);
        f.KanreiZensen(c.x1, c.y1, c.x2, c.y2, 4, 24, 1);
        f.HeisokuZensen(c.x1, c.y1, c.x2, c.y2, 3);
        EXPECT_TRUE(test::litPixels(m.graphics).empty())
            << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

// A segment whose x step rounds to 0 would never advance; it must end with its bare line.
TEST(Fronts, NearVerticalSegmentEndsWithItsLineInsteadOfLoopingForever)
{
    struct Case {
        LONG x1, y1, x2, y2;
        INTEGER spacing;
    };
    const Case cases[] = {
        {100, 50, 101, 350, 24},
        {101, 350, 100, 50, 32},
        {100, 50, 160, 90, 0},
        {100, 50, 160, 90, -24},
    };
    for (const Case& c : cases) {
        ProgramState s;
        platform::Machine warm, cold, plain;
        Fronts(s, warm).OndanZensen(c.x1, c.y1, c.x2, c.y2, 4, c.spacing, 4);
        Fronts(s, cold).KanreiZensen(c.x1, c.y1, c.x2, c.y2, 4, c.spacing, 4);
        Fronts(s, plain).HeisokuZensen(c.x1, c.y1, c.x2, c.y2, 4);
        EXPECT_TRUE(test::samePage(warm.graphics, plain.graphics)) << "spacing " << c.spacing;
        EXPECT_TRUE(test::samePage(cold.graphics, plain.graphics)) << "spacing " << c.spacing;
    }
}

// Half discs lie on the upper side of the line, triangles on the lower side, whichever way
// round the end points are given.
TEST(Fronts, HalfDiscsAboveTheLineAndTrianglesBelowIt)
{
    struct Case {
        bool warm;
        LONG x1, y1, x2, y2;
    };
    const Case cases[] = {
        {true, 50, 200, 250, 200},  {true, 250, 220, 50, 180}, {false, 50, 180, 250, 230},
        {false, 250, 230, 50, 180}, {true, 50, 100, 150, 260}, {false, 50, 260, 150, 100},
    };
    for (const Case& c : cases) {
        ProgramState s;
        platform::Machine m;
        Fronts f(s, m);
        if (c.warm)
            f.OndanZensen(c.x1, c.y1, c.x2, c.y2, 4, 24, 4);
        else
            f.KanreiZensen(c.x1, c.y1, c.x2, c.y2, 4, 24, 4);
        const double a = static_cast<double>(c.y2 - c.y1) / static_cast<double>(c.x2 - c.x1);
        int farAbove = 0, farBelow = 0;
        for (const auto& p : test::litPixels(m.graphics)) {
            // Signed distance from the line, positive towards larger y.
            const double off = (p.y - (c.y1 + a * (p.x - c.x1))) / std::sqrt(1 + a * a);
            farAbove += off < -1.5;
            farBelow += off > 1.5;
        }
        const int& wrongSide = c.warm ? farBelow : farAbove;
        const int& rightSide = c.warm ? farAbove : farBelow;
        EXPECT_EQ(wrongSide, 0) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
        EXPECT_GT(rightSide, 20) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

TEST(Fronts, OnlyConsecutiveEntriesOfOneKindAreJoined)
{
    ProgramState s;
    setFronts(s, {{Warm, 50, 50},
                  {Warm, 120, 60},
                  {Cold, 200, 100},
                  {Warm, 260, 120},
                  {Occluded, 300, 300},
                  {Occluded, 350, 320}});
    platform::Machine m, expected;
    Fronts(s, m).drawFronts();
    Fronts reference(s, expected);
    reference.OndanZensen(50, 50, 120, 60, 4, 24, 4);
    reference.HeisokuZensen(300, 300, 350, 320, 3);
    EXPECT_TRUE(test::samePage(m.graphics, expected.graphics));
}

TEST(Fronts, GreyPaletteFrontsAreWhiteAndTheGreyPaletteIsLoadedAgain)
{
    ProgramState s;
    s.MonoMode = -1;
    setFronts(s, {{Stationary, 50, 50}, {Stationary, 150, 90}, {Cold, 200, 100}, {Cold, 300, 40}});
    platform::Machine m;
    m.graphics.setPalette(platform::DefaultPalette);
    Fronts(s, m).drawFronts();
    const auto lit = test::litPixels(m.graphics);
    ASSERT_FALSE(lit.empty());
    for (const auto& p : lit)
        ASSERT_EQ(p.colour, 15);
    EXPECT_EQ(m.graphics.palette(), platform::GreyPalette);
}

TEST(Fronts, ListRunningPastTheArraysStopsAtTheLastEntry)
{
    ProgramState s;
    s.TenkiSuu = 98;
    setFronts(s, {{Cold, 50, 50}, {Cold, 150, 90}, {Cold, 250, 40}});
    s.TitenLast = 140;
    platform::Machine m;
    Fronts(s, m).drawFronts();
    EXPECT_FALSE(test::litPixels(m.graphics).empty());
}

} // namespace
} // namespace nimro10

#include "AnalysisFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

namespace nimro10::test {
namespace {

using Node = std::pair<long, long>;

// Stations in an otherwise empty list; the list is built by hand so that positions are exact.
void pointsOnly(AnalysisRig& rig, const std::vector<std::pair<Node, LONG>>& points)
{
    ProgramState& s = rig.s();
    s.TenkiSuu = static_cast<INTEGER>(points.size());
    s.SenpakuSuu = 0;
    s.TitenLast = static_cast<LONG>(points.size()) - 1;
    for (std::size_t k = 0; k < points.size(); ++k) {
        s.TitenIti(static_cast<long>(k), 0) = static_cast<LONG>(points[k].first.first);
        s.TitenIti(static_cast<long>(k), 1) = static_cast<LONG>(points[k].first.second);
        s.TitenKiatu(static_cast<long>(k), 4) = points[k].second;
    }
}

TEST(GridHeikin, CellsAreClosedInXAndOpenAtTheTopInY)
{
    struct Case {
        LONG x, y;
        std::vector<Node> filled;
    };
    const Case cases[] = {
        {32, 40, {{2, 3}, {3, 3}}}, {40, 32, {{3, 2}}},       {32, 32, {{2, 2}, {3, 2}}},
        {33, 31, {{3, 2}}},         {0, 0, {{0, 0}, {1, 0}}}, {-100, 500, {}},
    };
    for (const Case& c : cases) {
        AnalysisRig rig;
        pointsOnly(rig, {{{c.x, c.y}, 101200}});
        rig.analysis.GridHeikin();
        std::vector<Node> filled;
        for (long gx = 0; gx <= 25; ++gx)
            for (long gy = 0; gy <= 25; ++gy)
                if (rig.s().KiatuGrid(gx, gy) != 0)
                    filled.push_back({gx, gy});
        EXPECT_EQ(filled, c.filled) << "point (" << c.x << ", " << c.y << ")";
    }
}

TEST(GridHeikin, MeanOfTwoReportsAndCentresMarkedOnlyWithAPressure)
{
    AnalysisRig rig;
    ProgramState& s = rig.s();
    pointsOnly(rig, {{{100, 100}, 101200},
                     {{101, 99}, 101300},
                     {{0, 0}, 0},
                     {{200, 200}, 0},
                     {{210, 210}, 99000}});
    s.TenkiSuu = 2; // entries 3 and 4 are fishery entries
    s.TitenName(3) = platform::sjis("高気圧");
    s.TitenName(4) = platform::sjis("低気圧");
    s.CenterMark(20, 20) = -1;
    rig.analysis.GridHeikin();
    EXPECT_EQ(s.KiatuGrid(7, 7), 101250);
    EXPECT_EQ(s.CenterMark(13, 13), 0) << "a centre without pressure marks nothing";
    EXPECT_EQ(s.CenterMark(14, 14), -1);
    EXPECT_EQ(s.CenterMark(20, 20), 0);
    EXPECT_EQ(rig.machine->text.cell(1, 2).byte, ' ') << "the message is erased";
}

// Counts how often the 31 samples of one ring hit each node.
std::map<Node, int> sampleCounts(long R)
{
    std::map<Node, int> counts;
    for (const auto& node : ringSampleNodes(12, 12, R))
        ++counts[node];
    return counts;
}

TEST(RingSamples, AccumulatedSinglePrecisionAngleGivesTheStatedSampleLists)
{
    const std::map<Node, int> ring1 = {
        {{12, 12}, 8}, {{11, 12}, 8}, {{11, 11}, 7}, {{12, 11}, 7}, {{13, 12}, 1}};
    EXPECT_EQ(sampleCounts(1), ring1);
    const std::map<Node, int> ring2 = {{{10, 10}, 3}, {{10, 12}, 3}, {{10, 13}, 3}, {{12, 10}, 3},
                                       {{12, 13}, 3}, {{13, 10}, 3}, {{13, 13}, 3}, {{10, 11}, 2},
                                       {{11, 10}, 2}, {{11, 13}, 2}, {{13, 12}, 2}, {{13, 11}, 1},
                                       {{14, 12}, 1}};
    EXPECT_EQ(sampleCounts(2), ring2);
}

TEST(TyuusinWa, EmptyRingNodesTakeTheCountWeightedMeanAndFilledNodesStay)
{
    AnalysisRig rig;
    ProgramState& s = rig.s();
    pointsOnly(rig, {{{0, 0}, 0}, {{184, 184}, 0}}); // a high at node (12, 12), no pressure
    s.TenkiSuu = 0;
    s.TitenName(1) = platform::sjis("高気圧");
    s.KiatuGrid(12, 12) = 100000; // sampled 8 times
    s.KiatuGrid(13, 12) = 100900; // sampled once
    rig.analysis.TyuusinWa(1);
    EXPECT_EQ(s.KiatuGrid(11, 11), 100100);
    EXPECT_EQ(s.KiatuGrid(12, 12), 100000);
    EXPECT_EQ(s.KiatuGrid(13, 12), 100900);
    EXPECT_EQ(s.KiatuGrid(14, 12), 0);
    EXPECT_EQ(rig.textAt(13, 24), platform::sjis("Ｈ"));
}

TEST(TouatuTenSet, ChainsOfOnePressureBecomeLinesAndAChangeBreaksTheChain)
{
    AnalysisRig rig;
    ProgramState& s = rig.s();
    pointsOnly(rig, {{{0, 0}, 0},
                     {{80, 160}, 100800},
                     {{80, 224}, 100800},
                     {{144, 288}, 100800},
                     {{200, 40}, 101200}});
    s.TenkiSuu = 0;
    for (long k = 1; k <= 4; ++k)
        s.TitenName(k) = platform::sjis("等圧線");
    rig.analysis.TouatuTenSet();
    std::vector<Node> filled;
    for (long gx = 0; gx <= 25; ++gx)
        for (long gy = 0; gy <= 25; ++gy)
            if (s.KiatuGrid(gx, gy) == 100800)
                filled.push_back({gx, gy});
    const std::vector<Node> expected = {{5, 10}, {5, 11}, {5, 12}, {5, 13}, {5, 14},
                                        {6, 15}, {7, 16}, {8, 17}, {9, 18}};
    EXPECT_EQ(filled, expected);
    EXPECT_EQ(s.KiatuGrid(13, 3), 101200);
}

TEST(TouatuTenSet, APointWithoutPressureEmptiesItsNode)
{
    AnalysisRig rig;
    pointsOnly(rig, {{{0, 0}, 0}, {{80, 80}, 0}});
    rig.s().TenkiSuu = 0;
    rig.s().TitenName(1) = platform::sjis("等圧線");
    rig.s().KiatuGrid(5, 5) = 101000;
    rig.analysis.TouatuTenSet();
    EXPECT_EQ(rig.s().KiatuGrid(5, 5), 0);
}

TEST(TouatuTenSet, NodesAndMarksOutsideTheArraysOrThePlaneAreSkippedOneByOne)
{
    struct Case {
        Node from, to; // pixels
        Node inside;   // a node of the line that must still be written
    };
    const Case cases[] = {
        {{80, 400}, {80, 800}, {5, 25}},                  // column line through row 25 and beyond
        {{-160, 96}, {160, 96}, {0, 6}},                  // row line from off the arrays
        {{400, 400}, {2000000000, 2000000000}, {25, 25}}, // far away along a slope
        {{-3000, 80}, {160, 2000}, {-1, -1}},             // sloped, nothing inside needed
    };
    for (const Case& c : cases) {
        AnalysisRig rig;
        pointsOnly(rig, {{{0, 0}, 0}, {c.from, 101000}, {c.to, 101000}});
        rig.s().TenkiSuu = 0;
        rig.s().TitenName(1) = platform::sjis("等圧線");
        rig.s().TitenName(2) = platform::sjis("等圧線");
        rig.analysis.TouatuTenSet();
        if (c.inside.first >= 0) {
            EXPECT_EQ(rig.s().KiatuGrid(c.inside.first, c.inside.second), 101000)
                << "line from (" << c.from.first << ", " << c.from.second << ")";
        }
    }
}

} // namespace
} // namespace nimro10::test

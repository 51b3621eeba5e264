#include "AnalysisFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace nimro10::test {
namespace {

struct NodeValue {
    long gx, gy;
    LONG value;
};

void setNodes(ProgramState& s, const std::vector<NodeValue>& nodes)
{
    for (const NodeValue& n : nodes) {
        s.KiatuGrid(n.gx, n.gy) = n.value;
        s.WorkGrid(n.gx, n.gy) = n.value;
    }
}

TEST(GridHokan, NearerEndWeighsMoreAndEqualSpansKeepWestEast)
{
    struct Case {
        const char* what;
        std::vector<NodeValue> nodes;
        LONG expected; // at node (10, 10)
    };
    const Case cases[] = {
        {"west 1000 at 1, east 1004 at 3", {{9, 10, 100000}, {13, 10, 100400}}, 100100},
        {"west-east and north-south spans of 4",
         {{8, 10, 100000}, {12, 10, 100400}, {10, 8, 102000}, {10, 12, 102400}},
         100200},
        {"shorter north-south span wins",
         {{7, 10, 100000}, {13, 10, 100600}, {10, 9, 102000}, {10, 11, 102400}},
         102200},
        {"diagonal reach 3", {{7, 7, 100000}, {13, 13, 100600}}, 100300},
        {"diagonal at 4 is not found", {{6, 6, 100000}, {14, 14, 100600}}, 0},
        {"axis reach 5", {{5, 10, 100000}, {15, 10, 100600}}, 100300},
        {"axis at 6 is not found", {{4, 10, 100000}, {16, 10, 100600}}, 0},
    };
    for (const Case& c : cases) {
        AnalysisRig rig;
        setNodes(rig.s(), c.nodes);
        rig.analysis.GridHokan();
        EXPECT_EQ(rig.s().KiatuGrid(10, 10), c.expected) << c.what;
    }
}

TEST(KyoriSagasi, BoundaryNodeFindsNodesOfItsOwnBoundaryColumn)
{
    AnalysisRig rig;
    setNodes(rig.s(), {{0, 7, 100000}, {3, 10, 100100}, {0, 25, 100200}});
    rig.analysis.KyoriSagasi(0, 10, 5);
    EXPECT_EQ(rig.s().HoukouKyori(8), 3) << "north along column 0";
    EXPECT_EQ(rig.s().HoukouKyori(6), 3);
    EXPECT_EQ(rig.s().HoukouKyori(2), 0) << "nothing within reach to the south";
}

TEST(TenGaisou, DirectionsAreAveragedInDoubleAndRounded)
{
    struct Case {
        const char* what;
        std::vector<NodeValue> nodes;
        LONG expected; // at node (10, 10)
    };
    const Case cases[] = {
        {"near 1010, far 1012", {{11, 10, 101000}, {12, 10, 101200}}, 100867},
        {"two directions",
         {{11, 10, 101000}, {12, 10, 101200}, {9, 9, 100000}, {8, 8, 100100}},
         100400},
        {"north only", {{10, 9, 101000}, {10, 8, 100000}}, 101667},
        {"no usable direction", {{11, 10, 101000}}, 0},
    };
    for (const Case& c : cases) {
        AnalysisRig rig;
        setNodes(rig.s(), c.nodes);
        rig.analysis.TenGaisou(10, 10);
        EXPECT_EQ(rig.s().WorkGrid(10, 10), c.expected) << c.what;
    }
}

TEST(GridGaisou, ReportsEnoughAtSixHundredNodesAndKeepFillingOtherwise)
{
    AnalysisRig rig;
    ProgramState& s = rig.s();
    int filled = 0;
    for (long gy = 0; gy <= 25 && filled < 600; ++gy)
        for (long gx = 0; gx <= 25 && filled < 600; ++gx, ++filled)
            setNodes(s, {{gx, gy, 101000}});
    LONG flag = 0;
    rig.analysis.GridGaisou(flag);
    EXPECT_EQ(flag, -1);

    AnalysisRig sparse;
    setNodes(sparse.s(), {{5, 5, 101000}, {20, 20, 101000}});
    const auto before = sparse.s().KiatuGrid;
    sparse.analysis.GridGaisou(flag);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(sparse.s().KiatuGrid == before);
    EXPECT_EQ(sparse.machine->text.cell(10, 71).byte, '2') << "the count of filled nodes";
}

TEST(GridHeikatu, FilledNodesMoveHalfwayEmptyNodesTakeTheMeanCentresStay)
{
    AnalysisRig rig;
    ProgramState& s = rig.s();
    for (long gx = 4; gx <= 6; ++gx)
        for (long gy = 4; gy <= 6; ++gy)
            setNodes(s, {{gx, gy, 100800}});
    setNodes(s, {{5, 5, 100000}});
    for (long gx = 14; gx <= 16; ++gx)
        for (long gy = 14; gy <= 16; ++gy)
            if (gx != 15 || gy != 15)
                setNodes(s, {{gx, gy, 100800}});
    setNodes(s, {{20, 20, 95000}, {20, 21, 101000}});
    s.CenterMark(20, 20) = -1;
    s.WorkGrid(20, 20) = 99999; // a stale ring value must not come back
    for (int pass = 0; pass < 3; ++pass) {
        rig.analysis.GridHeikatu();
        if (pass == 0) {
            EXPECT_EQ(s.KiatuGrid(5, 5), 100400);
            EXPECT_EQ(s.KiatuGrid(15, 15), 100800);
        }
    }
    EXPECT_EQ(s.KiatuGrid(20, 20), 95000);
}

TEST(GridHeikatu, TheCornerNodeTakesItsOnlyInteriorNeighbour)
{
    AnalysisRig rig;
    setNodes(rig.s(), {{1, 1, 101000}, {1, 0, 90000}, {0, 1, 90000}});
    rig.analysis.GridHeikatu();
    EXPECT_EQ(rig.s().KiatuGrid(0, 0), 101000);
}

} // namespace
} // namespace nimro10::test

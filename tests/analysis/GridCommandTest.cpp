#include "AnalysisFixture.h"
#include "tests/support/Golden.h"

#include <gtest/gtest.h>

namespace nimro10::test {
namespace {

TEST(ComputeGrid, ASingleReportEndsTheFillGroupAndReportsTooFewData)
{
    AnalysisRig rig;
    rig.s().TenkiSuu = 1;
    rig.station(0, 200, 200, 1010);
    EXPECT_EQ(rig.analysis.computeGrid(), GridOutcome::TooFewReports);
    EXPECT_EQ(rig.s().KiatuGrid(0, 0), 0);
    EXPECT_EQ(rig.s().KiatuGrid(13, 13), 101000);
}

TEST(ComputeGrid, AFullReportSetFillsTheGridAndKeepsTheCentres)
{
    AnalysisRig rig;
    loadWinterReports(rig);
    ASSERT_TRUE(mergedListFits(rig.s()));
    EXPECT_EQ(rig.analysis.computeGrid(), GridOutcome::Computed);
    const ProgramState& s = rig.s();
    for (long gx = 1; gx <= 24; ++gx)
        for (long gy = 1; gy <= 24; ++gy)
            ASSERT_GT(s.KiatuGrid(gx, gy), 95000) << gx << ", " << gy;
    int centres = 0;
    for (long gx = 0; gx <= 25; ++gx)
        for (long gy = 0; gy <= 25; ++gy)
            if (s.CenterMark(gx, gy) == -1) {
                ++centres;
                EXPECT_TRUE(s.KiatuGrid(gx, gy) == 104200 || s.KiatuGrid(gx, gy) == 97400 ||
                            s.KiatuGrid(gx, gy) == 98200 || s.KiatuGrid(gx, gy) == 99200)
                    << "centre node " << gx << ", " << gy << " holds " << s.KiatuGrid(gx, gy);
            }
    EXPECT_GE(centres, 3);
}

TEST(ComputeGrid, FullReportSetIsobarsMatchTheGoldenPicture)
{
    AnalysisRig rig;
    loadWinterReports(rig);
    rig.analysis.computeGrid();
    rig.analysis.TouatuSenByouga(rig.s().TouatuKankaku, rig.s().TouatuHosei);
    testing_support::expectPageMatchesGolden(rig.machine->graphics, 0, "analysis/winter_isobars",
                                             {0, 0, 400, 400});
}

TEST(ProgressMap, FilledAndEmptyNodesShowInTheirColours)
{
    AnalysisRig rig;
    rig.s().KiatuGrid(3, 4) = 101000;
    rig.analysis.GridHyouzi();
    const platform::TextPlane& text = rig.machine->text;
    EXPECT_EQ(rig.textAt(5, 6), platform::sjis("○"));
    EXPECT_EQ(text.cell(5, 6).colour, 2);
    EXPECT_EQ(rig.textAt(5, 8), platform::sjis("×"));
    EXPECT_EQ(text.cell(5, 8).colour, 6);
    EXPECT_EQ(rig.textAt(2, 50), platform::sjis("×")) << "column 25 is shown";
    EXPECT_EQ(text.cell(2, 0).byte, ' ') << "column 0 is not shown";
    EXPECT_EQ(text.cell(1, 2).byte, ' ') << "row 0 is not shown";
    EXPECT_EQ(text.colour(), 7);
}

} // namespace
} // namespace nimro10::test

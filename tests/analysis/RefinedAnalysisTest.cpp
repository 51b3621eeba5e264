#include "analysis/RefinedAnalysis.h"

#include "AnalysisFixture.h"
#include "tools/synthetic_weather.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace nimro10::test {
namespace {

using Kind = AnalysisReport::Kind;

// Reports every 24 pixels over the map on a tilted plane, hundredths of hPa.
std::vector<AnalysisReport> planeReports()
{
    std::vector<AnalysisReport> reports;
    for (int x = 40; x <= 360; x += 24)
        for (int y = 40; y <= 360; y += 24)
            reports.push_back({x, y, 101000.0 + 3.0 * x - 2.0 * y, Kind::Plain});
    return reports;
}

TEST(RefinedAnalysis, KeepsAPlaneAndReplacesOneReportTenHpaOff)
{
    const RefinedAnalysis analysis;
    std::vector<AnalysisReport> reports = planeReports();
    RefinedAnalysis::Grid grid{};
    analysis.analyse(reports, grid);
    // Within 0.3 hPa inside the lattice; at its corners, where the plane reaches the reports'
    // highest and lowest values, the soft range of the corrections keeps the grid a little
    // inside them.
    for (int gx = 3; gx <= 22; ++gx)
        for (int gy = 3; gy <= 22; ++gy) {
            const bool corner = (gx == 3 || gx == 22) && (gy == 3 || gy == 22);
            EXPECT_NEAR(grid[static_cast<std::size_t>(gx)][static_cast<std::size_t>(gy)],
                        101000.0 + 48.0 * gx - 32.0 * gy, corner ? 60 : 30)
                << gx << "," << gy;
        }
    EXPECT_TRUE(std::none_of(analysis.rejected().begin(), analysis.rejected().end(),
                             [](bool r) { return r; }));

    // The wrong report counts as what its neighbours say: the grid is the one of the plane.
    const RefinedAnalysis::Grid expected = grid;
    const std::size_t wrong = 60;
    reports[wrong].pressure += 1000;
    analysis.analyse(reports, grid);
    EXPECT_TRUE(analysis.rejected()[wrong]);
    EXPECT_EQ(std::count(analysis.rejected().begin(), analysis.rejected().end(), true), 1);
    for (std::size_t gx = 0; gx < 26; ++gx)
        for (std::size_t gy = 0; gy < 26; ++gy)
            EXPECT_NEAR(grid[gx][gy], expected[gx][gy], 1) << gx << "," << gy;

    // One 3 hPa off, within the tolerance, counts as it is.
    reports[wrong].pressure -= 700;
    analysis.analyse(reports, grid);
    EXPECT_FALSE(analysis.rejected()[wrong]);
    const auto& node = grid[static_cast<std::size_t>(reports[wrong].x_px / 16)];
    EXPECT_GT(node[static_cast<std::size_t>(reports[wrong].y_px / 16)] -
                  expected[static_cast<std::size_t>(reports[wrong].x_px / 16)]
                          [static_cast<std::size_t>(reports[wrong].y_px / 16)],
              100);
}

TEST(RefinedAnalysis, WithoutUsableReportsEveryNodeHolds1013)
{
    const RefinedAnalysis analysis;
    // No pressure, no position, far off the map, a pressure beyond any weather, not a number.
    const std::vector<AnalysisReport> reports = {{100, 100, 0, Kind::Plain},
                                                 {0, 0, 101000, Kind::Plain},
                                                 {5000, 100, 99000, Kind::Low},
                                                 {120, 100, 1e30, Kind::Plain},
                                                 {140, 100, std::nan(""), Kind::High}};
    RefinedAnalysis::Grid grid{};
    analysis.analyse(reports, grid);
    for (const auto& column : grid)
        for (std::int32_t v : column)
            EXPECT_EQ(v, 101300);
}

TEST(RefinedAnalysis, GridCommandFillsEveryNodeAndMarksTheCentres)
{
    AnalysisRig rig;
    EXPECT_EQ(rig.analysis.method(), AnalysisMethod::Classic);
    loadWinterReports(rig);
    rig.analysis.setMethod(AnalysisMethod::Refined);
    ASSERT_EQ(rig.analysis.computeGrid(), GridOutcome::Computed);
    const ProgramState& s = rig.s();
    for (LONG gx = 0; gx <= 25; ++gx)
        for (LONG gy = 0; gy <= 25; ++gy) {
            EXPECT_GT(s.KiatuGrid(gx, gy), 80000) << gx << "," << gy;
            EXPECT_LT(s.KiatuGrid(gx, gy), 120000) << gx << "," << gy;
            EXPECT_EQ(s.WorkGrid(gx, gy), s.KiatuGrid(gx, gy));
        }
    int centres = 0, marks = 0;
    for (LONG k = s.TenkiSuu + s.SenpakuSuu + 1; k <= s.TitenLast; ++k) {
        const std::string& name = s.TitenName(k);
        if ((name == platform::sjis("高気圧") || name == platform::sjis("低気圧") ||
             name == platform::sjis("台風")) &&
            s.TitenKiatu(k, 4) > 0) {
            const LONG gx = (s.TitenIti(k, 0) + 8) / 16, gy = (s.TitenIti(k, 1) + 8) / 16;
            if (gx >= 0 && gx <= 25 && gy >= 0 && gy <= 25) {
                ++centres;
                EXPECT_EQ(s.CenterMark(gx, gy), -1) << k;
            }
        }
    }
    for (LONG gx = 0; gx <= 25; ++gx)
        for (LONG gy = 0; gy <= 25; ++gy)
            marks += s.CenterMark(gx, gy) == -1 ? 1 : 0;
    EXPECT_GT(centres, 0);
    EXPECT_LE(marks, centres);
}

TEST(RefinedAnalysis, OneStationTenHpaOffMovesNoNodeByMoreThanTwelve)
{
    AnalysisRig rig;
    loadWinterReports(rig);
    rig.analysis.setMethod(AnalysisMethod::Refined);
    rig.analysis.computeGrid();
    const auto before = rig.s().KiatuGrid;
    for (int row = 0; row < rig.s().TenkiSuu; ++row) {
        if (rig.s().TenkiData(row, 4) <= 0)
            continue;
        rig.s().TenkiData(row, 4) += 10;
        rig.analysis.computeGrid();
        rig.s().TenkiData(row, 4) -= 10;
        LONG worst = 0;
        for (LONG gx = 0; gx <= 25; ++gx)
            for (LONG gy = 0; gy <= 25; ++gy)
                worst = std::max(worst, std::abs(rig.s().KiatuGrid(gx, gy) - before(gx, gy)));
        EXPECT_LE(worst, 1200) << "station row " << row;
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The goals of the refined analysis over the synthetic situations (the figures of
// nimro-analysis-report): inside the covered area at most 1 hPa and 0.55 of the classic
// error, over all nodes 0.8 of it, at sea no worse, centres within 100 km, every node
// filled, and one report 10 hPa off moves no node by more than 12 hPa.
TEST(RefinedAnalysis, MeetsItsGoalsOnTheSyntheticSituations)
{
    std::vector<double> inside[2], all[2], far[2], centres;
    double worst = 0;
    for (const synthetic::Situation& s : synthetic::situations()) {
        const synthetic::Measures m[2] = {synthetic::measure(s, AnalysisMethod::Classic),
                                          synthetic::measure(s, AnalysisMethod::Refined)};
        for (int k = 0; k < 2; ++k) {
            inside[k].push_back(m[k].insideRms);
            all[k].push_back(m[k].allRms);
            if (m[k].farSeaRms >= 0)
                far[k].push_back(m[k].farSeaRms);
        }
        centres.insert(centres.end(), m[1].centreDistances_km.begin(),
                       m[1].centreDistances_km.end());
        EXPECT_TRUE(m[1].everyNodeFilled) << s.name;
        worst = std::max(worst, m[1].worstChange_hpa);
    }
    EXPECT_LE(median(inside[1]), 1.0);
    EXPECT_LE(median(inside[1]), 0.55 * median(inside[0]));
    EXPECT_LE(median(all[1]), 0.8 * median(all[0]));
    EXPECT_LE(median(far[1]), median(far[0]));
    EXPECT_LE(median(centres), 100);
    EXPECT_LE(worst, 12);
}

} // namespace
} // namespace nimro10::test

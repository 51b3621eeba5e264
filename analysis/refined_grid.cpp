// The isobar command's grid by the refined analysis: the merged point list as for the classic
// schedule, the reports analysed by RefinedAnalysis, the result in the same grid, so that the
// isobars, the correction form and the isobar file take it as they take the classic one.

#include "analysis/Analysis.h"
#include "analysis/GridView.h"
#include "platform/runtime/Rounding.h"

namespace nimro10 {

GridOutcome Analysis::computeRefinedGrid()
{
    TitenSet();
    std::vector<AnalysisReport> reports;
    const LONG firstFishery = firstFisheryEntry();
    const LONG last = lastEntry();
    for (LONG k = 0; k <= last; ++k) {
        AnalysisReport r;
        r.x_px = s.TitenIti(k, Col::X);
        r.y_px = s.TitenIti(k, Col::Y);
        r.pressure = static_cast<double>(s.TitenKiatu(k, Col::Pressure));
        if (k >= firstFishery) {
            switch (kindOf(k)) {
            case EntryKind::High:
                r.kind = AnalysisReport::Kind::High;
                break;
            case EntryKind::Low:
                r.kind = AnalysisReport::Kind::Low;
                break;
            case EntryKind::Typhoon:
                r.kind = AnalysisReport::Kind::Typhoon;
                break;
            case EntryKind::Isobar:
                r.kind = AnalysisReport::Kind::Isobar;
                break;
            case EntryKind::Other:
                break;
            }
        }
        reports.push_back(r);
    }
    if (!m_refined)
        m_refined = std::make_unique<RefinedAnalysis>();
    RefinedAnalysis::Grid grid{};
    m_refined->analyse(reports, grid);
    for (LONG gx = 0; gx <= 25; ++gx)
        for (LONG gy = 0; gy <= 25; ++gy) {
            const LONG v = grid[static_cast<std::size_t>(gx)][static_cast<std::size_t>(gy)];
            s.KiatuGrid(gx, gy) = v;
            s.WorkGrid(gx, gy) = v;
            s.CenterMark(gx, gy) = 0;
        }
    // The smoothing of the correction form leaves the node nearest to each reported centre
    // alone.
    for (const AnalysisReport& r : reports) {
        if (r.pressure <= 0 || r.kind == AnalysisReport::Kind::Plain ||
            r.kind == AnalysisReport::Kind::Isobar)
            continue;
        const auto gx = platform::floorToInt(r.x_px / 16.0 + 0.5);
        const auto gy = platform::floorToInt(r.y_px / 16.0 + 0.5);
        if (gx >= 0 && gx <= 25 && gy >= 0 && gy <= 25)
            s.CenterMark(static_cast<LONG>(gx), static_cast<LONG>(gy)) = -1;
    }
    GridHyouzi();
    present();
    return GridOutcome::Computed;
}

} // namespace nimro10

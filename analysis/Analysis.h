#pragma once

#include "analysis/RefinedAnalysis.h"
#include "data/ProgramState.h"
#include "platform/Machine.h"
#include "platform/graphics/LineBatch.h"
#include "platform/graphics/Painter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace nimro10 {

// How a grid computation ended.
enum class GridOutcome {
    Computed,      // the corner node holds a value: the grid is valid
    TooFewReports, // the passes could not reach the corner node: the grid stays invalid
};

// True when the merged point list of stations, the placeholder, ships and fishery rows fits
// into its 101 entries; the isobar command refuses to compute otherwise.
bool mergedListFits(const ProgramState& state);

// The number of station rows 0..TenkiSuu-1 that carry a pressure.
int countStationPressures(const ProgramState& state);

// The 31 sample nodes of the ring of radius R around node (cx, cy), in sampling order. Each
// coordinate is brought into -1..31 (every value there outside 0..30 lies off the grid).
using RingSamples = std::array<std::pair<long, long>, 31>;
RingSamples ringSampleNodes(long cx, long cy, long R);

// The pressure analysis: the merged point list and its projection, the seeding, filling and
// smoothing passes over the 26 x 26 grid, and the isobars with the centre marks. The passes
// print their progress map on the text plane.
class Analysis {
  public:
    Analysis(ProgramState& state, platform::Machine& machine);

    // Merged point list and projection.
    void TitenSet();
    void ItiHenkan(LONG first, LONG last);
    void IdoHankei(SINGLE lat, SINGLE& r) const;

    // Seeding.
    void GridHeikin();
    void GridHyouzi();
    void TouatuTenSet();
    void TyuusinWa(INTEGER n);
    void TyuusinWa2(INTEGER n);

    // Filling and smoothing.
    void KyoriSagasi(LONG gx, LONG gy, LONG R);
    void GridHokan();
    void GridGaisou(LONG& flag);
    void TenGaisou(LONG x, LONG y);
    void GridHeikatu();

    // Isobars and centre marks over whatever the graphics plane shows; nothing is cleared.
    //   I  the isobar interval in hundredths of hPa (TouatuKankaku: 200 draws every 2 hPa); at
    //      least 50, the interval dialog's 0.5 hPa. The levels are multiples of I.
    //   H  the level offset in hundredths of hPa (TouatuHosei, normally I / 2): a cell's first
    //      level is (nearest(least corner + H) \ nearest(I)) x I, its last the multiple at or
    //      below its greatest corner, and only levels between its least and greatest corner
    //      are drawn.
    // A cell is drawn only when all four corners are plausible (80000 < value < 120000, which
    // drops every cell touching an empty node). The lines are light grey, white in the mono
    // mode; the marks 高, 低 and 台 go where the merged list holds a centre.
    void TouatuSenByouga(SINGLE I, SINGLE H);

    // Traces the isobars of the single cell with top-left node (gx, gy) in the given colour,
    // exactly as the full drawing does for that cell: a cell with a corner outside 800..1200
    // hPa or four equal corners draws nothing. A cell outside the grid arrays draws nothing.
    void traceCell(LONG gx, LONG gy, SINGLE I, SINGLE H, std::uint8_t colour);

    // Runs the whole schedule of passes from the merged list to the last smoothing, showing
    // the progress map, or with the refined method the refined analysis of the merged list
    // (RefinedAnalysis.h) into the same grid. When the grid cannot be finished (TooFewReports)
    // the text plane is given back as it was and nothing has been drawn; the caller draws no
    // isobars then. Pre: mergedListFits(state).
    GridOutcome computeGrid();

    // The method of the next grid computations; the classic one until another is chosen.
    void setMethod(AnalysisMethod method) { m_method = method; }
    AnalysisMethod method() const { return m_method; }

  private:
    enum class EntryKind : std::uint8_t { Other, High, Low, Typhoon, Isobar };
    enum class RingMode { EmptyOnly, Every };

    EntryKind kindOf(LONG k) const;
    LONG firstFisheryEntry() const;
    LONG lastEntry() const;
    void ringPass(INTEGER n, RingMode mode);
    const std::string* centreLabel(LONG k) const;
    void markCentre(std::int64_t cx, std::int64_t cy, const std::string& label, RingMode mode);
    void writeRing(const RingSamples& nodes, LONG mean, RingMode mode);
    void joinIsobarPoints(LONG gx, LONG gy, LONG gx2, LONG gy2, LONG P);
    void setNode(LONG gx, LONG gy, LONG P);
    void stampCentreMarks(std::uint8_t colour);
    int positiveNodes() const;
    void putMark(int row, int column, std::string_view mark, std::uint8_t colour);
    void present();
    GridOutcome computeRefinedGrid();

    ProgramState& s;
    platform::Machine& m;

    // Shift-JIS texts, converted once.
    std::string m_high, m_low, m_typhoon, m_isobar;
    std::string m_filled, m_empty, m_pointMark, m_ringMark, m_extrapolatedMark;
    std::string m_labelHigh, m_labelLow, m_labelTyphoon;
    std::string m_waitMessage, m_centreGlyphs;

    // The isobars' batch of lines, kept so that its mask is not built again for every drawing;
    // it is empty between drawings.
    platform::LineBatch m_lines;

    AnalysisMethod m_method = AnalysisMethod::Classic;
    // Made on the first refined computation (its weight tables are some 60 kB).
    std::unique_ptr<RefinedAnalysis> m_refined;
};

} // namespace nimro10

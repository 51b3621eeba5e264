// Isobars.
//
// Notation: node (gx, gy) lies at pixel (16 gx, 16 gy); cell (gx, gy) is the square with
// corners a = (gx, gy), b = (gx + 1, gy), c = (gx + 1, gy + 1), d = (gx, gy + 1). Pressures
// are hundredths of hPa. Each cell is traced on its own: the crossings of a level with the
// four sides are found by linear interpolation in single precision and joined by straight
// segments; nothing joins segments across cells. A corner lying exactly on a level counts as
// above it.
//
// A cell is drawn when its four corners are plausible and not all equal; its levels are the
// multiples of the interval from the first not below the least corner (moved by the offset)
// to the last not above the greatest. The square tracer draws the same levels of cells that
// are squares of the line batch, four at a time.
//
// Why the fast path: the isobars are drawn by every isobar command, every click of the
// correction window and every map of the sequence display, so they are what a user waits
// for. The plain drawing (isobar_tracing_reference.cpp, about 160 lines) takes about 100 us a
// full grid; this file with the square tracer, the cell helpers, the centre marks and the line
// batch (about 1,500 lines) about 20 us (tests/analysis/AnalysisBenchmark.cpp). Both draw the
// same pixels, which tests/analysis/ReferenceTest.cpp holds over random grids.

#include "analysis/Analysis.h"
#include "analysis/GridView.h"
#include "analysis/IsobarCells.h"
#include "analysis/SquareTracer.h"
#include "drawing/MapDrawing.h"
#include "platform/graphics/LineBatch.h"
#include "platform/graphics/Painter.h"
#include "platform/runtime/Rounding.h"

#include <algorithm>
#include <memory>

namespace nimro10 {

namespace {

using isobars::Cell;
using isobars::LastLevel;
using isobars::LevelSettings;
using isobars::SegmentSink;

constexpr std::uint8_t LightGrey = 7, White = 15;

LevelSettings levelSettings(const ProgramState& s, SINGLE I, SINGLE H, LONG step)
{
    return {I,
            H,
            step,
            static_cast<SINGLE>(800 * s.KiatuScale),
            static_cast<SINGLE>(1200 * s.KiatuScale),
            static_cast<SINGLE>(s.GridStepX),
            static_cast<SINGLE>(s.GridStepY)};
}

// The corners of cell (gx, gy) as read from the grid, the least and the greatest.
// Pre: 0 <= gx, gy and gx + 1, gy + 1 <= 30.
struct Corners {
    SINGLE a, b, c, d, mn, mx;
};

Corners cornersOf(const ConstGridView<LONG>& grid, LONG gx, LONG gy)
{
    const auto a = static_cast<SINGLE>(grid(gx, gy));
    const auto b = static_cast<SINGLE>(grid(gx + 1, gy));
    const auto c = static_cast<SINGLE>(grid(gx + 1, gy + 1));
    const auto d = static_cast<SINGLE>(grid(gx, gy + 1));
    return {a,
            b,
            c,
            d,
            std::min(std::min(a, b), std::min(c, d)),
            std::max(std::max(a, b), std::max(c, d))};
}

Cell cellOf(const Corners& corners, LONG gx, LONG gy, const LevelSettings& levels)
{
    return {corners.a,
            corners.b,
            corners.c,
            corners.d,
            (corners.mx - corners.mn) / 1000.0f,
            static_cast<SINGLE>(gx) * levels.sx,
            static_cast<SINGLE>(gy) * levels.sy,
            levels.sx,
            levels.sy};
}

// Traces the isobars of cell (gx, gy) into the batch and notes the last level drawn; Squares
// when the cell is a square of the batch whose area holds it.
// Pre: 0 <= gx, gy and gx + 1, gy + 1 <= 30.
template <bool Squares>
void traceLevels(const ConstGridView<LONG>& grid, LONG gx, LONG gy, const LevelSettings& levels,
                 platform::LineBatch& lines, LastLevel& last)
{
    const Corners corners = cornersOf(grid, gx, gy);
    const auto plausible = [&levels](SINGLE v) { return v > levels.low && v < levels.high; };
    if (!(plausible(corners.a) && plausible(corners.b) && plausible(corners.c) &&
          plausible(corners.d)))
        return;
    if (corners.a == corners.b && corners.b == corners.c && corners.c == corners.d)
        return;
    const SINGLE I = levels.I;
    // mx is a plausible corner, a whole number within the LONG range: it is its own nearest.
    // The first and the last level as quotients of whole numbers, truncated towards zero.
    const LONG q0 = platform::nearestSingle(levels.H + corners.mn) / levels.step;
    const LONG q1 = static_cast<LONG>(corners.mx) / levels.step;
    const SINGLE L0 = static_cast<SINGLE>(q0) * I, L1 = static_cast<SINGLE>(q1) * I;
    if (L0 > L1)
        return;
    const Cell cell = cellOf(corners, gx, gy, levels);
    const SegmentSink<Squares> segment{lines, gx * platform::LineBatch::SquareSide,
                                       gy * platform::LineBatch::SquareSide};
    for (SINGLE level = L0; level <= L1; level += I) {
        if (level >= corners.mn && level <= corners.mx) {
            last = {gx, gy, level, true};
            isobars::drawLevel(cell, level, segment);
        }
        if (level + I == level)
            break;
    }
}

// The crossings of the last level drawn stay in the shared scratch; entries past the ones
// found are 0. Nothing changes when no level was drawn.
void keepCrossings(ProgramState& s, const ConstGridView<LONG>& grid, const LevelSettings& levels,
                   const LastLevel& last)
{
    if (!last.any)
        return;
    std::array<LONG, 5> x{}, y{};
    const Cell cell = cellOf(cornersOf(grid, last.gx, last.gy), last.gx, last.gy, levels);
    isobars::findCrossings(cell, last.level, x.data(), y.data());
    for (std::size_t i = 1; i <= 4; ++i) {
        s.KoutenX(static_cast<long>(i)) = x[i];
        s.KoutenY(static_cast<long>(i)) = y[i];
    }
}

// True when the cells 1..lastX by 1..lastY are squares of the batch lying on the plane and
// their crossings moderate (see findCrossings).
bool cellsAreSquares(const ProgramState& s, LONG lastX, LONG lastY, const LevelSettings& levels)
{
    constexpr LONG Side = platform::LineBatch::SquareSide;
    return s.GridStepX == Side && s.GridStepY == Side && lastX >= 1 && lastY >= 1 &&
           (lastY + 1) * Side < platform::PlaneHeight &&
           (lastX + 1) * Side < platform::PlaneWidth && levels.high - levels.low <= 1048576.0f;
}

} // namespace

// All cells trace into one batch of lines, which reaches the plane at the end: the lines all
// take the isobar colour, so the picture is the one drawing them one by one would give.
void Analysis::TouatuSenByouga(SINGLE I, SINGLE H)
{
    const std::uint8_t colour = s.MonoMode == -1 ? White : LightGrey;
    const LONG lastY = std::clamp<LONG>(s.GridMaxY - 2, 0, 29);
    const LONG lastX = std::clamp<LONG>(s.GridMaxX - 2, 0, 29);
    const LONG step = platform::nearestLong(I);
    if (step > 0) {
        const LevelSettings settings = levelSettings(s, I, H, step);
        const ConstGridView<LONG> grid(s.KiatuGrid);
        LastLevel last;
        // With squares of the batch's side the cells are its squares; the area they cover is
        // reached once instead of line by line.
        constexpr LONG Side = platform::LineBatch::SquareSide;
        if (cellsAreSquares(s, lastX, lastY, settings)) {
            m_lines.reach(Side, (lastY + 1) * Side, Side / 8, (lastX + 1) * Side / 8);
            // A row of cells leaves its rows but the last final: they reach the plane while
            // they are still in the cache.
            const auto tracer =
                isobars::SquareTracer::applies(settings, lastY)
                    ? std::make_unique<isobars::SquareTracer>(grid, settings, m_lines, lastX, lastY)
                    : nullptr;
            for (LONG gy = 1; gy <= lastY; ++gy) {
                if (tracer)
                    tracer->traceRow(gy);
                else
                    for (LONG gx = 1; gx <= lastX; ++gx)
                        traceLevels<true>(grid, gx, gy, settings, m_lines, last);
                m_lines.applyRowsTo(m.graphics, colour, (gy + 1) * Side - 1);
            }
            if (tracer)
                last = tracer->last();
        } else {
            for (LONG gy = 1; gy <= lastY; ++gy)
                for (LONG gx = 1; gx <= lastX; ++gx)
                    traceLevels<false>(grid, gx, gy, settings, m_lines, last);
        }
        m_lines.apply(m.graphics, colour);
        keepCrossings(s, grid, settings, last);
    }
    m.graphics.touch();
    m.text.clear();
    stampCentreMarks(colour);
    m.text.setColour(LightGrey);
    if (s.MonoMode == -1)
        MapDrawing(s, m).MonoPalette();
}

void Analysis::traceCell(LONG gx, LONG gy, SINGLE I, SINGLE H, std::uint8_t colour)
{
    if (gx < 0 || gy < 0 || gx + 1 > 30 || gy + 1 > 30)
        return;
    // An interval below one hundredth would divide by zero; such a call draws no isobar.
    const LONG step = platform::nearestLong(I);
    if (step <= 0)
        return;
    LastLevel last;
    const ConstGridView<LONG> grid(s.KiatuGrid);
    const LevelSettings settings = levelSettings(s, I, H, step);
    traceLevels<false>(grid, gx, gy, settings, m_lines, last);
    m_lines.apply(m.graphics, colour);
    keepCrossings(s, grid, settings, last);
}
} // namespace nimro10

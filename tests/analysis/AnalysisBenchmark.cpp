// Figures (release preset, fastest of 9 repetitions in each of several alternating runs, on a
// shared 15-core machine whose speed swings by up to a factor of two with the other work on
// its host; instruction counts per call under callgrind are the steady measure):
//   BM_ComputeGridFullReportSet  first 347 us; after four rounds 58..95 us, 0.90 M instructions
//   BM_TraceIsobarsFullGrid      first 155 us; after five rounds 27..38 us, 0.31 M; now
//                                16..20 us on a quiet host (alternating runs of the fifth-round
//                                build: 27..35 us), 0.177 M instructions
// Targets on a 2-core machine: under 100 us and under 20 us.
//
// The grid passes: the ring samples around a node come from a table built by the same
// arithmetic, the smoothing sums three columns of column triples, halving rounds in whole
// numbers, the filled rows come from the columns by a 32 x 32 bit transpose, and the progress
// map compares each cell pair with the mark's image. Where the time goes (per call): filling
// 184 k (11 passes), smoothing 165 k (4), progress maps 153 k (8), extrapolation 130 k, rings
// 165 k, merged list 45 k.
//
// The tracing, when the cells are 16-pixel squares and the levels whole numbers (the usual
// case; anything else takes the general path, which is unchanged):
// - A first pass finds every cell's levels four cells of a grid column at a time: corners,
//   plausibility, the first and last quotient. Each row of cells then lists its levels four
//   items per cell whatever the count, so that no loop's length depends on the data.
// - The levels' lines are found four levels at a time, one level per lane, with the four sides'
//   crossings in the operations of the general path; the line is a pair of border points of
//   the square. A second loop draws them; saddles, levels without two crossings and crossings
//   off their side are the rare exceptions there. Found together, a level did not wait for the
//   one before: the loop was bound by its chain of about 70 cycles, not by its instructions.
// - A square line is 17 rows of 17 pixels: they are ORed from a table into strips of 16-bit
//   rows, one strip per 16 pixels of a row, so that a line's rows lie side by side (four
//   16-byte ORs and two words) instead of on 17 rows of the mask.
// - Each row of cells then turns eight rows of eight strips at a time into rows of the plane
//   (an 8 x 8 transpose of 16-bit words) and merges them into the four bit planes while they
//   are cached.
// - The centre marks are the font's glyphs in the colour, read from the font when the read page
//   is the draw page (the glyph box is erased afterwards either way), and stamped a four-byte
//   word per row.
// Where the tracing time goes now (per call): finding the lines ~59 k (889 levels), drawing them
// ~31 k, the strips into the planes ~37 k (369 rows of three 16-byte chunks in four planes, about
// 3 us of plane traffic), the cells' levels and the lists ~37 k, the marks ~4 k. Knocking parts
// out of a build of this round (17 us in all, quiet host): without drawing the lines 13 us,
// without the lines at all 8 us, without any row of cells 6.4 us.

#include "AnalysisFixture.h"
#include "analysis/Reference.h"

#include <benchmark/benchmark.h>

namespace nimro10::test {
namespace {

// The whole grid computation for a full report set, without a back end.
void BM_ComputeGridFullReportSet(benchmark::State& state)
{
    AnalysisRig rig;
    loadWinterReports(rig);
    for (auto _ : state) {
        const GridOutcome outcome = rig.analysis.computeGrid();
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_ComputeGridFullReportSet)->Unit(benchmark::kMicrosecond);

// The same report set by the refined analysis (its weight tables are made before the loop).
void BM_ComputeRefinedGridFullReportSet(benchmark::State& state)
{
    AnalysisRig rig;
    loadWinterReports(rig);
    rig.analysis.setMethod(AnalysisMethod::Refined);
    rig.analysis.computeGrid();
    for (auto _ : state) {
        const GridOutcome outcome = rig.analysis.computeGrid();
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_ComputeRefinedGridFullReportSet)->Unit(benchmark::kMicrosecond);

// Tracing a full grid at 2 hPa into the plane, centre marks included.
void BM_TraceIsobarsFullGrid(benchmark::State& state)
{
    AnalysisRig rig;
    loadWinterReports(rig);
    rig.analysis.computeGrid();
    for (auto _ : state) {
        rig.analysis.TouatuSenByouga(200, 100);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TraceIsobarsFullGrid)->Unit(benchmark::kMicrosecond);

// The same drawing the plain way (analysis/Reference.h), for comparison.
void BM_TraceIsobarsFullGridPlain(benchmark::State& state)
{
    AnalysisRig rig;
    loadWinterReports(rig);
    rig.analysis.computeGrid();
    for (auto _ : state) {
        reference::TouatuSenByouga(rig.s(), *rig.machine, 200, 100);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TraceIsobarsFullGridPlain)->Unit(benchmark::kMicrosecond);

// One smoothing pass over the computed winter grid, the library's way and the plain way.
template <bool Plain> void BM_SmoothGrid(benchmark::State& state)
{
    AnalysisRig rig;
    loadWinterReports(rig);
    rig.analysis.computeGrid();
    const auto grid = rig.s().KiatuGrid;
    for (auto _ : state) {
        rig.s().KiatuGrid = grid;
        if constexpr (Plain)
            reference::GridHeikatu(rig.s());
        else
            rig.analysis.GridHeikatu();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SmoothGrid<false>)->Name("BM_SmoothGrid")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmoothGrid<true>)->Name("BM_SmoothGridPlain")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace nimro10::test

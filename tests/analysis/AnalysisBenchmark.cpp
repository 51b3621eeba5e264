// Figures (release preset, median CPU time of 5 repetitions, on a shared 15-core machine whose
// load swings between 2 and 16, so single runs scatter by up to 50%; instruction counts per call
// under callgrind are the steady measure):
//   BM_ComputeGridFullReportSet  first 347 us; then 140 us, 1.165 M instructions; then
//                                82..140 us, 1.070 M; third round 75..89 us, 1.08 M; fourth
//                                round 76..95 us (alternating runs of the third-round build:
//                                85..118 us), 0.90 M instructions
//   BM_TraceIsobarsFullGrid      first 155 us; then 101..140 us, 1.253 M instructions; then
//                                56..94 us, 0.797 M; third round 51..53 us, 0.592 M; fourth
//                                round 46..60 us (alternating runs of the third-round build:
//                                51..72 us), 0.473 M instructions; fifth round 28..38 us
//                                (alternating runs of the fourth-round build: 43..54 us),
//                                0.312 M instructions
// Targets on a 2-core machine: under 100 us and under 20 us. The grid target held in all six
// runs of the fourth round, with little margin under load; the tracing target is not met.
// Fourth round: the rows of a short line end at a zero word, so the row loop is a plain scalar
// loop (counted, the vectoriser had turned a dozen ORs into gathers and scatters through the
// stack), and that path is inlined into addPixels, as are a cell's levels and crossings; blocks are
// merged a byte of pixels at a time with the mode chosen once. In the grid passes the ring samples
// around a node of the arrays come from a table built by the same arithmetic, the smoothing sums
// three columns of column triples instead of building two full box planes, halving rounds in whole
// numbers, the filled rows come from the columns by a 32 x 32 bit transpose, and the progress map
// compares each cell pair with the mark's image. Where the grid time goes now (per call): filling
// 184 k (11 passes), smoothing 165 k (4), progress maps 153 k (8, half of it TextPlane::write of
// marks that change), extrapolation 130 k (its marks ~24 k), rings 165 k, merged list 45 k. Where
// the tracing time goes now (889 segments in 529 cells): the cells' levels and crossings ~198 k,
// the short-line path ~149 k (about 60 of its ~170 per segment are the ~11 row ORs, the rest
// finding the square, the border points and the bounds), applying the mask ~54 k, block puts ~28 k
// and captures ~19 k. Fifth round (tracing only): with cells of 16 pixels on the plane the
// batch's area is reached once for all cells and every crossing gives its point on the square's
// border as it is found, so a segment goes straight to the square-line table (an end thrown off
// its side by a corner on the level takes the general path); crossings round without a range
// test; a cell's last level needs no rounding; the mask is applied sixteen bytes at a time over
// the bytes reached, with the colour fixed at compile time; the centre marks
// are captured as bit rows and ORed and XORed a plane row at a time, and the glyph box is erased
// bytewise. Where the tracing time goes now: the cells' levels and crossings ~150 k, the
// square-line rows ~85 k (about 10 k rows ORed at ~6 instructions), applying the mask ~38 k (369
// rows of four chunks, the last mostly empty), the centre marks ~20 k (the glyph print 6 k).
// Instructions are no longer the whole story: callgrind's branch and cache models put ~3000
// mispredicted branches (the exit of every line's row loop ~930, the level loop ~460, the first
// side test ~330, the mask's empty-chunk test ~350) and ~3600 first-level cache misses (mask and
// four planes, ~120 KB) on top. A branchless side test computing all four crossings cost 70 k
// instructions and was no faster. So a square line now ORs all 17 rows of its square from a
// second table of 17 words per pair (a fixed loop, no exit to mispredict, about as many
// instructions), and the mask pass merges empty chunks too: 29..37 us in alternating runs against
// 29..53 us before these two, 0.306 M instructions. Last, each row of cells draws its finished
// rows of the mask while they are still cached: 28..38 us against 27..40 us in alternating runs,
// 0.312 M instructions, a small gain at best. Still to try for 20 us: a level loop with fewer
// branches, and fewer instructions per cell.

#include "AnalysisFixture.h"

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

} // namespace
} // namespace nimro10::test

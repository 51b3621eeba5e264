// Figures (release preset, median CPU time of 5 repetitions, on a shared 15-core machine whose
// load swings between 2 and 16, so single runs scatter by up to 50%; instruction counts per call
// under callgrind are the steady measure):
//   BM_ComputeGridFullReportSet  first 347 us; then 140 us, 1.165 M instructions; then
//                                82..140 us, 1.070 M instructions; unchanged in the third round:
//                                75..89 us (3 runs alternating with the previous build, which
//                                gave 81..131 us), 1.08 M instructions
//   BM_TraceIsobarsFullGrid      first 155 us; then 101..140 us, 1.253 M instructions; then
//                                56..94 us, 0.797 M instructions; now 51..53 us (alternating
//                                runs of the previous build: 55..63 us), 0.592 M instructions
// Targets on a 2-core machine: under 100 us and under 20 us. The grid target is met in most runs
// but not with margin; the tracing target is not met.
// Third round: lines across one 16 x 16 square take their rows from a table (four mask bytes a
// row), the mask is applied to all bit planes in one run of bytes and cleared on the way, the
// batch is kept with the analysis, and filled boxes and glyphs are written a byte at a time.
// Where the tracing time goes now (per call, 889 segments in 529 cells): ORing the table rows
// ~168 k instructions (about 190 a segment, more than the rows alone need: the next place to
// look), the cells' level loop ~131 k and the crossings ~119 k, applying the mask ~54 k, block
// puts ~47 k and captures ~19 k.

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

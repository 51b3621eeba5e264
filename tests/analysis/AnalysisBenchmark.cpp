// Figures (release preset, median CPU time of 5 repetitions, a shared 15-core machine under a
// load average of about 16, so absolute times read high):
//   BM_ComputeGridFullReportSet  before 347 us  after 140 us
//   BM_TraceIsobarsFullGrid      before 155 us  after 140 us
// Targets on a 2-core machine: under 100 us and under 20 us; neither is reached yet.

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

#include "ReceiverPattern.h"
#include "converter/Oskra.h"
#include "converter/Picture.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <sstream>

// One receiver file to all three outputs, in memory and without the console: the synthetic
// pattern, and the recording of the samples folder (the file scripts/bench-render.sh gives the
// whole program).
static void convertToAllOutputs(benchmark::State& state, const std::string& receiver)
{
    for (auto _ : state) {
        const oskra::Converted converted = oskra::convertPicture(receiver, true);
        std::string planes;
        for (int bit = 0; bit < 4; ++bit)
            planes += oskra::planeFile(*converted.canvas, bit);
        planes += oskra::greyPaletteFile();
        const std::string bmp = oskra::bmp400(*converted.canvas);
        benchmark::DoNotOptimize(planes.data());
        benchmark::DoNotOptimize(bmp.data());
        benchmark::DoNotOptimize(converted.bmp800.data());
    }
}

static void ConvertToAllOutputs(benchmark::State& state)
{
    convertToAllOutputs(state, oskra::test::patternReceiverFile());
}
BENCHMARK(ConvertToAllOutputs)->Unit(benchmark::kMillisecond);

static void ConvertSampleRecordingToAllOutputs(benchmark::State& state)
{
    std::ifstream file(NIMRO_SOURCE_DIR "/samples/FORG.001", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (bytes.str().empty()) {
        state.SkipWithError("samples/FORG.001 cannot be read");
        return;
    }
    convertToAllOutputs(state, bytes.str());
}
BENCHMARK(ConvertSampleRecordingToAllOutputs)->Unit(benchmark::kMillisecond);

#include "ReceiverPattern.h"
#include "converter/Oskra.h"
#include "converter/Picture.h"

#include <benchmark/benchmark.h>

// One receiver file to all three outputs, in memory and without the console.
static void ConvertToAllOutputs(benchmark::State& state)
{
    const std::string receiver = oskra::test::patternReceiverFile();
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
BENCHMARK(ConvertToAllOutputs)->Unit(benchmark::kMillisecond);

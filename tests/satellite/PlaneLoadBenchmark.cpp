#include "platform/dosfs/MemoryFileSystem.h"
#include "satellite/plane_files.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Loading one picture from an in-memory disk: four 32000-byte files read, put into page 0,
// the top rows blanked and the copy kept on page 1.
void loadPictureFromMemory(benchmark::State& state)
{
    nimro10::ProgramState s;
    platform::Machine m;
    platform::dosfs::MemoryFileSystem fs;
    nimro10::MapDrawing map{s, m};
    nimro10::PlaneImages images{s, m, fs, map};
    const char* extensions[] = {".B1", ".R1", ".G1", ".E1"};
    for (int p = 0; p < 4; ++p)
        fs.addFile(std::string("HIMA") + extensions[p],
                   std::string(32000, static_cast<char>(p * 37)));
    for (auto _ : state) {
        const platform::dosfs::Status st = images.loadPicture("hima");
        benchmark::DoNotOptimize(st.ok);
    }
}
BENCHMARK(loadPictureFromMemory)->Unit(benchmark::kMicrosecond);

} // namespace

// What the user waits for in a batch map, measured in-process (the process start and the
// dynamic loader are left to scripts/bench-render.sh):
//   - the whole nimro-render command: start-up, observation load, map, isobars, and the PNG;
//   - the same with the fronts of a front-heavy report set (tests/tools/FRONTS.DAT: 44 front
//     points in four chains) beside WINTER's;
//   - the isobar command alone, with the progress map it presents through the headless back end;
//   - writing the finished picture as a PNG, and compressing its rows with the program's own
//     encoder against zlib's run-length strategy and libdeflate's levels 1 to 3, on the map and
//     on five kinds of picture (the bytes each writes are a counter);
//   - a list of maps drawn by one --each, the time given per map.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/graphics/Png.h"
#include "platform/graphics/RowDeflate.h"
#include "platform/text/Sjis.h"
#include "shell/Application.h"
#include "tools/ScriptedPrompts.h"
#include "tools/render.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <libdeflate.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

const std::string Winter = std::string(NIMRO_TEST_DIR) + "/../samples/WINTER.DAT";
const std::string Fronts = std::string(NIMRO_TEST_DIR) + "/tools/FRONTS.DAT";

std::string outputPng()
{
    return (std::filesystem::temp_directory_path() / "nimro_render_benchmark.png").string();
}

void render(benchmark::State& state, const std::vector<std::string>& args)
{
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (nimro10::runRender(args, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
    }
}

void BM_RenderBatchMap(benchmark::State& state)
{
    render(state, {"--load-obs", Winter, "--map", "--isobars"});
}
BENCHMARK(BM_RenderBatchMap)->Unit(benchmark::kMillisecond);

void BM_RenderBatchMapPng(benchmark::State& state)
{
    render(state, {"--load-obs", Winter, "--map", "--isobars", "--png", outputPng()});
}
BENCHMARK(BM_RenderBatchMapPng)->Unit(benchmark::kMillisecond);

void BM_RenderWinterFrontsPng(benchmark::State& state)
{
    render(state, {"--load-obs", Winter, "--map", "--isobars", "--fronts", "--png", outputPng()});
}
BENCHMARK(BM_RenderWinterFrontsPng)->Unit(benchmark::kMillisecond);

// N copies of WINTER under their own names in a folder of their own, pictured into another.
void BM_RenderListEachPerMap(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "nimro_render_benchmark_list";
    fs::remove_all(dir);
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "out");
    std::vector<std::string> args = {"--map", "--isobars", "--each", (dir / "out").string()};
    const auto maps = static_cast<int>(state.range(0));
    for (int n = 0; n < maps; ++n) {
        const fs::path file = dir / "in" / ("D" + std::to_string(n) + ".DAT");
        fs::copy_file(Winter, file);
        args.push_back(file.string());
    }
    render(state, args);
    state.counters["per map"] = benchmark::Counter(static_cast<double>(maps),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    fs::remove_all(dir);
}
BENCHMARK(BM_RenderListEachPerMap)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_RenderFrontHeavyMapPng(benchmark::State& state)
{
    render(state, {"--load-obs", Fronts, "--map", "--isobars", "--fronts", "--png", outputPng()});
}
BENCHMARK(BM_RenderFrontHeavyMapPng)->Unit(benchmark::kMillisecond);

// The program headless with WINTER loaded and the map drawn.
struct Session {
    platform::HeadlessBackend backend;
    platform::dosfs::HostFileSystem files;
    nimro10::ScriptedPrompts prompts;
    std::unique_ptr<nimro10::Application> app;

    Session()
    {
        nimro10::ApplicationSetup setup;
        setup.backend = &backend;
        setup.fileSystem = &files;
        setup.prompts = &prompts;
        setup.introduction = nimro10::Introduction::Skip;
        app = std::make_unique<nimro10::Application>(std::move(setup));
        app->start();
        prompts.queueFile(platform::utf8ToSjisLossy(Winter));
        app->mainWindow().cntLoad_Click();
        app->mainWindow().cntTizu_Click();
    }
};

void BM_IsobarCommandWithProgress(benchmark::State& state)
{
    Session session;
    for (auto _ : state) {
        session.app->state().KiatuGrid(0, 0) = 0; // the grid is computed afresh each time
        session.app->mainWindow().cntTouatu2_Click();
    }
    state.counters["presents"] = benchmark::Counter(
        static_cast<double>(session.backend.presentCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IsobarCommandWithProgress)->Unit(benchmark::kMicrosecond);

void BM_WriteMapPng(benchmark::State& state)
{
    Session session;
    session.app->mainWindow().cntTouatu2_Click();
    const std::string path = outputPng();
    for (auto _ : state)
        if (const std::string error = session.backend.saveScreenshot(path); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_WriteMapPng)->Unit(benchmark::kMicrosecond);

// The rows of the finished map as the PNG holds them: a filter byte, then two pixels a byte
// (the map shows at most 16 colours).
std::vector<std::uint8_t> mapRows()
{
    Session session;
    session.app->mainWindow().cntTouatu2_Click();
    const platform::HeadlessBackend::IndexedFrame frame = session.backend.indexedFrame();
    std::vector<std::uint8_t> rows;
    for (std::size_t y = 0; y < platform::PlaneHeight; ++y) {
        rows.push_back(0);
        for (std::size_t x = 0; x < platform::PlaneWidth; x += 2)
            rows.push_back(
                static_cast<std::uint8_t>((frame.indices[y * platform::PlaneWidth + x] & 15) << 4 |
                                          (frame.indices[y * platform::PlaneWidth + x + 1] & 15)));
    }
    return rows;
}

// The rows compressed by one of the encoders: 0 the program's own (deflateRows); 1 zlib, level 1,
// run-length strategy; 2 to 4 libdeflate at levels 1 to 3. Returns the stream's size; out has
// room for any stream.
std::size_t compressRows(int choice, const std::vector<std::uint8_t>& rows, std::size_t stride,
                         std::vector<std::uint8_t>& out)
{
    if (choice == 0) {
        std::string stream;
        platform::deflateRows(rows, stride, stream);
        benchmark::DoNotOptimize(stream.data());
        return stream.size();
    }
    if (choice == 1) {
        z_stream stream{};
        deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_RLE);
        stream.next_in = const_cast<Bytef*>(rows.data());
        stream.avail_in = static_cast<uInt>(rows.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, Z_FINISH);
        const std::size_t size = stream.total_out;
        deflateEnd(&stream);
        return size;
    }
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(choice - 1);
    const std::size_t size =
        libdeflate_zlib_compress(compressor, rows.data(), rows.size(), out.data(), out.size());
    libdeflate_free_compressor(compressor);
    return size;
}

void compressEach(benchmark::State& state, const std::vector<std::uint8_t>& rows,
                  std::size_t stride, int choice)
{
    std::vector<std::uint8_t> out(compressBound(static_cast<uLong>(rows.size())));
    std::size_t size = 0;
    for (auto _ : state) {
        size = compressRows(choice, rows, stride, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}

// Argument: the encoder, as for compressRows.
void BM_CompressMapRows(benchmark::State& state)
{
    compressEach(state, mapRows(), platform::PlaneWidth / 2 + 1, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_CompressMapRows)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The five kinds of picture the encoders were chosen on, as nimro-render saves them.
std::vector<std::vector<std::string>> pictureCommands()
{
    const std::string hima = std::string(NIMRO_TEST_DIR) + "/../samples/HIMA";
    return {
        {"--load-obs", Winter, "--map", "--isobars"},
        {"--load-obs", Fronts, "--map", "--isobars", "--fronts"},
        {"--load-obs", Winter, "--map", "--isobars", "--symbols", "--wind", "--fronts"},
        {"--load-obs", Winter, "--load-picture", hima, "--color", "--map", "--isobars"},
        {"--load-picture", hima, "--mono"},
    };
}

// The rows of a picture saved by nimro-render, read back: a filter byte, then the indices at
// the file's bit depth. Empty on a failure.
std::vector<std::uint8_t> savedRows(const std::vector<std::string>& command, std::size_t& stride)
{
    std::vector<std::string> args = command;
    args.push_back("--png");
    args.push_back(outputPng());
    std::ostringstream out;
    std::ostringstream err;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;
    if (nimro10::runRender(args, out, err) != 0 ||
        !platform::readIndexedPng(outputPng(), width, height, indices).empty())
        return {};
    std::ifstream file(outputPng(), std::ios::binary);
    char head[25] = {};
    file.read(head, sizeof head);
    const bool nibbles = head[24] == 4; // the header's bit depth
    const auto w = static_cast<std::size_t>(width);
    stride = (nibbles ? (w + 1) / 2 : w) + 1;
    std::vector<std::uint8_t> rows;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const std::uint8_t* row = indices.data() + y * w;
        rows.push_back(0);
        for (std::size_t x = 0; x < w; x += nibbles ? 2 : 1)
            rows.push_back(
                nibbles ? static_cast<std::uint8_t>(row[x] << 4 | (x + 1 < w ? row[x + 1] : 0))
                        : row[x]);
    }
    return rows;
}

// Arguments: the picture (of pictureCommands) and the encoder (as for compressRows).
void BM_CompressPictureRows(benchmark::State& state)
{
    std::size_t stride = 0;
    const std::vector<std::uint8_t> rows =
        savedRows(pictureCommands()[static_cast<std::size_t>(state.range(0))], stride);
    if (rows.empty()) {
        state.SkipWithError("the picture was not saved");
        return;
    }
    compressEach(state, rows, stride, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_CompressPictureRows)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 3}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

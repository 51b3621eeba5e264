// What a folder's size costs: listing grows linearly with the names (also names with "〜",
// which are matched in their Shift-JIS form), and a load or a save of a file whose name is
// there costs the same in a folder of 50,000 files as in an empty one (the name is looked up
// directly, the folder is not read); a new name reads the folder once, unless it is saved at
// a host path as given. Folders are made under
// the temporary directory (TMPDIR=/dev/shm keeps the disk's own sync out of the figures).
#include "platform/dosfs/HostFileSystem.h"
#include "platform/text/Sjis.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using platform::dosfs::DirectoryEntry;
using platform::dosfs::HostFileSystem;

// A folder holding `count` empty files named by `name(i)`.
template <typename Name> void fill(const std::string& folder, std::int64_t count, Name name)
{
    for (std::int64_t i = 0; i < count; ++i) {
        const int fd =
            ::open((folder + "/" + name(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

void BM_ListFolderOfTildeNames(benchmark::State& state)
{
    const testing_support::TempFolder folder("list-bench");
    fill(folder.path().string(), state.range(0),
         [](std::int64_t i) { return "〜" + std::to_string(i) + ".DAT"; });
    HostFileSystem fs;
    std::vector<DirectoryEntry> entries;
    for (auto _ : state) {
        fs.listDirectory(folder.path().string(), entries);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListFolderOfTildeNames)
    ->RangeMultiplier(2)
    ->Range(2500, 20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The folder beside the file: none, or 50,000 other files.
std::string crowdedFolder(const testing_support::TempFolder& folder, std::int64_t others)
{
    fill(folder.path().string(), others,
         [](std::int64_t i) { return "MAP" + std::to_string(i) + ".DAT"; });
    return folder.path().string() + "/";
}

void BM_SaveOverAFileInAFolder(benchmark::State& state)
{
    const testing_support::TempFolder folder("save-bench");
    const std::string path = crowdedFolder(folder, state.range(0)) + "WINTER.DAT";
    HostFileSystem fs;
    const std::string bytes(5000, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(fs.writeFile(path, bytes).ok);
}
BENCHMARK(BM_SaveOverAFileInAFolder)->Arg(0)->Arg(50000)->Unit(benchmark::kMicrosecond);

// A name no file has yet: the folder is read once, since a file whose name differs only in
// case would be the one meant.
void BM_SaveANewFileInAFolder(benchmark::State& state)
{
    const testing_support::TempFolder folder("new-bench");
    const std::string path = crowdedFolder(folder, state.range(0)) + "NEW.DAT";
    HostFileSystem fs;
    const std::string bytes(5000, 'x');
    for (auto _ : state) {
        benchmark::DoNotOptimize(fs.writeFile(path, bytes).ok);
        fs.removeFile(path);
    }
}
BENCHMARK(BM_SaveANewFileInAFolder)->Arg(0)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The same name saved at its host path as given (a picture named on a command line): no other
// spelling is looked for, so the folder is not read.
void BM_SaveANewFileAtAHostPath(benchmark::State& state)
{
    const testing_support::TempFolder folder("host-bench");
    const std::string path = crowdedFolder(folder, state.range(0)) + "NEW.png";
    HostFileSystem fs;
    const std::string bytes(15000, 'x');
    for (auto _ : state) {
        benchmark::DoNotOptimize(fs.writeHostFile(path, bytes).ok);
        ::unlink(path.c_str());
    }
}
BENCHMARK(BM_SaveANewFileAtAHostPath)->Arg(0)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_LoadAFileInAFolder(benchmark::State& state)
{
    const testing_support::TempFolder folder("load-bench");
    const std::string path = crowdedFolder(folder, state.range(0)) + "WINTER.DAT";
    HostFileSystem fs;
    fs.writeFile(path, std::string(5000, 'x'));
    std::string bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(fs.readFile(path, bytes).ok);
}
BENCHMARK(BM_LoadAFileInAFolder)->Arg(0)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_SavePictureInAFolder(benchmark::State& state)
{
    const testing_support::TempFolder folder("picture-bench");
    const std::string base = crowdedFolder(folder, state.range(0)) + "HIMA";
    HostFileSystem fs;
    const std::string plane(32000, 'p');
    const std::string names[] = {base + ".b1", base + ".r1", base + ".g1", base + ".e1"};
    const platform::dosfs::FileWrite set[] = {
        {names[0], plane}, {names[1], plane}, {names[2], plane}, {names[3], plane}};
    for (auto _ : state)
        benchmark::DoNotOptimize(fs.writeFiles(set).ok);
}
BENCHMARK(BM_SavePictureInAFolder)->Arg(0)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace

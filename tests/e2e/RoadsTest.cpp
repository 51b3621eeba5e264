// Roads through the whole program: each test runs the nimro-replay executable on one script of
// tests/e2e/scripts in a fresh folder holding copies of the files the road starts from, then
// checks what the run left there: the files the program saved and the screenshots the script
// took.

#include "platform/graphics/Png.h"
#include "tests/support/Golden.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SourceDir = NIMRO_SOURCE_DIR;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::uint32_t> readFrame(const fs::path& png)
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    EXPECT_EQ(platform::readRgbPng(png.string(), width, height, pixels), "") << png;
    return pixels;
}

// One road: a fresh folder under the test's temporary directory with copies of the samples it
// needs, where the script runs as the program's current folder.
class Road {
  public:
    Road(const std::string& script, std::initializer_list<const char*> samples)
        : m_script(SourceDir / "tests/e2e/scripts" / (script + ".txt")),
          m_dir(fs::path(testing::TempDir()) / ("nimro_e2e_" + script))
    {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        for (const char* sample : samples)
            fs::copy_file(SourceDir / "samples" / sample, m_dir / sample);
    }

    // Runs nimro-replay on the script; its messages go to replay.log in the folder.
    // Returns the exit code, or -1 when the process did not exit normally.
    int replay() const
    {
        const std::string command = "cd '" + m_dir.string() + "' && '" NIMRO_REPLAY "' '" +
                                    m_script.string() + "' > replay.log 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string log() const { return readBytes(file("replay.log")); }
    fs::path file(const std::string& name) const { return m_dir / name; }
    std::vector<std::uint32_t> frame(const std::string& name) const
    {
        return readFrame(file(name));
    }

  private:
    fs::path m_script;
    fs::path m_dir;
};

// A report typed with the keyboard alone (stations with a skipped row, a ship, a low with a
// warm front leaving its centre) must be saved exactly as typed: a lost keystroke, a field that
// kept its old value or a marker row saved under its own name changes the bytes.
TEST(Roads, ReportTypedWithTheKeyboardIsSavedByteForByte)
{
    const Road road("typed_report", {});
    ASSERT_EQ(road.replay(), 0) << road.log();
    EXPECT_EQ(readBytes(road.file("REPORT.DAT")),
              readBytes(SourceDir / "tests/e2e/expected/REPORT.DAT"));
}

// The winter sample through the menus: map, isobars, weather symbols, wind and fronts, each
// drawn over the last in one picture.
TEST(Roads, WinterSampleDrawnThroughTheMenusGivesTheFullMap)
{
    const Road road("full_winter_map", {"WINTER.DAT"});
    ASSERT_EQ(road.replay(), 0) << road.log();
    testing_support::expectFrameMatchesGolden(road.frame("full_map.png"), "e2e/full_winter_map");
}

// Isobars saved, the data erased, the file loaded back: the map must come back exactly as it
// was drawn from the reports (a grid node or a centre lost on the way shows).
TEST(Roads, IsobarFileLoadedAfterErasingRedrawsTheSameMap)
{
    const Road road("isobar_file_round_trip", {"WINTER.DAT"});
    ASSERT_EQ(road.replay(), 0) << road.log();
    EXPECT_TRUE(fs::exists(road.file("WINTER.CNT")));
    EXPECT_NE(road.frame("erased.png"), road.frame("before.png"));
    EXPECT_EQ(road.frame("after.png"), road.frame("before.png"));
}

} // namespace

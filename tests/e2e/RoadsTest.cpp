// Roads through the whole program: each test runs the nimro-replay executable on one script of
// tests/e2e/scripts in a fresh folder holding copies of the files the road starts from, then
// checks what the run left there: the files the program saved and the screenshots the script
// took.

#include "platform/graphics/Png.h"
#include "tests/support/Golden.h"
#include "tests/support/TempFolder.h"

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
          m_folder("nimro_e2e_" + script), m_dir(m_folder.path())
    {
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
    testing_support::TempFolder m_folder;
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

// The noon manuscript loaded through the observation load (its report box answered), saved as
// an observation file and checked against itself through the file menu: the file must hold
// exactly the rows the manuscript gives.
TEST(Roads, BroadcastManuscriptLoadedSavedAndChecked)
{
    const Road road("broadcast_manuscript", {});
    fs::copy_file(SourceDir / "tests/data/fixtures/broadcast/day0_12.txt",
                  road.file("day0_12.txt"));
    ASSERT_EQ(road.replay(), 0) << road.log();
    EXPECT_EQ(readBytes(road.file("TODAY.DAT")),
              readBytes(SourceDir / "tests/e2e/expected/BROADCAST.DAT"));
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

// The grid values of an isobar file, row by row (26 rows of 26 nodes); the entry lines after
// them are left out.
std::vector<std::vector<long>> gridOf(const std::string& cntBytes)
{
    std::vector<std::vector<long>> rows;
    std::istringstream in(cntBytes);
    std::string line;
    while (rows.size() < 26 && std::getline(in, line)) {
        std::vector<long> row;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ','))
            row.push_back(std::stol(field));
        rows.push_back(row);
    }
    return rows;
}

// The refined analysis chosen in the menu computes the next isobars, an ordinary isobar file
// with every node filled and another grid than the classic one; the classic analysis chosen
// again computes the grid anew, byte for byte the classic file.
TEST(Roads, AnalysisMethodChosenInTheMenuComputesTheNextIsobars)
{
    const Road road("analysis_method", {"WINTER.DAT"});
    ASSERT_EQ(road.replay(), 0) << road.log();
    const std::string classic = readBytes(road.file("CLASSIC.CNT"));
    EXPECT_EQ(classic, readBytes(SourceDir / "tests/tools/WINTER.CNT"));
    const auto refined = gridOf(readBytes(road.file("REFINED.CNT")));
    ASSERT_EQ(refined.size(), 26u);
    for (const auto& row : refined) {
        ASSERT_EQ(row.size(), 26u);
        for (long v : row)
            EXPECT_GT(v, 80000);
    }
    EXPECT_NE(refined, gridOf(classic));
}

// After the isobar file's grid lines: the entry count and the centre and front entries.
std::string entriesOf(const std::string& cntBytes)
{
    std::size_t at = 0;
    for (int line = 0; line < 26 && at != std::string::npos; ++line)
        at = cntBytes.find('\n', at + 1);
    return at == std::string::npos ? std::string() : cntBytes.substr(at + 1);
}

// The correction form: 気圧　＋ and a right click on column 20, row 10 must raise node (10, 11)
// alone by 2 hPa (the status box shows the value before it), then 4 hPa isobars over the
// averaged grid; a click that picks the wrong node, a wrong step or an averaging that moves the
// centres shows in the saved files and the pictures.
TEST(Roads, CorrectionRaisesOneNodeThenAveragesAndSaves)
{
    const Road road("isobar_correction", {"WINTER.DAT"});
    ASSERT_EQ(road.replay(), 0) << road.log();
    const auto before = gridOf(readBytes(road.file("BEFORE.CNT")));
    auto raised = gridOf(readBytes(road.file("RAISED.CNT")));
    const auto averaged = gridOf(readBytes(road.file("AVERAGED.CNT")));
    ASSERT_EQ(raised.size(), 26u);
    ASSERT_EQ(averaged.size(), 26u);
    EXPECT_EQ(raised[11][10], before[11][10] + 200);
    EXPECT_LT(averaged[11][10], raised[11][10]);
    raised[11][10] -= 200;
    EXPECT_EQ(raised, before);
    EXPECT_EQ(entriesOf(readBytes(road.file("AVERAGED.CNT"))),
              entriesOf(readBytes(road.file("BEFORE.CNT"))));
    testing_support::expectFrameMatchesGolden(road.frame("raised.png"), "e2e/correction_raised");
    testing_support::expectFrameMatchesGolden(road.frame("averaged.png"),
                                              "e2e/correction_averaged_4hpa");
}

// The map area of a frame, left of the sequence form (whose list shows the host folder).
std::vector<std::uint32_t> leftOfSequenceForm(std::vector<std::uint32_t> frame)
{
    constexpr int FormLeft_px = 46 * 8;
    for (std::size_t i = 0; i < frame.size(); ++i)
        if (static_cast<int>(i % platform::PlaneWidth) >= FormLeft_px)
            frame[i] = 0xFF000000u;
    return frame;
}

// Checks the three maps of a sequence display of W1, S2 and P3 (winter, summer, spring).
void expectThreeSequenceMaps(const Road& road)
{
    testing_support::expectFrameMatchesGolden(road.frame("map1.png"), "e2e/sequence_map1");
    testing_support::expectFrameMatchesGolden(road.frame("map2.png"), "e2e/sequence_map2");
    testing_support::expectFrameMatchesGolden(leftOfSequenceForm(road.frame("map3.png")),
                                              "e2e/sequence_map3");
}

// Three isobar files saved from the three samples, added to the sequence list by clicks in the
// dialog and shown: each map must be seen on its own clean map, in list order, with the forms
// back over the last one.
TEST(Roads, SequenceDisplayShowsThreeSavedMapsInTurn)
{
    const Road road("isobar_sequence", {"WINTER.DAT", "SUMMER.DAT", "SPRING.DAT"});
    ASSERT_EQ(road.replay(), 0) << road.log();
    expectThreeSequenceMaps(road);
}

// The same list typed by name: each dialog of the adding loop must take the typed name as it
// stands. It now shows the previous choice in the name field, so the typed name is glued to it
// ("W1.CNTS2.CNT") and the dialog refuses it as missing.
TEST(Roads, SequenceListTakesTypedNames)
{
    const Road road("isobar_sequence_typed", {"WINTER.DAT", "SUMMER.DAT", "SPRING.DAT"});
    ASSERT_EQ(road.replay(), 0) << road.log();
    expectThreeSequenceMaps(road);
}

// A script that waits out the holds shows the sequence untouched, and the keys after it reach
// the menu: the isobars saved then are those of the last map shown.
TEST(Roads, SequenceWaitedOutLeavesTheLastMapForTheKeysAfterIt)
{
    const Road road("isobar_sequence_waits", {"WINTER.DAT", "SUMMER.DAT"});
    ASSERT_EQ(road.replay(), 0) << road.log();
    ASSERT_TRUE(fs::exists(road.file("LAST.CNT"))) << road.log();
    EXPECT_EQ(readBytes(road.file("LAST.CNT")), readBytes(road.file("S2.CNT")));
}

// A satellite picture with map and isobars over it, in colour, then grey with two cloud
// sections; restored, saved under a new name and loaded again it must be the picture first
// loaded, with four plane files of 32000 bytes that hold the sample's planes below the blanked
// top rows.
TEST(Roads, SatellitePictureOverlaidSectionedRestoredSavedAndReloaded)
{
    const Road road("satellite_picture",
                    {"HIMA.B1", "HIMA.R1", "HIMA.G1", "HIMA.E1", "HIMA.RGB", "WINTER.DAT"});
    ASSERT_EQ(road.replay(), 0) << road.log();
    testing_support::expectFrameMatchesGolden(road.frame("colour.png"), "e2e/satellite_colour");
    testing_support::expectFrameMatchesGolden(road.frame("sections.png"), "e2e/satellite_sections");
    EXPECT_EQ(road.frame("restored.png"), road.frame("picture.png"));
    EXPECT_EQ(road.frame("reloaded.png"), road.frame("picture.png"));
    constexpr std::size_t TopRows_bytes = 19 * 80;
    for (const char* plane : {"b1", "r1", "g1", "e1"}) {
        const std::string saved = readBytes(road.file(std::string("NEWPIC.") + plane));
        std::string upper = plane;
        upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
        const std::string sample = readBytes(road.file("HIMA." + upper));
        ASSERT_EQ(saved.size(), 32000u) << plane;
        EXPECT_EQ(saved.substr(TopRows_bytes), sample.substr(TopRows_bytes)) << plane;
    }
}

} // namespace

#include "data/builtin_tables.h"
#include "data/isobar_file.h"
#include "platform/graphics/Png.h"
#include "platform/text/Sjis.h"
#include "platform/ui/CommandButton.h"
#include "tests/editing/EditingRig.h"
#include "tests/support/AnimatedPng.h"
#include "tests/support/Golden.h"
#include "tests/support/TempFolder.h"
#include "tools/render.h"
#include "tools/replay.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testing_support::TempFolder;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Pixels of the map green (colour 2 in the default palette) in a screenshot.
long greenPixels(const fs::path& png)
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    EXPECT_EQ(platform::readRgbPng(png.string(), width, height, pixels), "") << png;
    return std::count(pixels.begin(), pixels.end(), 0xFF00AA00u);
}

const std::string Samples = std::string(NIMRO_SOURCE_DIR) + "/samples/";

// nimro-render with its help output dropped.
int render(const std::vector<std::string>& args, std::ostream& err)
{
    std::ostringstream out;
    return nimro10::runRender(args, out, err);
}

// The keyboard road through the menu: greeting, map, grey and colour palettes, two help pages
// and the exit. A screenshot after the exit must never be taken: the program has ended.
TEST(Replay, KeyboardRoadFromGreetingToExit)
{
    const TempFolder folder("nimro_tools_road");
    const fs::path& dir = folder.path();
    auto shot = [&](const char* name) { return "screenshot " + (dir / name).string() + "\n"; };
    const std::string script = "# greeting\nkey Return\n"
                               "key GRPH\nkey Right\nkey Right\nkey Down\nkey Down\nkey Return\n" +
                               shot("map.png") +
                               "key GRPH\nkey Right\nkey Right\nkey Right\nkey Down\nkey Down\n"
                               "key Return\n" +
                               shot("mono.png") +
                               "key GRPH\nkey Right\nkey Right\nkey Right\nkey Down\nkey Down\n"
                               "key Down\nkey Return\n" +
                               shot("color.png") +
                               "# help: Yes on page 1, No on page 2\n"
                               "key GRPH\nkey Left\nkey Return\nkey Return\nkey Esc\n"
                               "key GRPH\nkey Left\nkey Left\nkey Down\nkey Return\n" +
                               shot("after_exit.png");
    std::ostringstream err;
    EXPECT_EQ(nimro10::runReplay(script, "road", err), 0) << err.str();
    EXPECT_GT(greenPixels(dir / "map.png"), 1000);
    EXPECT_EQ(greenPixels(dir / "mono.png"), 0);
    EXPECT_EQ(greenPixels(dir / "color.png"), greenPixels(dir / "map.png"));
    EXPECT_FALSE(fs::exists(dir / "after_exit.png"));
}

struct FailingScript {
    const char* script;
    const char* messageExcerpt;
};

// A script that ends inside a box, or cannot be read, must fail loudly and say where.
TEST(Replay, FailsNamingTheLineAndTheBox)
{
    const FailingScript cases[] = {
        {"key GRPH\n", "line 1: the event script ran out inside message box"},
        {"key Return\nbogus\n", "line 2: unknown command"},
        {"key Return\nkey GRPH\nkey Left\nkey Return\n", "メニュー説明(1/4)"},
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        EXPECT_NE(nimro10::runReplay(c.script, "s", err), 0) << c.script;
        EXPECT_NE(err.str().find(c.messageExcerpt), std::string::npos) << c.script << err.str();
    }
}

// The winter sample through the whole chain: a fixed isobar file, byte for byte, and the full
// map with isobars, symbols, wind arrows and fronts.
TEST(Render, WinterSampleGivesFixedIsobarFileAndMap)
{
    const TempFolder folder("nimro_tools_winter");
    const fs::path& dir = folder.path();
    const std::vector<std::string> args = {"--load-obs",
                                           Samples + "WINTER.DAT",
                                           "--map",
                                           "--isobars",
                                           "--symbols",
                                           "--wind",
                                           "--fronts",
                                           "--save-cnt",
                                           (dir / "X.CNT").string(),
                                           "--png",
                                           (dir / "X.png").string()};
    std::ostringstream err;
    ASSERT_EQ(render(args, err), 0) << err.str();
    EXPECT_EQ(readBytes(dir / "X.CNT"),
              readBytes(std::string(NIMRO_TEST_DIR) + "/tools/WINTER.CNT"));
    int width = 0, height = 0;
    std::vector<std::uint32_t> frame;
    ASSERT_EQ(platform::readRgbPng((dir / "X.png").string(), width, height, frame), "");
    testing_support::expectFrameMatchesGolden(frame, "shell/winter_full_map");
}

// A file name that Shift-JIS cannot hold is refused, naming the option: without the character
// it would name another file, which would be read or overwritten instead. So is a name that
// names no file (empty after its folder, or starting with "."), which the save or picture
// command would end on without a word.
TEST(Render, ProcessRefusesFileNamesItCannotUse)
{
    const TempFolder folder("nimro_tools_names");
    const fs::path& dir = folder.path();
    fs::copy_file(Samples + "WINTER.DAT", dir / "PREC.DAT");
    const std::string before = readBytes(dir / "PREC.DAT");
    struct Case {
        const char* option;
        const char* name;
        const char* reason;
    };
    const char* const noSjis = "which Shift-JIS cannot hold";
    const char* const noName = "names no file";
    const Case cases[] = {
        {"--save-obs", "PREC\U0001F600.DAT", noSjis},
        {"--load-obs", "P\U0001F600REC.DAT", noSjis},
        {"--save-cnt", "PREC\xff.DAT", noSjis},
        {"--save-picture", "PREC\u00e9", noSjis},
        {"--save-obs", ".", noName},
        {"--save-obs", "..", noName},
        {"--save-cnt", "", noName},
        {"--save-cnt", "/tmp/", noName},
        {"--save-picture", "", noName},
        {"--save-picture", ".b1", noName},
        {"--load-picture", "", noName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " '" + c.name + "'");
        const std::string command = "cd '" + dir.string() +
                                    "' && '" NIMRO_RENDER "' --load-obs PREC.DAT " + c.option +
                                    " '" + c.name + "' > err.txt 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        const std::string err = readBytes(dir / "err.txt");
        EXPECT_NE(err.find(std::string("nimro-render: ") + c.option), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(dir))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"PREC.DAT", "err.txt"}));
        EXPECT_EQ(readBytes(dir / "PREC.DAT"), before);
    }
}

struct FailingRender {
    std::vector<std::string> args;
    std::string messageExcerpt;
};

// A command that ends in a message box is a failure of the run, reported with its message.
TEST(Render, FailsWithTheCommandsMessage)
{
    const FailingRender cases[] = {
        {{"--3d"}, "「天気図」の「等圧線」で計算してから"},
        {{"--isobars"}, "気圧が入力されていません"},
        {{"--load-obs", "/nonexistent/NONE.DAT"}, "--load-obs"},
        {{"--bogus"}, "unknown option"},
        {{"--interval"}, "needs an argument"},
        {{"--save-obs", "/tmp/caf\u00e9.dat"},
         "--save-obs /tmp/caf\u00e9.dat: the file name holds \"\u00e9\""},
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        EXPECT_NE(render(c.args, err), 0) << c.args[0];
        EXPECT_NE(err.str().find(c.messageExcerpt), std::string::npos) << c.args[0] << err.str();
    }
}

} // namespace

namespace {

// Loading an isobar file and saving it again must give the same bytes: a field lost on the
// way would change the next map drawn from it.
TEST(Render, IsobarFileLoadThenSaveGivesTheSameBytes)
{
    const TempFolder folder("nimro_tools_cnt");
    const fs::path& dir = folder.path();
    const std::string fixture = std::string(NIMRO_TEST_DIR) + "/tools/WINTER.CNT";
    std::ostringstream err;
    ASSERT_EQ(render({"--map", "--load-cnt", fixture, "--save-cnt", (dir / "Y.TXT").string()}, err),
              0)
        << err.str();
    EXPECT_EQ(readBytes(dir / "Y.CNT"), readBytes(fixture));
}

// The refined analysis through the command line: its isobar file is an ordinary one (loaded
// and saved again it keeps its bytes), it differs from the classic file, and choosing the
// classic method again gives the classic file byte for byte. A method without a name fails.
TEST(Render, AnalysisChoosesTheMethodOfTheNextIsobars)
{
    const TempFolder folder("nimro_tools_analysis");
    const fs::path& dir = folder.path();
    const std::string refined = (dir / "R.CNT").string(), again = (dir / "A.CNT").string(),
                      classic = (dir / "C.CNT").string();
    std::ostringstream err;
    ASSERT_EQ(
        render({"--load-obs", Samples + "WINTER.DAT", "--analysis", "refined", "--isobars",
                "--save-cnt", refined, "--analysis", "classic", "--isobars", "--save-cnt", classic},
               err),
        0)
        << err.str();
    ASSERT_EQ(render({"--load-cnt", refined, "--save-cnt", again}, err), 0) << err.str();
    EXPECT_EQ(readBytes(again), readBytes(refined));
    EXPECT_NE(readBytes(refined), readBytes(classic));
    EXPECT_EQ(readBytes(classic), readBytes(std::string(NIMRO_TEST_DIR) + "/tools/WINTER.CNT"));

    std::ostringstream wrong;
    EXPECT_EQ(render({"--analysis", "fine"}, wrong), 1);
    EXPECT_NE(wrong.str().find("--analysis needs classic or refined"), std::string::npos)
        << wrong.str();
}

// An isobar file read over one with more entries takes nothing of it: the save gives the
// second file's bytes, and a further load and save do not grow it.
TEST(Render, IsobarFileOverALongerOneSavesItsOwnEntriesOnly)
{
    const TempFolder folder("nimro_tools_cnt_over");
    const fs::path& dir = folder.path();
    const std::string longer = std::string(NIMRO_TEST_DIR) + "/tools/WINTER.CNT";
    std::string shorter = readBytes(longer);
    shorter = shorter.substr(0, shorter.find(" 11 \r\n")) + " 1 \r\n" +
              platform::utf8ToSjisLossy("台風, 200 , 150 \r\n");
    std::ofstream(dir / "B.CNT", std::ios::binary) << shorter;
    const std::string b = (dir / "B.CNT").string();
    const std::string c = (dir / "C.CNT").string();
    std::ostringstream err;
    ASSERT_EQ(render({"--load-cnt", longer, "--load-cnt", b, "--save-cnt", c, "--load-cnt", c,
                      "--save-cnt", c},
                     err),
              0)
        << err.str();
    EXPECT_EQ(readBytes(c), shorter);
}

// データを消す from the command line: what a fresh program would save is saved.
TEST(Render, EraseLeavesNothingOfTheLoadedReport)
{
    const TempFolder folder("nimro_tools_erase");
    const fs::path& dir = folder.path();
    std::ostringstream err;
    ASSERT_EQ(render({"--load-obs", Samples + "WINTER.DAT", "--isobars", "--erase", "--save-obs",
                      (dir / "E.DAT").string(), "--save-cnt", (dir / "E.CNT").string()},
                     err),
              0)
        << err.str();
    EXPECT_EQ(readBytes(dir / "E.DAT"),
              readBytes(std::string(NIMRO_TEST_DIR) + "/data/fixtures/startup.DAT"));
    const std::string cnt = readBytes(dir / "E.CNT");
    EXPECT_EQ(cnt.substr(cnt.size() - 10), " 0 \r\n 0 \r\n") << "an empty grid and no entry";
}

// --help names every option with the menu command it runs, and runs nothing.
TEST(Render, HelpListsTheOptionsWithTheirMenuCommands)
{
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(nimro10::runRender({"--map", "--help"}, out, err), 0);
    for (const char* line : {"--erase ", "データを消す > 消えますよｏｋ？", "--interval HPA",
                             "--load-cnt F", "等圧線データ読みこみ", "--png OUT.png"})
        EXPECT_NE(out.str().find(line), std::string::npos) << line;
    EXPECT_EQ(err.str(), "");
}

// --interval sets the interval and the level offset as the correction form's 間隔 dialog does,
// so the picture at 0.5 hPa is the one the program shows after that dialog.
TEST(Render, IntervalDrawsWhatTheIntervalDialogDraws)
{
    const TempFolder folder("nimro_tools_interval");
    const fs::path& dir = folder.path();
    const std::string cnt = std::string(NIMRO_TEST_DIR) + "/tools/WINTER.CNT";
    std::ostringstream err;
    ASSERT_EQ(render({"--load-cnt", cnt, "--interval", "0.5", "--cls", "--map", "--isobars",
                      "--save-picture", (dir / "P").string()},
                     err),
              0)
        << err.str();
    nimro10::test::EditingRig rig;
    nimro10::initialiseState(rig.s());
    ASSERT_TRUE(nimro10::loadIsobarText(rig.s(), readBytes(cnt)));
    rig.prompts.inputs = {"0.5"};
    rig.teisei.form().button("cmdKankaku").click();
    EXPECT_EQ(rig.s().TouatuHosei, 25);
    const char* const extensions[] = {".b1", ".r1", ".g1", ".e1"};
    constexpr std::size_t BelowMenuBar = 16 * 80;
    for (int bit = 0; bit < 4; ++bit) {
        const std::string saved = readBytes(dir / (std::string("P") + extensions[bit]));
        const auto& plane = rig.machine.graphics.bitPlane(0, bit);
        ASSERT_EQ(saved.size(), plane.size());
        EXPECT_TRUE(std::equal(saved.begin() + BelowMenuBar, saved.end(),
                               reinterpret_cast<const char*>(plane.data()) + BelowMenuBar))
            << "plane " << extensions[bit];
    }
}

// A picture loaded and saved again keeps its four planes of exactly 32000 bytes, with the
// rows under the menu bar blanked.
TEST(Render, PictureLoadThenSaveWritesFourPlanes)
{
    const TempFolder folder("nimro_tools_picture");
    const fs::path& dir = folder.path();
    std::ostringstream err;
    ASSERT_EQ(render({"--load-picture", Samples + "HIMA", "--map", "--save-picture",
                      (dir / "P.B1").string()},
                     err),
              0)
        << err.str();
    for (const char* ext : {".b1", ".r1", ".g1", ".e1"}) {
        const std::string bytes = readBytes(dir / (std::string("P") + ext));
        ASSERT_EQ(bytes.size(), 32000u) << ext;
        EXPECT_EQ(bytes.substr(0, 19 * 80), std::string(19 * 80, '\0')) << ext;
    }
}

} // namespace

namespace {

// A screenshot that cannot be written inside a modal box must end the run, not be shown in
// another box that then eats the rest of the script.
TEST(Replay, FailedScreenshotInsideABoxEndsTheRun)
{
    std::ostringstream err;
    const char* script = "key Return\nkey GRPH\nkey Left\nkey Return\n"
                         "screenshot /nonexistent/dir/x.png\nkey Esc\n";
    EXPECT_NE(nimro10::runReplay(script, "s", err), 0);
    EXPECT_NE(err.str().find("line 5"), std::string::npos) << err.str();
}

} // namespace

namespace {

std::vector<std::uint32_t> pixelsOf(const fs::path& png)
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    EXPECT_EQ(platform::readRgbPng(png.string(), width, height, pixels), "") << png;
    return pixels;
}

// A list of observation and isobar files: each picture is the one a run of its own gives,
// with the options before --each or, without any, the map and its isobars.
TEST(Render, EachFileOfAListGivesThePictureOfItsOwnRun)
{
    const TempFolder folder("nimro_tools_each");
    const fs::path& dir = folder.path();
    fs::copy_file(std::string(NIMRO_TEST_DIR) + "/tools/WINTER.CNT", dir / "W.2024.CNT");
    const std::vector<std::string> files = {Samples + "WINTER.DAT", Samples + "SUMMER.DAT",
                                            (dir / "W.2024.CNT").string(), Samples + "SPRING.DAT"};
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> ownRun; // after the load
    };
    const Case cases[] = {
        {{}, {"--map", "--isobars"}},
        {{"--map", "--isobars", "--symbols", "--wind"},
         {"--map", "--isobars", "--symbols", "--wind"}},
    };
    for (const Case& c : cases) {
        fs::create_directory(dir / "out");
        std::vector<std::string> args = c.options;
        args.push_back("--each");
        args.push_back((dir / "out").string());
        args.insert(args.end(), files.begin(), files.end());
        std::ostringstream err;
        ASSERT_EQ(render(args, err), 0) << err.str();
        for (const std::string& file : files) {
            const bool isobars = file.ends_with(".CNT");
            std::vector<std::string> own = {isobars ? "--load-cnt" : "--load-obs", file};
            own.insert(own.end(), c.ownRun.begin(), c.ownRun.end());
            own.push_back("--png");
            own.push_back((dir / "own.png").string());
            ASSERT_EQ(render(own, err), 0) << err.str();
            const std::string stem = fs::path(file).stem().string();
            EXPECT_EQ(pixelsOf(dir / "out" / (stem + ".png")), pixelsOf(dir / "own.png")) << file;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 4);
        fs::remove_all(dir / "out");
    }
}

// A list that cannot be pictured as asked is refused: names that would meet in one picture
// before anything is drawn, a missing folder, a file that cannot be loaded (naming it).
TEST(Render, EachRefusesWhatItCannotPicture)
{
    const TempFolder folder("nimro_tools_each_refused");
    const fs::path& dir = folder.path();
    const std::string out = dir.string();
    const FailingRender cases[] = {
        {{"--each", out, Samples + "WINTER.DAT", Samples + "winter.cnt"},
         "would both be pictured as winter.png"},
        {{"--each", out + "/none", Samples + "WINTER.DAT"}, "no such folder"},
        {{"--each", out, Samples + "WINTER.DAT", out + "/NONE.DAT"}, "--load-obs " + out},
        {{"--each", out}, "needs DIR FILE"},
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        EXPECT_NE(render(c.args, err), 0) << c.args.back();
        EXPECT_NE(err.str().find(c.messageExcerpt), std::string::npos) << err.str();
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"WINTER.png"}) << "only the file before the failure";
}

// A picture named on the command line is saved under exactly that name (a file whose name
// differs only in case is another file), and the pictures of a list are saved as one set: when
// one of them may not be replaced, none is.
TEST(Render, PicturesGoToTheNamesGivenAndAListSavesAsOneSet)
{
    const TempFolder folder("nimro_tools_exact");
    const fs::path& dir = folder.path();
    std::ofstream(dir / "X.PNG") << "old";
    std::ostringstream err;
    ASSERT_EQ(
        render({"--load-obs", Samples + "WINTER.DAT", "--map", "--png", (dir / "x.png").string()},
               err),
        0)
        << err.str();
    EXPECT_EQ(readBytes(dir / "X.PNG"), "old");
    EXPECT_GT(greenPixels(dir / "x.png"), 1000);

    std::ofstream(dir / "WINTER.png") << "old";
    std::ofstream(dir / "SUMMER.png") << "old";
    fs::permissions(dir / "SUMMER.png", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(render({"--each", dir.string(), Samples + "WINTER.DAT", Samples + "SUMMER.DAT"}, err),
              1);
    EXPECT_NE(err.str().find("SUMMER.png"), std::string::npos) << err.str();
    EXPECT_EQ(readBytes(dir / "WINTER.png"), "old");
    EXPECT_EQ(readBytes(dir / "SUMMER.png"), "old");
}

// The sequence display's maps as one animated picture: each map below the menu bar is the
// one the isobar file gives on a cleared map, held as long as the display holds it.
TEST(Render, AnimationHoldsEachMapOfTheSequenceDisplay)
{
    const TempFolder folder("nimro_tools_animate");
    const fs::path& dir = folder.path();
    const std::string winter = std::string(NIMRO_TEST_DIR) + "/tools/WINTER.CNT";
    std::ostringstream err;
    ASSERT_EQ(render({"--load-obs", Samples + "SUMMER.DAT", "--isobars", "--save-cnt",
                      (dir / "SUMMER.CNT").string()},
                     err),
              0)
        << err.str();
    const std::vector<std::string> files = {winter, (dir / "SUMMER.CNT").string(), winter};
    std::vector<std::string> args = {"--interval", "4", "--animate", (dir / "A.png").string()};
    args.insert(args.end(), files.begin(), files.end());
    ASSERT_EQ(render(args, err), 0) << err.str();
    const testing_support::AnimatedPng animation =
        testing_support::readAnimatedPng(readBytes(dir / "A.png"));
    ASSERT_EQ(animation.error, "");
    ASSERT_EQ(animation.frames.size(), files.size());
    EXPECT_EQ(animation.delays_ms, std::vector<int>(files.size(), 1000));
    constexpr std::size_t BelowMenuBar = 16 * 640;
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_EQ(render({"--interval", "4", "--load-cnt", files[i], "--cls", "--map", "--isobars",
                          "--png", (dir / "own.png").string()},
                         err),
                  0)
            << err.str();
        const std::vector<std::uint32_t> own = pixelsOf(dir / "own.png");
        EXPECT_TRUE(std::equal(own.begin() + BelowMenuBar, own.end(),
                               animation.frames[i].begin() + BelowMenuBar))
            << files[i];
    }
    EXPECT_NE(animation.frames[0], animation.frames[1]);
    EXPECT_EQ(animation.frames[0], animation.frames[2]);
    const FailingRender failing[] = {
        {{"--animate", (dir / "B.png").string(), (dir / "NONE.CNT").string()}, "NONE.CNT"},
        {{"--animate", (dir / "no/B.png").string(), winter}, "no/B.png"},
    };
    for (const auto& c : failing) {
        EXPECT_EQ(render(c.args, err), 1);
        EXPECT_NE(err.str().find(c.messageExcerpt), std::string::npos) << err.str();
    }
    EXPECT_FALSE(fs::exists(dir / "B.png"));
}

// A picture is saved beside its destination: a TMPDIR naming a missing folder changes nothing,
// and the folder holds the picture alone afterwards.
TEST(Render, PictureIgnoresTmpdirAndLeavesNothingBehind)
{
    const TempFolder folder("nimro_tools_tmpdir");
    const fs::path& dir = folder.path();
    const std::string command = "cd '" + dir.string() +
                                "' && TMPDIR=/nonexistent/tmp '" NIMRO_RENDER "' --load-obs '" +
                                Samples + "WINTER.DAT' --map --png X.png";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"X.png"});
    EXPECT_GT(greenPixels(dir / "X.png"), 1000);
}

} // namespace

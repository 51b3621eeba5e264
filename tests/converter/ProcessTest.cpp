// Oskra run as the user runs it: a process in a folder of its own, its answers piped in on a
// UTF-8 terminal.
#include "ReceiverPattern.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string shown; // what the terminal received (UTF-8)
    std::set<std::string> files;
};

class OskraProcess : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_dir = testing_support::makeTempFolder(
            "oskra_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        put("FORG.001", oskra::test::patternReceiverFile());
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void put(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // Runs Oskra with the answers on its input (the input ends after them) and an optional
    // argument. The files are those of the folder afterwards, FORG.001 and the run's own left out.
    Outcome run(const std::string& answers, const char* argument = nullptr)
    {
        put(".answers", answers);
        std::string command = "cd '" + m_dir.string() + "' && LC_ALL=C.UTF-8 '" OSKRA "'";
        if (argument)
            command += std::string(" '") + argument + "'";
        command += " < .answers > .shown 2>&1";
        Outcome result;
        const int status = std::system(command.c_str());
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.shown = read(m_dir / ".shown");
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            if (name[0] != '.' && name != "FORG.001")
                result.files.insert(name);
        }
        return result;
    }

    void removeOutputs(const Outcome& r)
    {
        for (const auto& f : r.files)
            fs::remove_all(m_dir / f);
    }

    fs::path m_dir;
};

const std::set<std::string> HimaPlanes = {"HIMA.G1", "HIMA.E1", "HIMA.R1", "HIMA.B1", "HIMA.RGB"};

// Ending the input (Ctrl-D) at any question ends the run with exit code 1 and writes nothing,
// so that a script feeding the answers sees that nothing was converted; an old output stays as
// it was. Only a real empty line takes the default name.
TEST_F(OskraProcess, EndOfInputAtAnyQuestionWritesNothing)
{
    struct Case {
        const char* answers;
        const char* argument;
    };
    const Case cases[] = {
        {"", "FORG.001"},          // at the plane-file question
        {"y\n", "FORG.001"},       // at the plane files' name
        {"y\nA\ny\n", "FORG.001"}, // at the 400 x 400 name
        {"n\nn\ny\n", "FORG.001"}, // at the 800 x 800 name
        {"n\ny\nB\n", "FORG.001"}, // at the 800 x 800 question
        {"", nullptr},             // at the drive question
        {"./\n", nullptr},         // at the file name
    };
    put("HIMA.G1", "old");
    for (const Case& c : cases) {
        const Outcome r = run(c.answers, c.argument);
        EXPECT_EQ(r.exitCode, 1) << c.answers;
        EXPECT_EQ(r.files, std::set<std::string>{"HIMA.G1"}) << c.answers << r.shown;
        EXPECT_EQ(read(m_dir / "HIMA.G1"), "old") << c.answers;
    }
    const Outcome empty = run("y\n\nn\nn\n", "FORG.001");
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.files, HimaPlanes) << empty.shown;
    EXPECT_EQ(run("\n").exitCode, 0) << "an empty drive answer ends quietly";
}

// Output that cannot be written (a full device) is a failure of the run, said on stderr.
TEST_F(OskraProcess, OutputIntoAFullDeviceFails)
{
    put(".answers", "y\n\nn\nn\n");
    const std::string command = "cd '" + m_dir.string() +
                                "' && LC_ALL=C.UTF-8 '" OSKRA
                                "' FORG.001 < .answers > /dev/full 2> .errors";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_NE(read(m_dir / ".errors").find("Oskra: cannot write the output"), std::string::npos);
}

// A recording that cannot be converted is refused before any output question is asked.
TEST_F(OskraProcess, AnUnusableRecordingEndsTheRunBeforeTheQuestions)
{
    put("SHORT.001", "short");
    fs::create_directory(m_dir / "DIR.001");
    struct Case {
        const char* argument;
        const char* reason;
    };
    const Case cases[] = {
        {"NONE.001", "が見つかりません"},
        {"SHORT.001", "は短すぎます"},
        {"DIR.001", "はフォルダ"},
        {"/dev/zero", "は通常のファイルではありません"},
    };
    for (const Case& c : cases) {
        const Outcome r = run("y\n\ny\n\ny\n\n", c.argument);
        EXPECT_EQ(r.exitCode, 1) << c.argument;
        EXPECT_NE(r.shown.find(c.reason), std::string::npos) << c.argument << r.shown;
        EXPECT_EQ(r.shown.find("ベタファイル"), std::string::npos) << c.argument;
        EXPECT_EQ(r.files, (std::set<std::string>{"DIR.001", "SHORT.001"})) << c.argument;
    }
}

// A name with a character Shift-JIS cannot hold, or a NUL byte, is refused and asked again; it
// never becomes the name without that character.
TEST_F(OskraProcess, NamesShiftJisCannotHoldAreRefusedAndAskedAgain)
{
    struct Case {
        std::string answers;
        std::set<std::string> files;
    };
    using namespace std::string_literals;
    const std::vector<Case> cases = {
        {"y\nPREC😀\n\nn\nn\n", HimaPlanes},
        {"y\nHI\0MA\n\nn\nn\n"s, HimaPlanes}, // a NUL would end the name early
        {"n\ny\ncafé\nCAFE\nn\n", {"CAFE.bmp"}},
        {"n\nn\ny\nX\xff\n", {}}, // a byte that is no UTF-8, then the input ends
        {"y😀\ny\n\nn\nn\n", HimaPlanes},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.answers, "FORG.001");
        EXPECT_EQ(r.files, c.files) << c.answers;
        EXPECT_NE(r.shown.find("は使えない文字です"), std::string::npos) << c.answers;
        removeOutputs(r);
    }
}

TEST_F(OskraProcess, AnArgumentShiftJisCannotHoldFailsAndOpensNothingElse)
{
    put("F.001", oskra::test::patternReceiverFile());
    const Outcome r = run("y\n\nn\nn\n", "F😀.001");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.files, std::set<std::string>{"F.001"});
    EXPECT_NE(r.shown.find("F😀.001」にはシフトＪＩＳにない文字がある"), std::string::npos)
        << r.shown;
}

// ".bmp" and ".BMP" of one base are one file where names are case-blind, and a base ending in
// a separator names a folder: both are refused and asked again.
TEST_F(OskraProcess, BaseNamesThatWouldMeetAreRefused)
{
    const Outcome same = run("n\ny\nPic\ny\npIC\nOther\n", "FORG.001");
    EXPECT_EQ(same.files, (std::set<std::string>{"Pic.bmp", "Other.BMP"})) << same.shown;
    EXPECT_NE(same.shown.find("同じファイルになります"), std::string::npos);
    removeOutputs(same);
    // The same file under another spelling of its folder.
    const Outcome spelt = run("n\ny\nPic\ny\n./pIC\nOther\n", "FORG.001");
    EXPECT_EQ(spelt.files, (std::set<std::string>{"Pic.bmp", "Other.BMP"})) << spelt.shown;
    EXPECT_EQ(fs::file_size(m_dir / "Other.BMP"), 320118u);
    removeOutputs(spelt);
    const Outcome defaults = run("n\ny\nHIMA8\ny\n\nX8\n", "FORG.001");
    EXPECT_EQ(defaults.files, (std::set<std::string>{"HIMA8.bmp", "X8.BMP"}));
    removeOutputs(defaults);
    fs::create_directory(m_dir / "OUT");
    const Outcome folder = run("y\nOUT/\nOUT/A\nn\nn\n", "FORG.001");
    EXPECT_EQ(folder.files, std::set<std::string>{"OUT"});
    EXPECT_TRUE(fs::exists(m_dir / "OUT/A.G1"));
    EXPECT_FALSE(fs::exists(m_dir / "OUT/.G1"));
    EXPECT_NE(folder.shown.find("フォルダの名前です"), std::string::npos);
}

// An output that would be the recording itself (under any spelling of its name, through a
// link) is refused and asked again: the recording stays as it was.
TEST_F(OskraProcess, BaseNamesThatWouldReplaceTheRecordingAreRefused)
{
    const struct {
        const char* input;
        const char* linkTo; // the recording's own name when the input is a link to it
        const char* answers;
        std::set<std::string> files;
    } cases[] = {
        {"REC.BMP", nullptr, "n\nn\ny\nREC\nOUT\n", {"REC.BMP", "OUT.BMP"}},
        {"rec.b1",
         nullptr,
         "y\nREC\nOUT\nn\nn\n",
         {"rec.b1", "OUT.G1", "OUT.E1", "OUT.R1", "OUT.B1", "OUT.RGB"}},
        {"R.bmp", nullptr, "n\ny\n./R\nOUT\nn\n", {"R.bmp", "OUT.bmp"}},
        {"L.001", "REAL.BMP", "n\nn\ny\nREAL\nOUT\n", {"L.001", "REAL.BMP", "OUT.BMP"}},
    };
    const std::string recording = oskra::test::patternReceiverFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        if (c.linkTo != nullptr) {
            put(c.linkTo, recording);
            fs::create_symlink(c.linkTo, m_dir / c.input);
        } else {
            put(c.input, recording);
        }
        const Outcome r = run(c.answers, c.input);
        EXPECT_EQ(r.exitCode, 0) << r.shown;
        EXPECT_EQ(r.files, c.files) << r.shown;
        EXPECT_NE(r.shown.find("は読みこむファイルです"), std::string::npos) << r.shown;
        EXPECT_EQ(read(m_dir / c.input), recording);
        removeOutputs(r);
    }
}

// Descriptions from the index file are shown, never obeyed by the terminal.
TEST_F(OskraProcess, ControlCharactersOfTheIndexAreShownAsCaretLetters)
{
    put("FPN.MSG", "\x1b[2J\x1b]0;owned\x07,B\tC,\x7f\r\n");
    const Outcome r = run("./\n1\nn\nn\nn\n");
    EXPECT_EQ(r.shown.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.shown.find('\x07'), std::string::npos);
    EXPECT_NE(r.shown.find(" 1 :^[[2J^[]0;owned^G\n 2 :B^IC\n 3 :^?\n"), std::string::npos)
        << r.shown;
}

} // namespace

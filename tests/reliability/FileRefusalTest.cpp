// Files the commands must not touch: a read-only file is neither saved over nor deleted, and
// what is no regular file (a device, a named pipe, a folder) or is larger than any file of its
// kind is refused at once with a message. Through the menu commands on the in-memory disk, and
// through nimro-render and Oskra as processes on the host's disk.
#include "platform/dosfs/HostFileSystem.h"
#include "platform/text/Sjis.h"
#include "tests/reliability/ReliabilityRig.h"
#include "tests/support/TempFolder.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace reliability {
namespace {

namespace fs = std::filesystem;
using platform::sjis;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

struct MenuCase {
    const char* what;
    std::function<void(Rig&)> setUp;
    std::function<void(Rig&)> command;
    const char* reason; // UTF-8
    const char* keptFile;
    std::size_t keptSize;
};

TEST(RefusedFiles, MenuCommandsRefuseAndKeepTheFile)
{
    const std::string oversizeText(platform::dosfs::TextFileLimit_bytes + 1, ' ');
    const MenuCase cases[] = {
        {"save over a read-only observation file",
         [](Rig& r) {
             r.disk.addFile("DATA/RO.DAT", "old");
             r.disk.setReadOnlyFile("DATA/RO.DAT");
             r.answer("DATA/RO.DAT");
         },
         [](Rig& r) { r.main().cntSave_Click(); }, "は読み出し専用です（上書きできません）",
         "DATA/RO.DAT", 3},
        {"save isobars over a read-only file",
         [](Rig& r) {
             r.disk.addFile("DATA/RO.CNT", "old");
             r.disk.setReadOnlyFile("DATA/RO.CNT");
             r.answer("DATA/RO.CNT");
         },
         [](Rig& r) { r.main().cntTSave_Click(); }, "は読み出し専用です（上書きできません）",
         "DATA/RO.CNT", 3},
        {"delete a read-only observation file",
         [](Rig& r) {
             r.disk.addFile("DATA/RO.DAT", "old");
             r.disk.setReadOnlyFile("DATA/RO.DAT");
             r.answer("DATA/RO.DAT");
         },
         [](Rig& r) { r.main().cntDel_Click(); }, "は読み出し専用です（削除できません）",
         "DATA/RO.DAT", 3},
        {"save a picture over a read-only plane",
         [](Rig& r) {
             for (const char* e : {".b1", ".r1", ".g1", ".e1"})
                 r.disk.addFile(std::string("DATA/P") + e, "old");
             r.disk.setReadOnlyFile("DATA/P.e1");
             r.answer("DATA/P.B1");
         },
         [](Rig& r) { r.main().cntGazou_Click(); }, "は読み出し専用です（上書きできません）",
         "DATA/P.b1", 3},
        {"load an observation file that is a device",
         [](Rig& r) {
             r.disk.addDevice("DATA/DEV.DAT");
             r.answer("DATA/DEV.DAT");
         },
         [](Rig& r) { r.main().cntLoad_Click(); }, "は通常のファイルではありません", nullptr, 0},
        {"load an isobar file beyond any text file's size",
         [&](Rig& r) {
             r.disk.addFile("DATA/BIG.CNT", oversizeText);
             r.answer("DATA/BIG.CNT");
         },
         [](Rig& r) { r.main().cntTLoad_Click(); }, "は大きすぎます", nullptr, 0},
        {"load a picture whose plane is longer than a plane",
         [](Rig& r) {
             for (const char* e : {".b1", ".r1", ".g1", ".e1"})
                 r.disk.addFile(std::string("DATA/P") + e, std::string(32000, 'x'));
             r.disk.addFile("DATA/P.r1", std::string(32001, 'x'));
             r.answer("DATA/P.B1");
         },
         [](Rig& r) { r.main().cntHimawari_Click(); }, "は大きすぎます（32000 バイトまでです）",
         nullptr, 0},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        c.setUp(r);
        const nimro10::ProgramState before = r.state();
        c.command(r);
        ASSERT_GE(r.messageCount(), 1);
        EXPECT_TRUE(contains(r.prompts.messages().front().text, sjis(c.reason)))
            << platform::sjisToUtf8(r.prompts.messages().front().text);
        // The picture save names the picture before it writes (GazouName); nothing else moves.
        nimro10::ProgramState after = r.state();
        after.GazouName = before.GazouName;
        EXPECT_TRUE(nimro10::sameData(before, after));
        if (c.keptFile != nullptr) {
            ASSERT_NE(r.disk.file(c.keptFile), nullptr);
            EXPECT_EQ(r.disk.file(c.keptFile)->size(), c.keptSize);
        }
    }
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A count that does not match its lines is named as such, not as data that is no number; a
// field that is no number (exponent notation, hexadecimal, nan) is named with its line.
TEST(RefusedFiles, ACountThatDoesNotMatchTheLinesOrAFieldThatIsNoNumberSaysSo)
{
    const std::string winter = sampleBytes("WINTER.DAT");
    std::string grid;
    for (int gy = 0; gy < 26; ++gy)
        for (int gx = 0; gx < 26; ++gx)
            grid += std::string(" 101300 ") + (gx < 25 ? "," : "\r\n");
    const std::string low = sjis("低気圧") + ", 100 , 131 \r\n";
    const struct {
        const char* what;
        std::string name;
        std::string bytes;
        std::string message; // UTF-8
    } cases[] = {
        {"one station more than lines", "DATA/A.DAT",
         replaced(winter, sjis("各地の天気, 54 "), sjis("各地の天気, 55 ")),
         "「各地の天気」の件数（55）と行の数（54）が合いません。"},
        {"one ship fewer than lines", "DATA/B.DAT",
         replaced(winter, sjis("船舶の報告, 8 "), sjis("船舶の報告, 7 ")),
         "「船舶の報告」の件数（7）と行の数（8）が合いません。"},
        {"three isobar entries on two lines", "DATA/C.CNT", grid + " 3 \r\n" + low + low,
         "等圧線データの件数（3）と行の数（2）が合いません。"},
        {"a count of 40 digits", "DATA/G.DAT",
         replaced(winter, sjis("各地の天気, 54 "),
                  sjis("各地の天気, ") + std::string(40, '9') + " "),
         "「各地の天気」の件数（" + std::string(40, '9') + "）と行の数（54）が合いません。"},
        {"a pressure in exponent notation", "DATA/D.DAT", replaced(winter, " 1022 ", " 1e3 "),
         "3行目に数値でないデータがあります。"},
        {"a grid value in hexadecimal", "DATA/E.CNT",
         replaced(grid, " 101300 ", " 0x10 ") + " 0 \r\n", "1行目に数値でないデータがあります。"},
        {"nan as a position", "DATA/F.CNT", grid + " 1 \r\n" + sjis("低気圧") + ", nan , 131 \r\n",
         "28行目に数値でないデータがあります。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.disk.addFile(c.name, c.bytes);
        r.answer(c.name);
        const nimro10::ProgramState before = r.state();
        if (c.name.ends_with(".DAT"))
            r.main().cntLoad_Click();
        else
            r.main().cntTLoad_Click();
        EXPECT_EQ(r.lastMessage(), sjis(c.message)) << platform::sjisToUtf8(r.lastMessage());
        EXPECT_TRUE(nimro10::sameData(before, r.state()));
    }
}

// The host's disk under the two programs run as processes. ctest's time limit catches a
// program that freezes on a named pipe or a huge file.
class RefusedFilesOnDisk : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_root = testing_support::makeTempFolder("refused");
        ASSERT_EQ(::mkfifo((m_root / "PIPE.DAT").c_str(), 0666), 0);
        fs::create_directory(m_root / "DIR.DAT");
        std::ofstream(m_root / "BIG.CNT").close();
        fs::resize_file(m_root / "BIG.CNT", std::uintmax_t{2} << 30); // 2 GB, sparse
        std::ofstream(m_root / "RO.DAT") << "old";
        ::chmod((m_root / "RO.DAT").c_str(), 0444);
        fs::create_symlink("LOOP.DAT", m_root / "LOOP.DAT");
        fs::create_symlink("LOOPDIR", m_root / "LOOPDIR");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Runs a command in the folder; its exit status and its output (UTF-8).
    int run(const std::string& command, std::string& output, const std::string& input = "")
    {
        std::ofstream(m_root / "input.txt") << input;
        const std::string line = "cd '" + m_root.string() + "' && LC_ALL=C.UTF-8 " + command +
                                 " < input.txt > output.txt 2>&1";
        const int status = std::system(line.c_str());
        std::ifstream in(m_root / "output.txt");
        std::ostringstream text;
        text << in.rdbuf();
        output = text.str();
        return status;
    }

    fs::path m_root;
};

TEST_F(RefusedFilesOnDisk, NimroRenderRefusesWithTheReason)
{
    const std::string render = NIMRO_RENDER;
    const struct {
        std::string args;
        const char* reason;
    } cases[] = {
        {"--load-obs PIPE.DAT", "は通常のファイルではありません"},
        {"--load-obs /dev/zero", "は通常のファイルではありません"},
        {"--load-obs DIR.DAT", "はフォルダです"},
        {"--load-cnt BIG.CNT", "は大きすぎます"},
        {"--load-obs BIG.CNT --save-obs RO.DAT", "は大きすぎます"},
        {"--save-obs RO.DAT", "は読み出し専用です（上書きできません）"},
        {"--load-obs LOOP.DAT", "を開けません（リンクが循環しています）"},
        {"--load-obs " + std::string(300, 'N') + ".DAT", "を開けません（名前が長すぎます）"},
        {"--save-obs LOOPDIR/X.DAT", "を作成できません（リンクが循環しています）"},
        {"--save-cnt " + std::string(300, 'D') + "/X.CNT", "を作成できません（名前が長すぎます）"},
        {"--map --png RO.DAT", "は読み出し専用です（上書きできません）"},
        {"--map --png PIPE.DAT", "は通常のファイルではありません"},
        {"--map --png DIR.DAT", "はフォルダです"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::string output;
        EXPECT_NE(run(render + " " + c.args, output), 0);
        EXPECT_TRUE(contains(output, c.reason)) << output;
    }
    std::ifstream in(m_root / "RO.DAT");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "old");
}

// The end-of-file mark (Ctrl-Z) that DOS editors put after the last line is no reason to refuse
// a file; anything after it still is.
TEST_F(RefusedFilesOnDisk, ADosEndOfFileMarkAfterTheLastLineLoads)
{
    const std::string winter = sampleBytes("WINTER.DAT");
    std::ifstream cntIn(std::string(NIMRO_SOURCE_DIR) + "/tests/tools/WINTER.CNT",
                        std::ios::binary);
    std::ostringstream cnt;
    cnt << cntIn.rdbuf();
    const struct {
        const char* name;
        std::string bytes;
        const char* option;
        bool loads;
    } cases[] = {
        {"Z.DAT", winter + "\x1A", "--load-obs", true},
        {"Z.CNT", cnt.str() + "\x1A\x1A", "--load-cnt", true},
        {"ZX.DAT", winter + "\x1AX", "--load-obs", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(m_root / c.name, std::ios::binary) << c.bytes;
        std::string output;
        const int status = run(std::string(NIMRO_RENDER) + " " + c.option + " " + c.name, output);
        EXPECT_EQ(status == 0, c.loads) << output;
        if (!c.loads) {
            EXPECT_TRUE(contains(output, "テキストファイルではありません")) << output;
        }
    }
}

// A file cut right after its last comma is refused naming the line, where it would load its
// last value as 0; a UTF-8 copy of a file loads as the same text and is saved in Shift-JIS.
TEST_F(RefusedFilesOnDisk, ACutFileIsRefusedAndAUtf8CopyLoads)
{
    const std::string winter = sampleBytes("WINTER.DAT");
    std::ifstream cntIn(std::string(NIMRO_SOURCE_DIR) + "/tests/tools/WINTER.CNT",
                        std::ios::binary);
    std::ostringstream cntText;
    cntText << cntIn.rdbuf();
    const std::string cnt = cntText.str();
    const std::string mark = "\xEF\xBB\xBF";
    std::string emoji = platform::sjisToUtf8(winter);
    emoji.insert(emoji.rfind("\r\n", emoji.size() - 3) + 2, "\xF0\x9F\x98\x80");
    const struct {
        const char* name;
        std::string bytes;
        const char* option;
        const char* reason; // nullptr: loads, and saves the Shift-JIS bytes
        const std::string& shiftJis;
    } cases[] = {
        {"CUT.DAT", winter.substr(0, winter.rfind(',') + 1), "obs",
         "85行目の途中でファイルが終わっています。", winter},
        {"CUT.CNT", cnt.substr(0, cnt.rfind(',') + 1), "cnt",
         "38行目の途中でファイルが終わっています。", cnt},
        {"U8.DAT", mark + platform::sjisToUtf8(winter), "obs", nullptr, winter},
        {"U8.CNT", platform::sjisToUtf8(cnt), "cnt", nullptr, cnt},
        {"EMOJI.DAT", emoji, "obs", "UTF-8のファイルの85行目に、シフトJISにない文字があります。",
         winter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(m_root / c.name, std::ios::binary) << c.bytes;
        const std::string savedName = std::string("SAVED.") + (c.option[0] == 'o' ? "DAT" : "CNT");
        fs::remove(m_root / savedName);
        std::string output;
        const int status = run(std::string(NIMRO_RENDER) + " --load-" + c.option + " " + c.name +
                                   " --save-" + c.option + " " + savedName,
                               output);
        if (c.reason) {
            EXPECT_NE(status, 0) << output;
            EXPECT_TRUE(contains(output, c.reason)) << output;
            EXPECT_FALSE(fs::exists(m_root / savedName));
            continue;
        }
        EXPECT_EQ(status, 0) << output;
        std::ifstream in(m_root / savedName, std::ios::binary);
        std::ostringstream saved;
        saved << in.rdbuf();
        EXPECT_TRUE(saved.str() == c.shiftJis) << "the save is not the Shift-JIS file";
    }
}

// A replay script's screenshot is saved as the program saves its files.
TEST_F(RefusedFilesOnDisk, NimroReplayScreenshotsKeepWhatTheyMayNotReplace)
{
    for (const char* target : {"RO.DAT", "PIPE.DAT", "DIR.DAT"}) {
        SCOPED_TRACE(target);
        std::ofstream(m_root / "script.txt") << "key Return\nscreenshot " << target << "\n";
        std::string output;
        EXPECT_NE(run(std::string(NIMRO_REPLAY) + " script.txt", output), 0);
        EXPECT_TRUE(contains(output, target)) << output;
    }
    std::ifstream in(m_root / "RO.DAT");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "old");
}

// A folder, a device or a file larger than any script given as the script ends the run at
// once with the reason, instead of a run of nothing or a read that never ends.
TEST_F(RefusedFilesOnDisk, NimroReplayRefusesAScriptThatIsNoScript)
{
    const struct {
        const char* script;
        const char* reason;
    } cases[] = {
        {"DIR.DAT", "is a folder"},
        {"BIG.CNT", "is larger than any script"},
        {"/dev/zero", "is larger than any script"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string output;
        EXPECT_NE(run(std::string(NIMRO_REPLAY) + " " + c.script, output), 0);
        EXPECT_TRUE(contains(output, c.reason)) << output;
    }
}

// A NUL byte typed into a save dialog would end the name early for the host, which would then
// write the file of the part before it ("W"): the save is refused with a message.
TEST_F(RefusedFilesOnDisk, ASaveNameWithANulIsRefusedNotCut)
{
    fs::copy_file(std::string(NIMRO_SOURCE_DIR) + "/samples/WINTER.DAT", m_root / "WINTER.DAT");
    std::ofstream(m_root / "script.txt", std::ios::binary)
        << "key Return\nkey GRPH\nkey Down\nkey Return\ntext WINTER.DAT\nkey Return\n"
           "key GRPH\nkey Down\nkey Down\nkey Return\ntext W"
        << '\0' << "X\nkey Return\n";
    std::string output;
    EXPECT_NE(run(std::string(NIMRO_REPLAY) + " script.txt", output), 0);
    EXPECT_TRUE(contains(output, "message box \"注　意\"")) << output;
    EXPECT_FALSE(fs::exists(m_root / "W"));
    EXPECT_FALSE(fs::exists(m_root / "W.DAT"));
}

TEST_F(RefusedFilesOnDisk, OskraRefusesWithTheReason)
{
    const std::string oskra = OSKRA;
    const char* inputs[] = {"PIPE.DAT", "/dev/zero", "DIR.DAT", "BIG.CNT", "LOOP.DAT"};
    const char* reasons[] = {"は通常のファイルではありません", "は通常のファイルではありません",
                             "はフォルダです", "は大きすぎます", "リンクが循環しています"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(inputs[i]);
        std::string output;
        EXPECT_NE(run(oskra + " " + inputs[i], output, "y\n\nn\nn\n"), 0);
        EXPECT_TRUE(contains(output, reasons[i])) << output;
    }
    // Plane files over a read-only one: none of the five is written.
    fs::copy_file(std::string(NIMRO_SOURCE_DIR) + "/samples/FORG.001", m_root / "FORG.001");
    std::ofstream(m_root / "OUT.E1") << "old";
    ::chmod((m_root / "OUT.E1").c_str(), 0444);
    std::string output;
    EXPECT_NE(run(oskra + " FORG.001", output, "y\nOUT\nn\nn\n"), 0);
    EXPECT_TRUE(contains(output, "は読み出し専用です")) << output;
    EXPECT_FALSE(fs::exists(m_root / "OUT.G1"));
    EXPECT_EQ(fs::file_size(m_root / "OUT.E1"), 3u);
}

// nimro-render saving a picture again and again (the satellite picture, then a cleared
// screen), killed at a different moment each round: once the folder is used again (by this
// test's own process, which runs in another folder), the four plane files are one whole
// picture and nothing else is left.
TEST_F(RefusedFilesOnDisk, APictureSaveKilledAtAnyMomentLeavesOnePictureAndNoDebris)
{
    const std::string samples = std::string(NIMRO_SOURCE_DIR) + "/samples/HIMA";
    const std::array<const char*, 4> ext = {".b1", ".r1", ".g1", ".e1"};
    const auto planes = [&](const std::string& base) {
        std::array<std::string, 4> bytes;
        for (std::size_t p = 0; p < 4; ++p) {
            std::ifstream in(m_root / (base + ext[p]), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            bytes[p] = text.str();
        }
        return bytes;
    };
    std::string output;
    ASSERT_EQ(run(std::string(NIMRO_RENDER) + " --load-picture " + samples +
                      " --save-picture PICTURE --cls --save-picture CLEARED",
                  output),
              0)
        << output;
    const std::array<std::string, 4> picture = planes("PICTURE");
    const std::array<std::string, 4> cleared = planes("CLEARED");
    ASSERT_NE(picture, cleared);
    std::vector<std::string> args = {NIMRO_RENDER};
    for (int i = 0; i < 40; ++i)
        for (const char* step : {"--load-picture", samples.c_str(), "--save-picture", "P", "--cls",
                                 "--save-picture", "P"})
            args.emplace_back(step);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::chdir(m_root.c_str()) != 0)
                ::_exit(2);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(2);
        }
        // Once a first save has replaced P.e1 (or the run has ended), a little more work each
        // round before the kill, so that kills fall at every stage of a save.
        struct stat before {};
        const bool existed = ::stat((m_root / "P.e1").c_str(), &before) == 0;
        for (;;) {
            struct stat now {};
            const bool replaced = ::stat((m_root / "P.e1").c_str(), &now) == 0 &&
                                  (!existed || now.st_ino != before.st_ino);
            if (replaced || ::waitpid(child, nullptr, WNOHANG) == child)
                break;
        }
        volatile int spin = 0;
        while (spin < (round % 6) * 200000)
            spin = spin + 1;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        for (const char* e : ext)
            EXPECT_EQ(fs::file_size(m_root / (std::string("P") + e)), 32000u) << e;
        platform::dosfs::HostFileSystem disk;
        std::vector<platform::dosfs::DirectoryEntry> entries;
        ASSERT_TRUE(disk.listDirectory(m_root.string(), entries));
        for (const auto& entry : fs::directory_iterator(m_root))
            EXPECT_NE(entry.path().filename().string().rfind(".~", 0), 0u) << entry.path();
        const std::array<std::string, 4> saved = planes("P");
        EXPECT_TRUE(saved == picture || saved == cleared);
    }
}

} // namespace
} // namespace reliability

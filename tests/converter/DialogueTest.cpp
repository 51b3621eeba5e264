#include "converter/Console.h"
#include "converter/Oskra.h"
#include "converter/Picture.h"
#include "platform/dosfs/MemoryFileSystem.h"
#include "platform/text/Sjis.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using platform::sjis;

struct Case {
    const char* what;
    std::optional<std::string> argument;
    std::string index; // contents of D\FPN.MSG; empty for no index file
    std::string answers;
    std::optional<oskra::Request> expected;
    std::vector<std::string> shown;    // texts the output must contain (UTF-8)
    std::vector<std::string> notShown; // texts it must not contain (UTF-8)
};

std::string describe(const std::optional<oskra::Request>& r)
{
    if (!r)
        return "(ended)";
    const auto out = [](const oskra::Output& o) { return o.wanted ? o.base : std::string("-"); };
    return "input=" + r->inputName + " planes=" + out(r->planes) + " bmp400=" + out(r->bmp400) +
           " bmp800=" + out(r->bmp800);
}

oskra::Request request(std::string input, std::string planes, std::string b4, std::string b8)
{
    const auto out = [](std::string base) { return oskra::Output{!base.empty(), std::move(base)}; };
    return {std::move(input), out(std::move(planes)), out(std::move(b4)), out(std::move(b8)), {}};
}

// Answers are piped in as lines; the terminal is taken to use Shift-JIS, so what is shown can
// be compared with the program's own texts.
TEST(Dialogue, AnswerSequencesGiveTheirRequests)
{
    const std::string drive = "D:\\";
    const Case cases[] = {
        {"argument given: no drive, menu or file question",
         "IN.001",
         "",
         "y\n\ny\n\ny\n\n",
         request("IN.001", "HIMA", "HIMA4", "HIMA8"),
         {"ベタファイルで保存しますか(y/n)? ", "ＢＭＰ(800x800)で保存しますか(y/n)? "},
         {"ドライブ", "ファイル名? "}},
        {"index with two items: file name asked and used without the prefix",
         std::nullopt,
         "A,B\r\n",
         "D:\\\nPIC.001\nn\nn\nn\n",
         request("PIC.001", "", "", ""),
         {"ドライブ（パス）名? ", "ファイル名? "},
         {"その他"}},
        {"index with three items: out-of-range numbers ask again",
         std::nullopt,
         "FIRST, SECOND ,THIRD\r\n",
         "D:\\\n0\n5\n2\nY\nOUT\nx\nyes\n",
         request("D:\\FORG.002", "OUT", "", ""),
         {" 1 :FIRST\n 2 :SECOND\n 3 :THIRD\n 4 : その他\n", "１～４の番号を入力して下さい? "},
         {"ファイル名? "}},
        {"menu choice 4 asks a file name that gets the prefix",
         std::nullopt,
         "A\r\nB\r\nC\r\n",
         "D:\\\n4\nX.DAT\nn\nn\nY\n\n",
         request("D:\\X.DAT", "", "", "HIMA8"),
         {"ファイル名を入力して下さい? "},
         {}},
        {"empty drive answer ends at once",
         std::nullopt,
         "",
         "\ny\n",
         request("", "", "", ""),
         {},
         {"ベタファイル"}},
        {"input ending at the number question ends the run",
         std::nullopt,
         "A,B,C",
         "D:\\\n7\n",
         std::nullopt,
         {},
         {}},
        {"empty file name goes on to the output questions",
         std::nullopt,
         "",
         "D:\\\n\nn\nn\nn\n",
         request("", "", "", ""),
         {},
         {}},
    };
    for (const Case& c : cases) {
        platform::dosfs::MemoryFileSystem fs;
        if (!c.index.empty())
            fs.addFile(drive + "FPN.MSG", c.index);
        if (c.expected && !c.expected->inputName.empty())
            fs.addFile(c.expected->inputName, std::string(oskra::ReceiverFile_bytes, '\0'));
        std::istringstream in(c.answers);
        std::ostringstream out;
        oskra::Console console(in, out, "CP932");
        const auto result = oskra::askRequest(console, fs, c.argument);
        EXPECT_EQ(describe(result), describe(c.expected)) << c.what;
        for (const std::string& text : c.shown)
            EXPECT_NE(out.str().find(sjis(text)), std::string::npos) << c.what << ": " << text;
        for (const std::string& text : c.notShown)
            EXPECT_EQ(out.str().find(sjis(text)), std::string::npos) << c.what << ": " << text;
    }
}

TEST(Dialogue, AUtf8TerminalSeesUtf8AndTypedNamesBecomeShiftJis)
{
    platform::dosfs::MemoryFileSystem fs;
    fs.addFile(sjis("雲.001"), std::string(oskra::ReceiverFile_bytes, '\0'));
    std::istringstream in("D\n雲.001\ny\n天気\nn\nn\n");
    std::ostringstream out;
    oskra::Console console(in, out, "UTF-8");
    const auto result = oskra::askRequest(console, fs, std::nullopt);
    EXPECT_EQ(out.str().rfind("ドライブ（パス）名? ", 0), 0u);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->inputName, sjis("雲.001"));
    EXPECT_EQ(result->planes.base, sjis("天気"));
    EXPECT_EQ(console.fromTerminal("雲").text, sjis("雲"));
}

// The recording is read and checked as soon as its name is known: no answers are asked for a
// file that cannot be converted.
TEST(Dialogue, RecordingIsCheckedBeforeTheOutputQuestions)
{
    struct Recording {
        const char* what;
        std::optional<std::size_t> size_bytes; // none: no such file
        const char* reason;                    // UTF-8
    };
    const Recording cases[] = {
        {"missing", std::nullopt, "が見つかりません"},
        {"short", oskra::ReceiverFile_bytes - 1, "は短すぎます"},
        {"very large", oskra::ReceiverFileLimit_bytes + 1, "は大きすぎます"},
    };
    for (const Recording& c : cases) {
        for (const bool byArgument : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (byArgument ? " argument" : " menu"));
            platform::dosfs::MemoryFileSystem fs;
            fs.addFile("D\\FPN.MSG", "A,B,C\r\n");
            if (c.size_bytes)
                fs.addFile("D\\FORG.001", std::string(*c.size_bytes, '\0'));
            std::istringstream in(byArgument ? "y\n\nn\nn\n" : "D\\\n1\ny\n\nn\nn\n");
            std::ostringstream out;
            oskra::Console console(in, out, "CP932");
            const auto result = oskra::askRequest(
                console, fs, byArgument ? std::optional<std::string>("D\\FORG.001") : std::nullopt);
            EXPECT_EQ(describe(result), "(ended)");
            EXPECT_NE(out.str().find(sjis(std::string("「D\\FORG.001」") + c.reason)),
                      std::string::npos)
                << platform::sjisToUtf8(out.str());
            EXPECT_EQ(out.str().find(sjis("ベタファイル")), std::string::npos);
        }
    }
}

} // namespace

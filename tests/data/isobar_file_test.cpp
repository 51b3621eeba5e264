#include "DataTestSupport.h"
#include "MemoryFiles.h"
#include "data/isobar_file.h"

#include <gtest/gtest.h>

namespace nimro10 {
namespace {

using platform::sjis;
using test::visible;

// A computed grid (one odd node, so swapped axes show) and a merged list with one ship, a
// low, two front points, an isobar point and a high.
ProgramState analysedState()
{
    ProgramState s = test::startedState();
    for (int gx = 0; gx <= 25; ++gx)
        for (int gy = 0; gy <= 25; ++gy)
            s.KiatuGrid(gx, gy) = 100000 + 10 * gx + gy;
    s.KiatuGrid(25, 3) = 99650;
    s.SenpakuSuu = 1;
    const char* names[] = {"", "", "低気圧", "温暖前線", "閉塞前線", "等圧線", "高気圧"};
    for (int k = 0; k < 7; ++k) {
        s.TitenName(54 + k) = sjis(names[k]);
        s.TitenIti(54 + k, 0) = 200 + k;
        s.TitenIti(54 + k, 1) = -3 + k;
    }
    s.TitenLast = 60;
    return s;
}

TEST(IsobarFile, WriteReadWriteGivesTheSameBytes)
{
    const ProgramState s = analysedState();
    const std::string first = isobarFileText(s);
    ProgramState loaded = test::startedState();
    ASSERT_TRUE(loadIsobarText(loaded, first));
    EXPECT_EQ(visible(isobarFileText(loaded)), visible(first));
    EXPECT_EQ(loaded.KiatuGrid(25, 3), 99650);
    EXPECT_EQ(loaded.SenpakuSuu, 0);
    EXPECT_EQ(loaded.GyogyouSuu, 4);
    EXPECT_EQ(loaded.TitenLast, 58);
    EXPECT_EQ(loaded.TitenName(54), sjis("低気圧"));
    EXPECT_EQ(loaded.TitenIti(57, 1), 3);
}

TEST(IsobarFile, CentresAndFrontsAreKeptAndIsobarPointsDropped)
{
    const std::string text = isobarFileText(analysedState());
    const std::string expectedTail = sjis(" 4 \r\n低気圧, 202 ,-1 \r\n温暖前線, 203 , 0 \r\n"
                                          "閉塞前線, 204 , 1 \r\n高気圧, 206 , 3 \r\n");
    EXPECT_EQ(visible(text.substr(text.size() - expectedTail.size())), visible(expectedTail));
    const std::string row3 = text.substr(3 * 235, 234);
    EXPECT_EQ(row3.substr(0, 10), " 100003 , ");
    EXPECT_EQ(row3.substr(row3.size() - 10), ", 99650 \r\n");
}

TEST(IsobarFile, EmptyMergedListEndsWithCountZero)
{
    ProgramState s = test::startedState();
    const std::string text = isobarFileText(s);
    EXPECT_EQ(text.substr(0, 8), " 0 , 0 ,");
    EXPECT_EQ(text.substr(text.size() - 10), " 0 \r\n 0 \r\n");
}

// A file of k entries read over a longer list (a computed map, or a file with more entries)
// leaves nothing of it behind: the save writes the file's entries exactly, however often the
// load and save go round.
TEST(IsobarFile, LoadOverALongerListLeavesNoStaleEntry)
{
    ProgramState one = test::startedState();
    one.TitenName(54) = sjis("台風");
    one.TitenIti(54, 0) = 120;
    one.TitenIti(54, 1) = 80;
    one.TitenLast = 54;
    const std::string shortFile = isobarFileText(one);
    ProgramState computed = analysedState();
    ProgramState longerFile = test::startedState();
    ASSERT_TRUE(loadIsobarText(longerFile, isobarFileText(analysedState())));
    for (ProgramState* s : {&computed, &longerFile}) {
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(loadIsobarText(*s, shortFile));
            EXPECT_EQ(visible(isobarFileText(*s)), visible(shortFile)) << round;
        }
        for (int k = 55; k <= 100; ++k)
            EXPECT_EQ(s->TitenName(k), "") << k;
    }
}

TEST(IsobarFile, MalformedFileChangesNothing)
{
    const std::string valid = isobarFileText(analysedState());
    const std::size_t countAt = valid.find(sjis(" 4 \r\n低気圧"));
    const std::string grid = valid.substr(0, countAt);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string gridCut = valid.substr(0, 500);
    const std::string entriesCut = valid.substr(0, valid.size() - 20);
    const std::string countBeyond = grid + " 47 \r\n";
    const std::string countNegative = grid + "-1 \r\n";
    const std::string gridNoNumber = "x" + valid;
    const std::string positionNoNumber = grid + sjis(" 1 \r\n台風, A , 3 \r\n");
    const std::string notText = std::string("\x01\x02") + valid;
    const Case cases[] = {
        {"grid values missing", gridCut},
        {"entries missing", entriesCut},
        {"count beyond the merged list", countBeyond},
        {"negative count", countNegative},
        {"grid value that is no number", gridNoNumber},
        {"position that is no number", positionNoNumber},
        {"not text", notText},
    };
    for (const Case& c : cases) {
        ProgramState s = analysedState();
        const ProgramState before = s;
        const Status st = loadIsobarText(s, c.bytes);
        EXPECT_FALSE(st.ok) << c.what;
        EXPECT_FALSE(st.message.empty()) << c.what;
        EXPECT_TRUE(sameData(s, before)) << c.what;
    }
}

// A grid value beyond the LONG range, or a centre where no latitude and longitude of the
// fishery form can put one, is refused naming its line.
TEST(IsobarFile, ValueBeyondItsRangeIsRefusedNamingItsLine)
{
    const std::string valid = isobarFileText(analysedState());
    const std::string grid = valid.substr(0, valid.find(sjis(" 4 \r\n低気圧")));
    std::string hugeNode = valid;
    hugeNode.replace(3 * 235 + 1, 6, std::string(40, '9'));
    struct Case {
        std::string bytes;
        const char* message; // UTF-8; nullptr: the file loads
    };
    const Case cases[] = {
        {hugeNode, "4行目の気圧が正しくありません。"},
        {grid + sjis(" 1 \r\n台風, 570 , 3 \r\n"), "28行目の位置が正しくありません。"},
        {grid + sjis(" 2 \r\n台風, 5 , 3 \r\n台風, 5 ,-25 \r\n"),
         "29行目の位置が正しくありません。"},
        {grid + sjis(" 2 \r\n台風,-59 ,-24 \r\n台風, 569 , 380 \r\n"), nullptr},
    };
    for (const Case& c : cases)
        test::expectLoadOutcome(analysedState(), c.bytes, c.message, loadIsobarText);
}

TEST(IsobarFile, FullMergedListStillLoads)
{
    std::string file;
    for (int gy = 0; gy < 26; ++gy)
        for (int gx = 0; gx < 26; ++gx)
            file += gx < 25 ? " 0 ," : " 0 \r\n";
    file += " 46 \r\n";
    for (int i = 0; i < 46; ++i)
        file += sjis("台風, 1 , 2 \r\n");
    ProgramState s = test::startedState();
    ASSERT_TRUE(loadIsobarText(s, file));
    EXPECT_EQ(s.TitenLast, 100);
    EXPECT_EQ(s.TitenName(99), sjis("台風"));
    EXPECT_EQ(isobarFileText(s), file);
}

// A file cut right after its last comma would load its last point's y as 0: an empty last
// field with no line end is a cut file. A file that only lacks its last line end is whole.
TEST(IsobarFile, AFileCutRightAfterACommaIsRefusedNamingTheLine)
{
    const std::string valid = isobarFileText(analysedState());
    ASSERT_EQ(valid.substr(valid.size() - 18), sjis("高気圧, 206 , 3 \r\n"));
    const std::string grid = valid.substr(0, valid.find(sjis(" 4 \r\n低気圧")));
    struct Case {
        const char* what;
        std::string bytes;
        const char* message; // UTF-8; nullptr: the file loads
    };
    const Case cases[] = {
        {"cut after the last comma", valid.substr(0, valid.rfind(',') + 1),
         "31行目の途中でファイルが終わっています。"},
        {"cut after the grid's last comma", grid.substr(0, grid.rfind(',') + 1),
         "26行目の途中でファイルが終わっています。"},
        {"no line end after the last line", valid.substr(0, valid.size() - 2), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::expectLoadOutcome(analysedState(), c.bytes, c.message, loadIsobarText);
    }
}

// A UTF-8 copy of a file is the same text: it loads as the Shift-JIS file does, and is saved
// in Shift-JIS again.
TEST(IsobarFile, AUtf8CopyLoadsAsTheSameTextAndSavesInShiftJis)
{
    const std::string bytes = isobarFileText(analysedState());
    for (const auto& [what, copy] : test::utf8Copies(bytes)) {
        ProgramState s = test::startedState();
        const Status st = loadIsobarText(s, copy);
        ASSERT_TRUE(st) << what << ": " << platform::sjisToUtf8(st.message);
        EXPECT_EQ(isobarFileText(s), bytes) << what;
    }
    std::string emoji = platform::sjisToUtf8(bytes);
    emoji.insert(emoji.rfind("\r\n", emoji.size() - 3) + 2, "\xF0\x9F\x98\x80");
    test::expectLoadOutcome(analysedState(), emoji,
                            "UTF-8のファイルの31行目に、シフトJISにない文字があります。",
                            loadIsobarText);
}

} // namespace
} // namespace nimro10

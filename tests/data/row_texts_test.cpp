#include "DataTestSupport.h"

#include <gtest/gtest.h>

namespace nimro10 {
namespace {

using platform::sjis;
using test::visible;

// One state whose rows give the list and file lines of the cases below.
ProgramState rowsState()
{
    ProgramState s = test::startedState();
    auto& t = s.TenkiData;
    t(0, 1) = 14, t(0, 2) = 3, t(0, 3) = 1, t(0, 4) = 1012, t(0, 5) = 25; // 石垣島 北東 3 晴れ
    t(1, 1) = 9, t(1, 2) = 0, t(1, 3) = 3, t(1, 4) = 1008, t(1, 5) = -2;     // 那覇, calm
    t(2, 1) = 2, t(2, 2) = 4, t(2, 3) = 11, t(2, 4) = 1010, t(2, 5) = 12.5f; // no weather name
    test::addShip(s, 34, 135, 6, 5, 3, 1008);
    test::addFishery(s, "低気圧", 40, 145, 996);
    test::addFishery(s, "寒冷前線", 38, 142, 0);
    return s;
}

TEST(RowTexts, LinesMatchTheLayoutByteForByte)
{
    const ProgramState s = rowsState();
    struct Case {
        const char* what;
        std::string actual;
        const char* expected; // UTF-8
    };
    // clang-format off
    const Case cases[] = {
        {"station row typed in the form",
         stationRowText(sjis("石垣島"), sjis("北"), "3", sjis("晴れ"), "1013", "20"),
         "石垣島  北      3 晴れ   1013 20"},
        {"station row set by scroll bars",
         stationRowText(sjis("石垣島"), sjis("北"), " 3", sjis("晴れ"), " 1013", " 20"),
         "石垣島  北      3 晴れ   1013 20"},
        {"ship row typed in the form",
         shipRowText("34", "135", sjis("南西"), "5", sjis("雨"), "1008"),
         "  34 135南西    5 雨     1008"},
        {"fishery front row typed in the form",
         fisheryRowText("38", "142", "", sjis("寒冷前線"), LongitudeColumn::Entered),
         "  38 142      寒冷前線"},
        {"fishery marker row",
         fisheryRowText(" 40", " 145", "", sjis("中心から"), LongitudeColumn::Entered),
         "  40 145      中心から"},
        {"station list line", stationListLine(s, 0), "石垣島  北東    3 晴れ   1012 25"},
        {"calm station list line", stationListLine(s, 1), "那覇    　　　  0 雨     1008 -2"},
        {"wide temperature widens its column", stationListLine(s, 2),
         "南大東島北西    4        1010 12.5"},
        {"bare station list line", stationListLine(s, 3), "名瀬    　　　  0 快晴      0  0"},
        {"ship list line", shipListLine(s, 0), "  34 135南西    5 雨     1008"},
        {"fishery list line", fisheryListLine(s, 0), "  40  145  996 低気圧"},
        {"fishery list line without pressure", fisheryListLine(s, 1), "  38  142      寒冷前線"},
        {"station file line", stationFileLine(s, 0), "石垣島    ,北東  ,  3 ,晴れ  , 1012 ,  25"},
        {"calm station file line", stationFileLine(s, 1), "那覇      ,      ,  0 ,雨    , 1008 ,  -2"},
        {"station file line without weather name", stationFileLine(s, 2),
         "南大東島  ,北西  ,  4 ,      , 1010 , 12.5"},
        {"empty station file line", stationFileLine(s, 3), "名瀬      ,      ,  0 ,不明  ,    0 ,   0"},
        {"富士山 file line", stationFileLine(s, 53), "富士山    ,      ,  0 ,不明  ,      ,   0"},
        {"ship file line", shipFileLine(s, 0), "  34 , 135 ,南西  ,  5 ,雨    , 1008"},
        {"fishery file line", fisheryFileLine(s, 0), "低気圧  ,  40 , 145 ,  996"},
        {"front file line", fisheryFileLine(s, 1), "寒冷前線,  38 , 142 ,    0"},
        {"typed negative temperature keeps a blank after the pressure",
         stationRowText(sjis("石垣島"), sjis("北"), "3", sjis("晴れ"), "1100", "-5.5"),
         "石垣島  北      3 晴れ   1100 -5.5"},
        {"typed temperature filling its column",
         stationRowText(sjis("石垣島"), sjis("北"), "3", sjis("晴れ"), "1100", "-10"),
         "石垣島  北      3 晴れ   1100 -10"},
        {"typed longitude with a decimal",
         shipRowText("34", "135.5", sjis("南西"), "12", sjis("雨"), "10080"),
         "  34 135.5南西   12 雨     10080"},
        {"typed fishery row with decimals",
         fisheryRowText("38.5", "142.5", "1000", sjis("低気圧"), LongitudeColumn::Entered),
         "38.5 142.5 1000 低気圧"},
        {"long name is written whole",
         stationRowText(sjis("長い長い地名"), "", "0", "", "0", "0"),
         "長い長い地名        0           0  0"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(visible(c.actual), visible(sjis(c.expected))) << c.what;
}

TEST(RowTexts, CodeOutsideTheListGivesNoName)
{
    EXPECT_EQ(codeName(weatherNames(), 11), "");
    EXPECT_EQ(codeName(weatherNames(), -1), "");
    EXPECT_EQ(codeName(directionNames(), 15.4f), sjis("北北東"));
}

} // namespace
} // namespace nimro10

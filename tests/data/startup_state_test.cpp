#include "DataTestSupport.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace nimro10 {
namespace {

using platform::sjis;

TEST(StartupState, ScalarsTakeTheirStartValues)
{
    ProgramState s;
    s.TenkiSuu = 3;
    s.TitenLast = 77;
    s.KiatuGrid(0, 0) = 5;
    initialiseState(s);
    struct Case {
        const char* name;
        double actual;
        double expected;
    };
    // clang-format off
    const Case cases[] = {
        {"TenkiSuu", double(s.TenkiSuu), 54},
        {"SenpakuSuu", double(s.SenpakuSuu), 0},
        {"GyogyouSuu", double(s.GyogyouSuu), 0},
        {"TitenLast", double(s.TitenLast), 0},
        {"GridMaxX", double(s.GridMaxX), 25},
        {"GridMaxY", double(s.GridMaxY), 25},
        {"GridStepX", double(s.GridStepX), 16},
        {"GridStepY", double(s.GridStepY), 16},
        {"KiatuScale", double(s.KiatuScale), 100},
        {"TouatuKankaku", double(s.TouatuKankaku), 200},
        {"TouatuHosei", double(s.TouatuHosei), 100},
        {"KiatuGrid(0, 0)", double(s.KiatuGrid(0, 0)), 0},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(StartupState, StationTableIsReadInOrderWithMendedPositions)
{
    ProgramState s;
    initialiseState(s);
    struct Case {
        int index;
        const char* name;
        float x, y;
    };
    const Case cases[] = {
        {0, "石垣島", 173, 270}, {2, "南大東島", 229, 260}, {8, "室戸岬", 257, 199},
        {9, "松山", 248, 192},   {10, "浜田", 244, 183},    {29, "ﾎﾟﾛﾅｲｽｸ", 301, 67},
        {30, "ｼﾝｼﾙ島", 349, 72}, {31, "松輪島", 352, 62},   {39, "ﾁｪｼﾞｭ島", 206, 192},
        {43, "北京", 154, 121},  {47, "漢口", 116, 193},    {49, "香港", 85, 261},
        {52, "父島", 318, 250},  {53, "富士山", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.TitenName(c.index), sjis(c.name)) << c.index;
        EXPECT_EQ(s.TenkiIti(c.index, 0), c.x) << c.index;
        EXPECT_EQ(s.TenkiIti(c.index, 1), c.y) << c.index;
    }
    // A weighted sum over all positions catches a swapped, dropped or mistyped entry.
    std::int64_t weighted = 0;
    for (int i = 0; i < StationCount; ++i) {
        const std::size_t n = s.TitenName(i).size();
        EXPECT_TRUE(n >= 4 && n <= 8) << "name " << i << " has " << n << " bytes";
        weighted += i * std::int64_t(s.TenkiIti(i, 0) * 1000 + s.TenkiIti(i, 1));
    }
    EXPECT_EQ(weighted, 307436591);
    EXPECT_TRUE(s.TitenName(54).empty());
}

TEST(StartupState, MapTableHoldsTwentyNinePolylinesEndingInZeroPoints)
{
    ProgramState s;
    initialiseState(s);
    std::vector<int> separators;
    std::int64_t weighted = 0;
    for (int i = 0; i < MapPointCount; ++i) {
        const float x = s.TizuTen(i, 0), y = s.TizuTen(i, 1);
        if (x == 0 && y == 0)
            separators.push_back(i);
        else
            EXPECT_TRUE(x > 0 && y > 0) << "point " << i << " has one zero coordinate";
        weighted += i * std::int64_t(x * 1000 + y);
    }
    const std::vector<int> expected = {19,  64,  78,  89,  104, 109, 116, 123, 134, 141,
                                       147, 217, 227, 256, 262, 269, 272, 275, 278, 281,
                                       284, 287, 290, 293, 302, 312, 321, 328, 331};
    EXPECT_EQ(separators, expected);
    EXPECT_EQ(weighted, 8736845745);
    EXPECT_EQ(s.TizuTen(332, 0), 0);
    EXPECT_EQ(s.TizuTen(332, 1), 0);
}

TEST(StartupState, NameListsHoldTheirCodesInOrder)
{
    EXPECT_EQ(directionNames().size(), 16u);
    EXPECT_EQ(directionNames()[0], sjis("北"));
    EXPECT_EQ(directionNames()[4], sjis("西"));
    EXPECT_EQ(directionNames()[12], sjis("東"));
    EXPECT_EQ(weatherNames().size(), 11u);
    EXPECT_EQ(weatherNames()[10], sjis("不明"));
    EXPECT_EQ(fisheryKindNames().size(), 8u);
    EXPECT_EQ(fisheryKindNames()[6], sjis("閉塞前線"));
}

} // namespace
} // namespace nimro10

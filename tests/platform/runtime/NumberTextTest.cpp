#include "platform/runtime/NumberText.h"

#include "platform/runtime/Rounding.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct NumberCase {
    float value;
    const char* text;
};

// A wrong sign blank, a trailing blank or a decimal point on a whole value would shift every
// column of the observation file and the row lists.
TEST(NumberText, WritesTheLeadingBlankAndTheShortestDecimal)
{
    const NumberCase cases[] = {
        {1013.0f, " 1013"},     {0.0f, " 0"},           {-0.0f, " 0"},   {-5.0f, "-5"},
        {3.0f, " 3"},           {0.5f, " 0.5"},         {-0.5f, "-0.5"}, {12.5f, " 12.5"},
        {1013.25f, " 1013.25"}, {1013.37f, " 1013.37"}, {-40.0f, "-40"}, {100000.0f, " 100000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::numberText(c.value), c.text) << "value " << c.value;
}

struct ParseCase {
    const char* text;
    double value;
};

// Reading a number must stop at the first stray character and ignore blanks, as the entry
// fields and the files rely on ("1013" typed, " 1013" from a scroll bar).
TEST(TextToNumber, ReadsSignDigitsAndPointFromTheStart)
{
    // clang-format off
    const ParseCase cases[] = {
        {"1013", 1013},  {" 1013", 1013}, {"-40", -40},    {"12.5x", 12.5}, {"abc", 0},
        {"", 0},         {"  ", 0},       {"1 0", 10},     {".5", 0.5},     {"-.5", -0.5},
        {"1.2.3", 1.2},  {"+7", 7},       {"５", 0},        {"3e2", 3},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(platform::textToNumber(c.text), c.value) << "text \"" << c.text << "\"";
}

// A file field such as "12a" must be refused rather than read as 12.
TEST(ParseNumberField, AcceptsOnlyWholeNumbersOrEmpty)
{
    EXPECT_EQ(platform::parseNumberField("  25"), 25.0);
    EXPECT_EQ(platform::parseNumberField(""), 0.0);
    EXPECT_EQ(platform::parseNumberField("-3.5"), -3.5);
    EXPECT_FALSE(platform::parseNumberField("12a").has_value());
    EXPECT_FALSE(platform::parseNumberField("x").has_value());
}

// Halves must go to the even neighbour; plain rounding would move 35.5 degrees to 36 but also
// 36.5 to 37, shifting ships on the map.
TEST(Rounding, HalvesGoToTheEvenNeighbourAndNothingOverflows)
{
    EXPECT_EQ(platform::roundHalfEven(35.5), 36);
    EXPECT_EQ(platform::roundHalfEven(36.5), 36);
    EXPECT_EQ(platform::roundHalfEven(-2.5), -2);
    EXPECT_EQ(platform::roundHalfEven(2.4999), 2);
    EXPECT_EQ(platform::roundHalfEven(std::nan("")), 0);
    EXPECT_EQ(platform::nearestLong(1e300), INT32_MAX);
    EXPECT_EQ(platform::nearestInteger(-1e9), INT16_MIN);
    EXPECT_EQ(platform::floorToInt(-0.5), -1);
}

TEST(Alignment, PadsByBytesAndNeverCuts)
{
    EXPECT_EQ(platform::rightAligned("3", 3), "  3");
    EXPECT_EQ(platform::leftAligned("ab", 4), "ab  ");
    EXPECT_EQ(platform::rightAligned("12345", 3), "12345");
    EXPECT_EQ(platform::leftAligned("12345", 3), "12345");
}

} // namespace

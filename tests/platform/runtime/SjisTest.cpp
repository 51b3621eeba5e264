#include "platform/text/Sjis.h"

#include <gtest/gtest.h>

namespace {

struct CutCase {
    const char* utf8;
    std::size_t n;
    const char* expectedUtf8;
};

// Widths count bytes: kanji are two, half-width katakana one; a cut must never leave half a
// character behind.
TEST(Sjis, CutsAtCharacterBoundaries)
{
    // clang-format off
    const CutCase cases[] = {
        {"石垣島", 4, "石垣"}, {"石垣島", 5, "石垣"}, {"ﾎﾟﾛﾅｲｽｸ", 3, "ﾎﾟﾛ"},
        {"a石", 2, "a"},       {"a石", 3, "a石"},    {"", 3, ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(platform::sjisCut(platform::sjis(c.utf8), c.n), platform::sjis(c.expectedUtf8))
            << c.utf8 << " cut at " << c.n;
}

TEST(Sjis, CountsBytesPerCharacter)
{
    EXPECT_EQ(platform::sjis("ﾎﾟﾛﾅｲｽｸ").size(), 7u);
    EXPECT_EQ(platform::sjis("富士山").size(), 6u);
    const std::string mixed = platform::sjis("a石ｱ");
    EXPECT_EQ(platform::sjisCharLength(mixed, 0), 1u);
    EXPECT_EQ(platform::sjisCharLength(mixed, 1), 2u);
    EXPECT_EQ(platform::sjisCharLength(mixed, 3), 1u);
    EXPECT_EQ(platform::sjisPreviousChar(mixed, 3), 1u);
}

// Code page 932 is needed: plain SHIFT_JIS cannot hold the wave dash and the minus sign that
// the program's own texts use.
TEST(Sjis, HoldsWaveDashAndFullWidthMinus)
{
    EXPECT_NO_THROW(platform::sjis("１～４の番号を入力して下さい"));
    EXPECT_NO_THROW(platform::sjis("気圧　－"));
    EXPECT_EQ(platform::sjisToUtf8(platform::sjis("気圧　－")), "気圧　－");
}

TEST(Sjis, DropsWhatItCannotHoldFromOutside)
{
    EXPECT_EQ(platform::utf8ToSjisLossy("a😀b"), "ab");
    std::string out = "unchanged";
    EXPECT_FALSE(platform::utf8ToSjisExact("😀", out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_THROW(platform::sjis("😀"), std::invalid_argument);
}

} // namespace

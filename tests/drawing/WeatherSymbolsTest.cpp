#include "drawing/WeatherSymbols.h"

#include "tests/drawing/DrawingFixture.h"
#include "tests/support/Golden.h"

#include <gtest/gtest.h>

namespace nimro10 {
namespace {

TEST(WeatherSymbols, SheetOfAllElevenSymbolsMatchesGolden)
{
    ProgramState s;
    platform::Machine m;
    WeatherSymbols symbols(s, m);
    for (INTEGER code = 0; code <= 10; ++code)
        symbols.TenkiKigou(20.0f + 20.0f * code, 20.0f, code);
    // The same sheet at half-pixel centres shows how the glyphs round.
    for (INTEGER code = 0; code <= 10; ++code)
        symbols.TenkiKigou(20.5f + 20.0f * code, 44.5f, code);
    testing_support::expectPageMatchesGolden(m.graphics, 0, "drawing/weather_symbols",
                                             {0, 0, 240, 60});
}

TEST(WeatherSymbols, CodesOutsideTheListAddNothingToTheCircle)
{
    ProgramState s;
    platform::Machine bare, other;
    WeatherSymbols(s, bare).TenkiKigou(100, 100, 0);
    for (const INTEGER code : {INTEGER{-1}, INTEGER{11}, INTEGER{200}}) {
        other.graphics.clearPage(0);
        WeatherSymbols(s, other).TenkiKigou(100, 100, code);
        EXPECT_TRUE(test::samePage(bare.graphics, other.graphics)) << "code " << code;
    }
}

TEST(WeatherSymbols, SymbolsAreWhiteUnderTheGreyPaletteAndBrownOtherwise)
{
    struct Case {
        INTEGER monoMode;
        std::uint8_t colour;
    };
    for (const Case c : {Case{-1, 15}, Case{0, 6}, Case{1, 6}}) {
        ProgramState s;
        s.MonoMode = c.monoMode;
        platform::Machine m;
        WeatherSymbols(s, m).TenkiKigou(50, 50, 3);
        const auto lit = test::litPixels(m.graphics);
        ASSERT_FALSE(lit.empty());
        for (const auto& p : lit)
            ASSERT_EQ(p.colour, c.colour) << "MonoMode " << c.monoMode;
    }
}

TEST(WeatherSymbols, CommandSkipsUnlistedStationsAndRoundsStoredCodes)
{
    ProgramState s;
    s.TenkiIti(5, 0) = 60; // not a listed station: gets nothing
    s.TenkiIti(5, 1) = 60;
    s.TenkiIti(7, 0) = 100;
    s.TenkiIti(7, 1) = 100;
    s.TenkiData(7, 3) = 2.5f; // nearest, halves to even: 2 (cloudy), not 3 (rain)
    s.TenkiData(5, 3) = 3;
    platform::Machine m, expected;
    WeatherSymbols(s, m).drawWeatherSymbols();

    ProgramState plain;
    WeatherSymbols reference(plain, expected);
    reference.TenkiKigou(0, 0, 0); // the unset stations all sit at (0, 0)
    reference.TenkiKigou(100, 100, 2);
    EXPECT_TRUE(test::samePage(m.graphics, expected.graphics));
}

} // namespace
} // namespace nimro10

#include "data/builtin_tables.h"
#include "drawing/Fronts.h"
#include "drawing/MapDrawing.h"
#include "drawing/WeatherSymbols.h"
#include "drawing/WindSymbols.h"
#include "platform/text/Sjis.h"
#include "tests/support/Golden.h"

#include <gtest/gtest.h>

namespace nimro10 {
namespace {

// A winter monsoon over the built-in stations: north-westerly winds everywhere, snow on the
// Sea of Japan side (west of x = 250), fair weather on the Pacific side, one ship and a cold
// front off the Pacific coast. The arrows must point up and to the left.
TEST(WinterMap, MapWithSymbolsWindsAndAColdFrontMatchesGolden)
{
    ProgramState s;
    initialiseState(s);
    for (int i = 0; i < s.TenkiSuu; ++i) {
        s.TenkiData(i, 1) = 2; // 北西
        s.TenkiData(i, 2) = static_cast<SINGLE>(3 + i % 4);
        s.TenkiData(i, 3) = s.TenkiIti(i, 0) < 250 ? 4.0f : 1.0f;
    }
    s.SenpakuSuu = 1;
    s.SenpakuData(0, 1) = 1;
    s.SenpakuData(0, 2) = 7;
    s.SenpakuData(0, 3) = 3;
    s.TitenIti(s.TenkiSuu + 1, 0) = 330;
    s.TitenIti(s.TenkiSuu + 1, 1) = 300;
    const std::string cold = platform::sjis("寒冷前線");
    const LONG front[][2] = {{300, 250}, {340, 290}, {390, 340}};
    for (int k = 0; k < 3; ++k) {
        const int i = s.TenkiSuu + 2 + k;
        s.TitenName(i) = cold;
        s.TitenIti(i, 0) = front[k][0];
        s.TitenIti(i, 1) = front[k][1];
    }
    s.TitenLast = s.TenkiSuu + 4;

    platform::Machine m;
    MapDrawing(s, m).TizuHyouzi();
    WeatherSymbols(s, m).drawWeatherSymbols();
    WindSymbols(s, m).drawWindSymbols();
    Fronts(s, m).drawFronts();
    testing_support::expectPageMatchesGolden(m.graphics, 0, "drawing/winter_map", {0, 0, 400, 400});
}

} // namespace
} // namespace nimro10

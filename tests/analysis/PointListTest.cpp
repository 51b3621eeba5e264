#include "AnalysisFixture.h"
#include "data/isobar_file.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace nimro10::test {
namespace {

TEST(IdoHankei, BandEdgesStepsAndOutsideGiveTheTabledRadius)
{
    struct Case {
        float lat, radius;
    };
    const Case cases[] = {
        {9.9f, 0},    {10, 657},    {14, 617},       {15, 607},    {20, 559},  {25, 511}, {30, 465},
        {35, 421},    {36, 412.2f}, {40, 379},       {44, 345.4f}, {45, 339},  {49, 307}, {50, 303},
        {54, 272.6f}, {55, 267},    {55.5f, 263.6f}, {56, 260.2f}, {56.1f, 0}, {57, 0},   {0, 0}};
    AnalysisRig rig;
    for (const Case& c : cases) {
        SINGLE r = -1;
        rig.analysis.IdoHankei(c.lat, r);
        EXPECT_FLOAT_EQ(r, c.radius) << "latitude " << c.lat;
    }
}

// Ship and fishery latitudes are whole degrees: each must be drawn north of the one below it,
// also across the last band's edge at 55 degrees.
TEST(IdoHankei, EveryWholeDegreeLiesNorthOfTheOneBelow)
{
    AnalysisRig rig;
    SINGLE south = 0;
    rig.analysis.IdoHankei(10, south);
    for (int lat = 11; lat <= 56; ++lat) {
        SINGLE r = 0;
        rig.analysis.IdoHankei(static_cast<SINGLE>(lat), r);
        EXPECT_LT(r, south) << "latitude " << lat;
        south = r;
    }
}

TEST(TitenSet, ShipPositionsAreRoundedToWholeDegreesThenProjected)
{
    struct Case {
        float lon, lat;
        LONG x, y;
    };
    const Case cases[] = {
        {135, 35, 263, 184},    {140, 36, 295, 174},    {135, 40, 263, 142}, {135, 50, 263, 66},
        {135, 54, 263, 36},     {135, 55, 263, 30},     {135, 56, 263, 23},  {135, 20, 263, 322},
        {135, 35.5f, 263, 175}, {135, 36.5f, 263, 175}, {135, 9, 0, 0},      {135, 57, 0, 0},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        AnalysisRig rig;
        rig.s().SenpakuSuu = 1;
        rig.s().SenpakuIti(0, 0) = c.lon;
        rig.s().SenpakuIti(0, 1) = c.lat;
        rig.s().SenpakuData(0, 4) = 1000;
        rig.analysis.TitenSet();
        EXPECT_EQ(rig.s().TitenIti(55, 0), c.x) << c.lon << " E " << c.lat << " N";
        EXPECT_EQ(rig.s().TitenIti(55, 1), c.y) << c.lon << " E " << c.lat << " N";
        EXPECT_EQ(rig.s().TitenKiatu(55, 4), 100000) << "the pressure enters the list anyway";
    }
}

TEST(TitenSet, ListLayoutPlaceholderAndFisheryAfterShipsWithHalfEvenPressures)
{
    AnalysisRig rig;
    rig.station(0, 100.5f, 200.5f, 1013.25f);
    rig.s().SenpakuSuu = 0;
    rig.s().GyogyouSuu = 1;
    rig.fishery(0, "高気圧", 135, 35, 1030.5f);
    rig.s().TitenName(54) = platform::sjis("低気圧"); // left by an earlier isobar-file load
    rig.s().KiatuGrid(3, 4) = 5;
    rig.s().WorkGrid(25, 25) = 7;
    rig.analysis.TitenSet();
    const ProgramState& s = rig.s();
    EXPECT_EQ(s.TitenIti(0, 0), 100);
    EXPECT_EQ(s.TitenIti(0, 1), 200);
    EXPECT_EQ(s.TitenKiatu(0, 4), 101325);
    EXPECT_EQ(s.TitenKiatu(54, 4), 0);
    EXPECT_EQ(s.TitenName(54), "") << "a stale centre name at the placeholder";
    EXPECT_EQ(s.TitenLast, 55);
    EXPECT_EQ(s.TitenIti(55, 0), 263);
    EXPECT_EQ(s.TitenIti(55, 1), 184);
    EXPECT_EQ(s.TitenKiatu(55, 4), 103050);
    EXPECT_EQ(s.TitenName(55), platform::sjis("高気圧"));
    EXPECT_EQ(s.KiatuGrid(3, 4), 0);
    EXPECT_EQ(s.WorkGrid(25, 25), 0);
}

TEST(TitenSet, StaleNamesAtShipEntriesAreCleared)
{
    AnalysisRig rig;
    rig.s().SenpakuSuu = 2;
    rig.s().TitenName(56) = platform::sjis("台風");
    rig.analysis.TitenSet();
    EXPECT_EQ(rig.s().TitenName(56), "");
}

TEST(MergedList, CountsBeyondOneHundredAndOneEntriesAreRefusedAndNeverWritten)
{
    AnalysisRig rig;
    rig.s().SenpakuSuu = 30;
    rig.s().GyogyouSuu = 16;
    EXPECT_TRUE(mergedListFits(rig.s()));
    rig.s().GyogyouSuu = 17;
    EXPECT_FALSE(mergedListFits(rig.s()));
    rig.s().SenpakuSuu = 101;
    rig.s().GyogyouSuu = 101;
    rig.analysis.TitenSet(); // must not throw or write past index 100
    EXPECT_LE(rig.s().TitenLast, 100);
}

TEST(CountStationPressures, CountsOnlyStationRowsWithAPositivePressure)
{
    AnalysisRig rig;
    rig.s().TenkiData(0, 4) = 1000;
    rig.s().TenkiData(53, 4) = 990;
    rig.s().TenkiData(54, 4) = 990; // beyond TenkiSuu
    rig.s().TenkiData(5, 4) = -3;
    rig.s().SenpakuSuu = 1;
    rig.s().SenpakuData(0, 4) = 1000;
    EXPECT_EQ(countStationPressures(rig.s()), 2);
}

// Every latitude and longitude the fishery form accepts projects to a position the isobar
// file loader takes back, and the bounds are reached: a saved centre must load again.
TEST(ItiHenkan, EveryAcceptedPositionLandsWithinTheIsobarFileBounds)
{
    AnalysisRig rig;
    LONG minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (LONG lat = 14; lat <= 60; ++lat)
        for (LONG lon = 100; lon <= 168; ++lon) {
            rig.s().TitenIti(55, 0) = lon;
            rig.s().TitenIti(55, 1) = lat;
            rig.analysis.ItiHenkan(55, 55);
            minX = std::min(minX, rig.s().TitenIti(55, 0));
            maxX = std::max(maxX, rig.s().TitenIti(55, 0));
            minY = std::min(minY, rig.s().TitenIti(55, 1));
            maxY = std::max(maxY, rig.s().TitenIti(55, 1));
        }
    EXPECT_EQ(minX, LowestEntryX);
    EXPECT_EQ(maxX, HighestEntryX);
    EXPECT_EQ(minY, LowestEntryY);
    EXPECT_EQ(maxY, HighestEntryY);
}

} // namespace
} // namespace nimro10::test

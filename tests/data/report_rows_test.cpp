#include "DataTestSupport.h"
#include "data/isobar_file.h"
#include "data/report_rows.h"

#include <gtest/gtest.h>

namespace nimro10 {
namespace {

using platform::sjis;

TEST(EraseData, ClearsRowsListsGridCountsAndDerivedEntries)
{
    ProgramState s = test::startedState();
    s.TenkiData(5, 4) = 1012;
    s.stationList.replace(5, stationListLine(s, 5));
    test::addShip(s, 34, 135, 6, 5, 3, 1008);
    test::addShip(s, 35, 136, 6, 5, 3, 1006);
    test::addFishery(s, "低気圧", 40, 145, 996);
    s.KansokubiText = "x";
    s.KiatuGrid(0, 0) = 101300;
    s.WorkGrid(25, 25) = 7;
    s.TitenName(57) = sjis("低気圧");
    s.TitenLast = 57;
    eraseData(s);
    EXPECT_EQ(s.stationList.count(), 54);
    EXPECT_EQ(s.stationList.item(5), sjis("福江"));
    EXPECT_EQ(s.TenkiData(5, 4), 0);
    EXPECT_EQ(s.shipList.count(), 0);
    EXPECT_EQ(s.fisheryList.count(), 0);
    EXPECT_EQ(s.SenpakuData(1, 4), 0);
    EXPECT_EQ(s.GyogyouData(0, 4), 0);
    EXPECT_EQ(s.SenpakuIti(1, 1), 35); // positions are not part of the erase
    EXPECT_EQ(s.SenpakuSuu, 0);
    EXPECT_EQ(s.GyogyouSuu, 0);
    EXPECT_EQ(s.TitenLast, 54);
    EXPECT_EQ(s.TitenName(57), "");
    EXPECT_EQ(s.TitenName(53), sjis("富士山")) << "the station names stay";
    EXPECT_TRUE(s.KansokubiText.empty());
    EXPECT_EQ(s.KiatuGrid(0, 0), 0);
    EXPECT_EQ(s.WorkGrid(25, 25), 0);
}

TEST(EraseData, CountsSetByAnIsobarLoadDoNotRunPastTheLists)
{
    // An isobar file load sets GyogyouSuu to its entry count and SenpakuSuu to 0 while the
    // lists keep their lines; the erase must still empty both lists and stay in bounds.
    ProgramState s = test::startedState();
    test::addShip(s, 34, 135, 6, 5, 3, 1008);
    s.SenpakuSuu = 0;
    s.GyogyouSuu = 40;
    eraseData(s);
    EXPECT_EQ(s.shipList.count(), 0);
    EXPECT_EQ(s.SenpakuData(0, 4), 0);
}

TEST(RowLimit, NewRowsStopAtTheRowAndMergedBounds)
{
    struct Case {
        int ships, fishery;
        bool shipAllowed, fisheryAllowed;
    };
    const Case cases[] = {
        {0, 0, true, true},     {45, 0, true, true}, // 54 + 1 + 45 + 1 = 101
        {46, 0, false, false},                       // the merged list is full
        {20, 26, false, false}, {20, 25, true, true},
    };
    for (const Case& c : cases) {
        ProgramState s = test::startedState();
        for (int i = 0; i < c.ships; ++i)
            test::addShip(s, 30, 130, 0, 0, 0, 0);
        for (int i = 0; i < c.fishery; ++i)
            test::addFishery(s, "等圧線", 30, 130, 1000);
        EXPECT_EQ(mayAddRow(s, ReportKind::Ship), c.shipAllowed) << c.ships << "+" << c.fishery;
        EXPECT_EQ(mayAddRow(s, ReportKind::Fishery), c.fisheryAllowed)
            << c.ships << "+" << c.fishery;
    }
}

} // namespace
} // namespace nimro10

#include "data/builtin_tables.h"
#include "forms/entry_rows.h"
#include "platform/text/Sjis.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using nimro10::ProgramState;
using platform::sjis;

ProgramState freshState()
{
    ProgramState s;
    nimro10::initialiseState(s);
    return s;
}

nimro10::ShipFields shipAt(const char* latitude)
{
    nimro10::ShipFields f;
    f.latitude = latitude;
    f.longitude = "135";
    f.direction = 6;
    f.directionText = sjis("南西");
    f.force = "5";
    f.weather = 3;
    f.weatherText = sjis("雨");
    f.pressure = "1008";
    return f;
}

void fillShips(ProgramState& s, int rows)
{
    for (int i = 0; i < rows; ++i) {
        s.shipList.select(s.shipList.count() - 1);
        nimro10::enterShipRow(s, shipAt(std::to_string(20 + i).c_str()));
    }
}

struct TargetCase {
    int rows;
    int selected;
    int target;
    int selectedAfter;
};

// The ship form appends on the last row and replaces elsewhere; getting the rule wrong
// overwrites a report the user typed a minute ago.
TEST(ShipEntry, TargetRowAndSelectionFollowTheRule)
{
    const TargetCase cases[] = {
        {0, -1, 0, 0}, {1, -1, 1, 1}, {3, -1, 3, 3}, {3, 1, 1, 2}, {3, 2, 3, 3}, {1, 0, 1, 1},
    };
    for (const auto& c : cases) {
        ProgramState s = freshState();
        fillShips(s, c.rows);
        s.shipList.select(c.selected);
        EXPECT_EQ(nimro10::shipTargetRow(s.shipList), c.target)
            << c.rows << " rows, " << c.selected;
        nimro10::enterShipRow(s, shipAt("40"));
        EXPECT_EQ(s.SenpakuIti(c.target, 1), 40) << c.rows << " rows, " << c.selected;
        EXPECT_EQ(s.shipList.selected(), c.selectedAfter) << c.rows << " rows, " << c.selected;
        EXPECT_EQ(s.SenpakuSuu, s.shipList.count());
    }
}

// A calm ship keeps its direction code while the row shows three full-width blanks.
TEST(ShipEntry, CalmRowHidesTheDirectionButKeepsItsCode)
{
    ProgramState s = freshState();
    auto f = shipAt("34");
    f.force = "0";
    nimro10::enterShipRow(s, f);
    EXPECT_EQ(s.SenpakuData(0, 1), 6);
    EXPECT_EQ(s.shipList.item(0), "  34 135" + sjis("　　　") + "  0 " + sjis("雨") + "     1008");
}

// Deleting must keep list row i and table index i describing the same report.
TEST(ShipEntry, DeletingAMiddleRowMovesLaterRowsUp)
{
    ProgramState s = freshState();
    fillShips(s, 3);
    s.shipList.select(1);
    nimro10::deleteShipRow(s);
    EXPECT_EQ(s.shipList.count(), 2);
    EXPECT_EQ(s.SenpakuIti(0, 1), 20);
    EXPECT_EQ(s.SenpakuIti(1, 1), 22);
    EXPECT_EQ(s.SenpakuIti(2, 1), 0);
    EXPECT_EQ(s.shipList.selected(), 0);
    EXPECT_EQ(s.SenpakuSuu, 2);

    s.shipList.select(-1);
    nimro10::deleteShipRow(s);
    EXPECT_EQ(s.shipList.count(), 2);
}

// Rows beyond the 101 the tables hold must be refused, not written past the arrays.
TEST(ShipEntry, RowBeyondTheBoundsIsRefused)
{
    ProgramState s = freshState();
    fillShips(s, 46); // 54 stations + placeholder + 46 ships fill the 101 merged entries
    s.shipList.select(s.shipList.count() - 1);
    EXPECT_EQ(nimro10::enterShipRow(s, shipAt("30")), nimro10::RowEntry::Refused);
    EXPECT_EQ(s.shipList.count(), 46);
}

nimro10::FisheryFields fishery(const char* kindUtf8, int kind, const char* latitude,
                               const char* pressure = "1008")
{
    return {latitude, "140", pressure, kind, sjis(kindUtf8)};
}

std::vector<std::string> kinds(const ProgramState& s)
{
    std::vector<std::string> out;
    for (int i = 0; i < s.fisheryList.count(); ++i)
        out.push_back(platform::sjisToUtf8(s.GyogyouSyurui(i)));
    return out;
}

// A front entered after 中心から must start at the low's centre: the marker becomes its first
// point. Any other kind drops the marker and takes its place.
TEST(FisheryEntry, MarkerBecomesTheFrontsFirstPointOrIsDropped)
{
    using V = std::vector<std::string>;
    ProgramState s = freshState();
    nimro10::enterFisheryRow(s, fishery("高気圧", 0, "40", "1030"));
    nimro10::enterFisheryRow(s, fishery("低気圧", 1, "42", "996"));
    nimro10::enterMarkerRow(s, nimro10::Marker::FromCentre);
    EXPECT_EQ(kinds(s), (V{"高気圧", "低気圧", "中心から"}));
    EXPECT_EQ(s.GyogyouIti(2, 1), 42);
    EXPECT_EQ(s.fisheryList.item(2), "  42 140      " + sjis("中心から"));

    nimro10::enterFisheryRow(s, fishery("温暖前線", 3, "40"));
    EXPECT_EQ(kinds(s), (V{"高気圧", "低気圧", "温暖前線", "温暖前線"}));
    EXPECT_EQ(s.GyogyouData(3, 4), 0);
    EXPECT_EQ(s.fisheryList.item(2), "  42 140      " + sjis("中心から"));
    EXPECT_EQ(s.GyogyouSuu, 4);

    nimro10::enterMarkerRow(s, nimro10::Marker::FromThere);
    nimro10::enterFisheryRow(s, fishery("高気圧", 0, "30", "1020"));
    EXPECT_EQ(kinds(s), (V{"高気圧", "低気圧", "温暖前線", "温暖前線", "高気圧"}));
    EXPECT_EQ(s.fisheryList.selected(), 4);
}

// The markers only follow a low (or, for そこから, a front point); elsewhere they do nothing.
TEST(FisheryEntry, MarkersNeedALowOrAFrontBeforeThem)
{
    ProgramState s = freshState();
    nimro10::enterFisheryRow(s, fishery("高気圧", 0, "40", "1030"));
    nimro10::enterMarkerRow(s, nimro10::Marker::FromCentre);
    EXPECT_EQ(s.fisheryList.count(), 1);
    s.fisheryList.select(-1);
    nimro10::enterMarkerRow(s, nimro10::Marker::FromThere);
    EXPECT_EQ(s.fisheryList.count(), 1);
    // With the first of two rows selected the target is row 0: there is no row before it.
    s.fisheryList.select(0);
    nimro10::enterFisheryRow(s, fishery("低気圧", 1, "42", "996"));
    ASSERT_EQ(s.fisheryList.count(), 2);
    s.fisheryList.select(0);
    nimro10::enterMarkerRow(s, nimro10::Marker::FromCentre);
    EXPECT_EQ(s.fisheryList.count(), 2);
}

// A front point carries no pressure whatever the pressure field holds.
TEST(FisheryEntry, FrontPointsStoreNoPressureAndNothingSelectedAppends)
{
    ProgramState s = freshState();
    nimro10::enterFisheryRow(s, fishery("寒冷前線", 4, "35"));
    EXPECT_EQ(s.GyogyouData(0, 4), 0);
    EXPECT_EQ(s.fisheryList.item(0), "  35 140      " + sjis("寒冷前線"));
    nimro10::enterFisheryRow(s, fishery("低気圧", 1, "36", "1000"));
    s.fisheryList.select(-1);
    nimro10::enterFisheryRow(s, fishery("台風", 2, "20", "950"));
    EXPECT_EQ(platform::sjisToUtf8(s.GyogyouSyurui(0)), "寒冷前線");
    EXPECT_EQ(platform::sjisToUtf8(s.GyogyouSyurui(2)), "台風");
    EXPECT_EQ(s.fisheryList.count(), 3);
    EXPECT_EQ(s.fisheryList.selected(), 2);
}

// A fishery list holding these kinds (UTF-8), row i at latitude 30 + i.
ProgramState fisheryWith(const std::vector<std::string>& kindsUtf8)
{
    ProgramState s = freshState();
    for (std::size_t i = 0; i < kindsUtf8.size(); ++i) {
        const int row = static_cast<int>(i);
        s.GyogyouSyurui(row) = sjis(kindsUtf8[i]);
        s.GyogyouIti(row, 1) = static_cast<float>(30 + row);
        s.GyogyouIti(row, 0) = 140;
        s.fisheryList.add(sjis(kindsUtf8[i]));
    }
    return s;
}

enum class Action { High, Typhoon, WarmFront, Centre, There };

void act(ProgramState& s, Action a)
{
    switch (a) {
    case Action::High:
        nimro10::enterFisheryRow(s, fishery("高気圧", 0, "40", "1030"));
        break;
    case Action::Typhoon:
        nimro10::enterFisheryRow(s, fishery("台風", 2, "20", "950"));
        break;
    case Action::WarmFront:
        nimro10::enterFisheryRow(s, fishery("温暖前線", 3, "38"));
        break;
    case Action::Centre:
        nimro10::enterMarkerRow(s, nimro10::Marker::FromCentre);
        break;
    case Action::There:
        nimro10::enterMarkerRow(s, nimro10::Marker::FromThere);
        break;
    }
}

struct FisheryCase {
    std::vector<std::string> before;
    int selected;
    Action action;
    std::vector<std::string> after;
    int selectedAfter;
};

// Which row the fishery buttons work on, and what the markers do to the rows around them; a
// wrong target overwrites a centre or leaves a marker where a front should start.
TEST(FisheryEntry, TargetRowsAndMarkersFollowTheRule)
{
    using A = Action;
    // The kinds, short so that the table stays within the page.
    const std::string Hi = "高気圧", Lo = "低気圧", Cold = "寒冷前線", Warm = "温暖前線",
                      Ty = "台風", Centre = "中心から", There = "そこから";
    // clang-format off
    const FisheryCase cases[] = {
        {{},               -1, A::High,      {Hi},                  0},
        {{Hi, Lo},         -1, A::Typhoon,   {Hi, Lo, Ty},          2},
        {{Hi, Lo, Cold},    0, A::Typhoon,   {Ty, Lo, Cold},        1},
        {{Hi, Lo},          1, A::Typhoon,   {Hi, Lo, Ty},          2},
        {{Hi},              0, A::Centre,    {Hi},                  0},
        {{Lo},             -1, A::Centre,    {Lo},                 -1},
        {{Lo},              0, A::Centre,    {Lo, Centre},          1},
        {{Hi, Warm},        1, A::There,     {Hi, Warm, There},     2},
        {{Hi, Warm},        1, A::Centre,    {Hi, Warm},            1},
        {{Hi, Lo, Centre},  2, A::High,      {Hi, Lo, Hi},          2},
        {{Hi, Lo, Centre},  2, A::WarmFront, {Hi, Lo, Warm, Warm},  3},
    };
    // clang-format on
    for (const auto& c : cases) {
        ProgramState s = fisheryWith(c.before);
        s.fisheryList.select(c.selected);
        const std::string name = ::testing::PrintToString(c.before) + " selected " +
                                 std::to_string(c.selected) + " action " +
                                 std::to_string(static_cast<int>(c.action));
        act(s, c.action);
        EXPECT_EQ(kinds(s), c.after) << name;
        EXPECT_EQ(s.fisheryList.selected(), c.selectedAfter) << name;
    }
}

// A marker takes the position of the row before it, so the front starts at the low's centre.
TEST(FisheryEntry, MarkerRowTakesThePositionBeforeIt)
{
    ProgramState s = fisheryWith({"高気圧", "低気圧"});
    s.fisheryList.select(1);
    nimro10::enterMarkerRow(s, nimro10::Marker::FromCentre);
    EXPECT_EQ(s.GyogyouIti(2, 1), 31);
    EXPECT_EQ(s.GyogyouIti(2, 0), 140);
    EXPECT_EQ(s.GyogyouData(2, 4), 0);
    EXPECT_EQ(s.fisheryList.item(2), "  31 140      " + sjis("中心から"));
}

// A refused front point must leave the marker before it as it was.
TEST(FisheryEntry, RefusedRowLeavesTheMarkerAlone)
{
    std::vector<std::string> full(45, "高気圧");
    full.back() = "低気圧";
    full.push_back("中心から"); // 54 stations + placeholder + 46 rows fill the merged list
    ProgramState s = fisheryWith(full);
    s.fisheryList.select(45);
    EXPECT_EQ(nimro10::enterFisheryRow(s, fishery("温暖前線", 3, "38")),
              nimro10::RowEntry::Refused);
    EXPECT_EQ(platform::sjisToUtf8(s.GyogyouSyurui(45)), "中心から");
    EXPECT_EQ(s.fisheryList.count(), 46);
}

// The station form rewrites the selected row and moves on; on the last station it stays.
TEST(StationEntry, WritesTheRowAndMovesTheSelection)
{
    ProgramState s = freshState();
    for (int i = 0; i < s.TenkiSuu; ++i)
        s.stationList.add(s.TitenName(i));
    nimro10::StationFields f{15, sjis("北北東"), "3", 1, sjis("晴れ"), "1013", "20"};
    f.direction = 0;
    f.directionText = sjis("北");
    nimro10::enterStationRow(s, f);
    EXPECT_EQ(s.stationList.item(0),
              sjis("石垣島") + "  " + sjis("北") + "      3 " + sjis("晴れ") + "   1013 20");
    EXPECT_EQ(s.stationList.item(0).size(), 32u);
    EXPECT_EQ(s.stationList.selected(), 1);
    s.stationList.select(53);
    f.force = "0";
    nimro10::enterStationRow(s, f);
    EXPECT_EQ(s.stationList.selected(), 53);
    EXPECT_EQ(s.TenkiData(53, 1), 0);
    EXPECT_EQ(s.TenkiData(53, 3), 1); // pressure and temperature are not 0: weather kept
}

} // namespace

#include "drawing/Overlay.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace nimro10 {
namespace {

bool stationVisited(const std::vector<OverlayPoint>& points, int station)
{
    return std::any_of(points.begin(), points.end(), [station](const OverlayPoint& p) {
        return p.source == OverlaySource::Station && p.row == station;
    });
}

TEST(OverlayOrder, StationsOutsideTheListedOnesAndTheSummitGetNoSymbol)
{
    ProgramState s; // 54 stations; the last one is the summit station
    const auto points = overlayPoints(s);
    struct Case {
        int station;
        bool visited;
    };
    const Case cases[] = {
        {0, true},   {4, true},  {5, false},  {6, false}, {7, true},   {8, false},
        {10, false}, {11, true}, {12, false}, {39, true}, {40, false}, {42, false},
        {43, true},  {44, true}, {45, true},  {52, true}, {53, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stationVisited(points, c.station), c.visited) << "station " << c.station;
}

TEST(OverlayOrder, StationsComeInOrderThenShipsAtTheirMergedPositions)
{
    ProgramState s;
    s.SenpakuSuu = 2;
    s.TitenIti(55, 0) = 120;
    s.TitenIti(55, 1) = 130;
    s.TitenIti(56, 0) = 140;
    s.TitenIti(56, 1) = 150;
    s.SenpakuData(1, 3) = 3;
    s.TenkiIti(7, 0) = 11.5f;
    s.TenkiData(7, 1) = 2;

    const auto points = overlayPoints(s);
    std::vector<int> stations;
    for (const OverlayPoint& p : points)
        if (p.source == OverlaySource::Station)
            stations.push_back(p.row);
    const std::vector<int> expected = {0,  1,  2,  3,  4,  7,  11, 15, 19, 23, 27, 31,
                                       35, 39, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52};
    EXPECT_EQ(stations, expected);
    EXPECT_EQ(points[5].x, 11.5f);
    EXPECT_EQ(points[5].direction, 2.0f);

    ASSERT_EQ(points.size(), expected.size() + 2);
    const OverlayPoint& ship = points.back();
    EXPECT_EQ(ship.source, OverlaySource::Ship);
    EXPECT_EQ(ship.row, 1);
    EXPECT_EQ(ship.x, 140.0f);
    EXPECT_EQ(ship.y, 150.0f);
    EXPECT_EQ(ship.weather, 3.0f);
}

TEST(OverlayOrder, ShipsBeyondTheMergedListAreLeftOutInsteadOfReadOutOfBounds)
{
    ProgramState s;
    s.TenkiSuu = 98;
    s.SenpakuSuu = 5; // entries 99..103, of which only 99 and 100 exist
    const auto points = overlayPoints(s);
    const auto ships = std::count_if(points.begin(), points.end(), [](const OverlayPoint& p) {
        return p.source == OverlaySource::Ship;
    });
    EXPECT_EQ(ships, 2);
    EXPECT_EQ(points.back().row, 1);
}

} // namespace
} // namespace nimro10

#include "drawing/Overlay.h"

#include <algorithm>

namespace nimro10 {

namespace {

constexpr int LastRow = 100;

void addStation(const ProgramState& s, std::vector<OverlayPoint>& points, int i)
{
    points.push_back({OverlaySource::Station, i, s.TenkiIti(i, Col::X), s.TenkiIti(i, Col::Y),
                      s.TenkiData(i, Col::WindDirection), s.TenkiData(i, Col::WindForce),
                      s.TenkiData(i, Col::Weather)});
}

void addShip(const ProgramState& s, std::vector<OverlayPoint>& points, int k, int entry)
{
    points.push_back({OverlaySource::Ship, k, static_cast<SINGLE>(s.TitenIti(entry, Col::X)),
                      static_cast<SINGLE>(s.TitenIti(entry, Col::Y)),
                      s.SenpakuData(k, Col::WindDirection), s.SenpakuData(k, Col::WindForce),
                      s.SenpakuData(k, Col::Weather)});
}

} // namespace

std::vector<OverlayPoint> overlayPoints(const ProgramState& s)
{
    std::vector<OverlayPoint> points;
    for (int i = 0; i <= 4; ++i)
        addStation(s, points, i);
    for (int i = 7; i <= 43; i += 4)
        addStation(s, points, i);
    const int lastStation = std::min(s.TenkiSuu - 2, LastRow);
    for (int i = 44; i <= lastStation; ++i)
        addStation(s, points, i);
    for (int k = 0; k < s.SenpakuSuu && k <= LastRow; ++k) {
        const int entry = s.TenkiSuu + 1 + k;
        if (entry < 0 || entry > LastRow)
            break;
        addShip(s, points, k, entry);
    }
    return points;
}

} // namespace nimro10

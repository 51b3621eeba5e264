#pragma once

#include "data/ProgramState.h"

#include <cstdint>
#include <vector>

namespace nimro10 {

// What the weather-symbol and wind overlays share: the points they visit, in order, and the
// colour rule under the grey palette.

enum class OverlaySource { Station, Ship };

// One point an overlay draws at. Direction, force and weather are the row's columns 1, 2 and
// 3 as stored (not yet rounded).
struct OverlayPoint {
    OverlaySource source;
    int row;
    SINGLE x;
    SINGLE y;
    SINGLE direction;
    SINGLE force;
    SINGLE weather;
};

// The points in the order they are drawn: stations 0..4, then every fourth station 7..43,
// then stations 44..TenkiSuu - 2 at their table positions; then ship rows 0..SenpakuSuu - 1
// at their places TenkiSuu + 1 + k in the merged point list. The summit station (the last
// station row) and the stations between the every-fourth ones get nothing. Rows or list
// entries beyond the arrays are left out.
std::vector<OverlayPoint> overlayPoints(const ProgramState& s);

// Every overlay is white while the grey palette is in force (MonoMode = -1), otherwise it
// uses its own colour.
inline std::uint8_t overlayColour(const ProgramState& s, std::uint8_t own)
{
    return s.MonoMode == -1 ? std::uint8_t{15} : own;
}

} // namespace nimro10

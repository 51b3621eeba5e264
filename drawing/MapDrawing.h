#pragma once

#include "data/ProgramState.h"
#include "platform/Machine.h"

namespace nimro10 {

// The drawing surface's four small operations: clear the plane, draw the map outline, and
// switch between the default (colour) and the grey palette.
//
// The map area is x 0..399, y 0..399 of the graphics plane; the outline is the polyline table
// `TizuTen`, where a point with a zero coordinate separates one polyline from the next.
class MapDrawing {
  public:
    MapDrawing(ProgramState& state, platform::Machine& machine) : s(state), m(machine) {}

    // Sets MonoMode to 1 and clears graphics page 0 and the text plane. The palette stays.
    void GamenCls();
    // Loads the grey palette; MonoMode is not changed.
    void MonoPalette();
    // Restores the default palette; MonoMode is not changed.
    void ColorPalette();
    // Restores the default palette, sets MonoMode to 1 and draws the outline in colour 2 over
    // whatever the plane shows.
    void TizuHyouzi();

  private:
    ProgramState& s;
    platform::Machine& m;
};

} // namespace nimro10

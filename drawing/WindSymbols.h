#pragma once

#include "data/ProgramState.h"
#include "platform/Machine.h"

namespace nimro10 {

// Wind arrows in the Japanese style. The shaft starts 6 pixels from the point, just outside
// the weather circle, and points towards where the wind comes from; one feather stands on the
// shaft per step of force 1..6, 4 pixels apart, the outermost one longer; forces 7..12 add
// feathers on the other side, from the tip inwards.
//
// Direction code d counts sixteenths of a turn anticlockwise from north (4 west, 8 south,
// 12 east). The angle is corrected for the conic map: meridians converge on the pole point
// (263, -265) above the map, so north at a station points along the line towards that point.
// Drawn in brown, or white under the grey palette.
class WindSymbols {
  public:
    WindSymbols(ProgramState& state, platform::Machine& machine) : s(state), m(machine) {}

    // Draws one arrow for a point at (x, y). Directions outside 0..15 and force 0 draw
    // nothing; a force below 0 or above 12 draws the full force-12 arrow.
    void HuuryokuKigou(SINGLE x, SINGLE y, INTEGER direction, INTEGER force);

    // The wind command: one arrow at each station and ship point of the overlay order, with
    // direction and force rounded to the nearest integer. It does not hide the forms.
    void drawWindSymbols();

  private:
    ProgramState& s;
    platform::Machine& m;
};

} // namespace nimro10

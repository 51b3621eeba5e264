#pragma once

#include "data/ProgramState.h"
#include "platform/Machine.h"

#include <cstdint>

namespace nimro10 {

// Fronts of the fishery report, drawn from the merged point list: every maximal run of
// consecutive entries of one front kind is a polyline, each segment drawn on its own. Warm
// fronts carry filled half discs on the upper side of the line (the left of a segment that runs
// left to right), cold fronts filled triangles on the lower side, stationary fronts both, and
// occluded fronts are a plain line. Symbols start at the left end of each segment and repeat
// every spacing along it.
//
// Coordinates are map pixels; a segment with an end point on or left of/above the map's edge
// (a coordinate 0 or negative) is not drawn.
class Fronts {
  public:
    Fronts(ProgramState& state, platform::Machine& machine) : s(state), m(machine) {}

    // A segment with half discs of radius size, one every spacing pixels along the line, while
    // a quarter spacing of the segment remains beyond it. A vertical segment has none.
    void OndanZensen(LONG x1, LONG y1, LONG x2, LONG y2, INTEGER size, INTEGER spacing,
                     INTEGER colour);
    // A segment with triangles of base 2 h and height h (h = size 4 / 3 rounded), one every
    // spacing pixels, while half a spacing remains. Vertical and horizontal segments have none.
    void KanreiZensen(LONG x1, LONG y1, LONG x2, LONG y2, INTEGER size, INTEGER spacing,
                      INTEGER colour);
    // A plain segment.
    void HeisokuZensen(LONG x1, LONG y1, LONG x2, LONG y2, INTEGER colour);

    // The front command's drawing: every front segment of the merged list, then the grey
    // palette again while it is in force. Hiding the forms is the caller's.
    void drawFronts();

  private:
    // Draws the segment's line when both ends lie on the map and orders the ends left to
    // right. False when nothing was drawn or the segment is vertical: it then gets no symbols.
    bool lineForSymbols(LONG& x1, LONG& y1, LONG& x2, LONG& y2, std::uint8_t colour);
    void drawSegment(int i, int j);

    ProgramState& s;
    platform::Machine& m;
};

} // namespace nimro10

#pragma once

#include "data/ProgramState.h"
#include "drawing/MapDrawing.h"
#include "platform/Machine.h"

#include <optional>

namespace nimro10 {

// Cloud cross-sections: bar charts of the satellite picture's brightness along a grid column
// or row. Brightness is always read from the clean copy of the picture kept in graphics page 1,
// so overlays drawn on page 0 do not disturb it. Bars are 2 pixels per brightness level.
class CloudSection {
  public:
    CloudSection(ProgramState& state, platform::Machine& machine, MapDrawing& mapDrawing)
        : s(state), m(machine), map(mapDrawing)
    {
    }

    // North-south profile of pixel column x = 16 gx, drawn left of the column in a double white
    // frame: one horizontal bar per pixel row y = 33..394, growing leftwards from x - 6.
    void DanmenTate(LONG gx, LONG gy);
    // East-west profile of pixel row y = 16 gy, drawn above the row: one vertical bar per pixel
    // column x = 5..394, growing upwards from y - 7.
    void DanmenYoko(LONG gx, LONG gy);
    // Copies the clean picture (page 1) back onto page 0 and loads the grey palette.
    void DanmenModosu();

  private:
    ProgramState& s;
    platform::Machine& m;
    MapDrawing& map;
};

// The grid node a press on the cell (column X, row Y) selects: nothing right of column 50;
// gx = X / 2 and gy = Y + 1, both rounded to the nearest integer with halves to the even
// neighbour.
struct SectionNode {
    LONG gx;
    LONG gy;
};
std::optional<SectionNode> sectionNodeForPress(double column, double row);

} // namespace nimro10

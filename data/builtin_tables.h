#pragma once

#include "data/ProgramState.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nimro10 {

// Stations of the built-in station table and points of the map polyline table.
constexpr int StationCount = 54;
constexpr int MapPointCount = 332;

// The built-in station and map table, kept as one sequence of text items that is read once,
// in order, from its start: per station a name and its map position x, y; then per map point
// x, y. Items are separated by ","; blanks and line ends around an item are dropped.
//
// Invariant: next() never reads past the end; after the last item it gives empty texts.
class BuiltInTableReader {
  public:
    void rewind() { m_pos = 0; }
    // The next item as it is stored (UTF-8), blanks around it dropped.
    std::string_view next();
    // The next item as a Shift-JIS text.
    std::string nextText();
    // The numeric value of the next item (leading blanks ignored; no number gives 0).
    float nextNumber();

  private:
    std::size_t m_pos = 0;
};

// The sixteen wind directions, anticlockwise from north (index 4 is 西, 12 is 東), Shift-JIS.
const std::vector<std::string>& directionNames();
// The eleven weather kinds (index 10 is 不明), Shift-JIS.
const std::vector<std::string>& weatherNames();
// The eight fishery kinds (高気圧 .. 等圧線), Shift-JIS.
const std::vector<std::string>& fisheryKindNames();

// Start-up of the program-wide state: every array zero or empty, the scalars at their
// start-up values (54 stations, grid 25 x 25 at a pitch of 16, interval 2 hPa, offset 1 hPa,
// TitenLast 0), then the station names and positions and the map points read from the
// built-in table. The entry forms' row lists are left empty; their load routines fill them.
void initialiseState(ProgramState& state);

} // namespace nimro10

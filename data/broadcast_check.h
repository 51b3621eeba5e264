#pragma once

#include "data/ProgramState.h"
#include "platform/dosfs/FileSystem.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nimro10 {

using platform::dosfs::Status;

// What a typed chart lacks or holds otherwise than the broadcast says.
struct BroadcastCheck {
    // One line per differing station, ship or fishery entry (UTF-8): the entry's name, then
    // each differing value as the broadcast gives it and as it was typed.
    std::vector<std::string> lines;
    // Rows of the stations that differ.
    std::vector<int> stations;
    // Positions (east longitude, north latitude) of the ships and fishery entries that differ.
    std::vector<std::pair<SINGLE, SINGLE>> positions;
};

// Compares the rows in memory with a broadcast text, part by part (a part the text lacks is
// not compared). Stations are compared row by row; ships and fishery entries are paired by
// position (and kind) first, the rest in order. A value the rows cannot tell apart is not
// compared: the direction of a calm wind, the weather of a station with no values, the
// pressure on the summit. Fails, with `out` empty, when the text is no broadcast.
Status checkBroadcastText(const ProgramState& state, std::string_view bytes, BroadcastCheck& out);

// The check's lines for a box (Shift-JIS, CR LF between lines), at most `maxLines` of them
// and a last line saying how many more there are; a check without differences says so.
std::string broadcastCheckText(const BroadcastCheck& check, int maxLines);

// The title of the box that shows the check.
std::string broadcastCheckTitle();

} // namespace nimro10

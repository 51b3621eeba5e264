#pragma once

#include "data/ProgramState.h"
#include "platform/dosfs/FileSystem.h"

#include <string>
#include <string_view>

namespace nimro10 {

using platform::dosfs::FileSystem;
using platform::dosfs::Status;

// Where a centre or a front point can lie: the projection puts every latitude and longitude
// the fishery form accepts (14..60 degrees north, 100..168 east) within these pixels, and a
// point outside the mapped band at (0, 0).
constexpr LONG LowestEntryX = -59;
constexpr LONG HighestEntryX = 569;
constexpr LONG LowestEntryY = -24;
constexpr LONG HighestEntryY = 380;

// True for the merged-list entries an isobar file keeps: the centres 高気圧, 低気圧 and 台風,
// and every name whose last 4 bytes are 前線 (the four front kinds).
bool isIsobarFileEntry(std::string_view name);

// The isobar file: 26 lines of the grid rows gy = 0..25, each the 26 values KiatuGrid(gx, gy)
// (hundredths of hPa) separated by ","; a line with the entry count; one line per kept entry
// of the merged list from index TenkiSuu + SenpakuSuu to TitenLast: name, x, y. Numbers are
// written with a blank before (or "-") and a blank after; lines end in CR LF.
std::string isobarFileText(const ProgramState& state);

// The save command after its dialog (and the correction form's save). Changes nothing in
// memory; a failed write leaves any old file as it was.
Status saveIsobarFile(const ProgramState& state, FileSystem& fs, std::string_view fullName);

// Reads an isobar file's bytes: SenpakuSuu = 0, the whole grid 0..25 x 0..25, GyogyouSuu =
// the entry count, TitenLast = TenkiSuu + GyogyouSuu and the entries' names and positions
// from index TenkiSuu on; the names from TitenLast to the end of the list are emptied, so
// that nothing of an earlier map stays behind. Drawing the isobars is the caller's. A file in
// UTF-8 is read as the same text (see shiftJisText). A file that is not text, ends early (also
// right after a comma), holds a field that should be a number and is not, a grid
// value beyond the LONG range, a position where no entry can lie, or a count that would
// carry the merged list beyond its 101 entries changes nothing; the message names the line.
Status loadIsobarText(ProgramState& state, std::string_view bytes);

// The load command after its dialog (before the isobars are drawn).
Status loadIsobarFile(ProgramState& state, FileSystem& fs, std::string_view fullName);

} // namespace nimro10

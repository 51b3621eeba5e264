#pragma once

#include "data/ProgramState.h"
#include "platform/dosfs/FileSystem.h"

#include <optional>
#include <string>
#include <string_view>

namespace nimro10 {

using platform::dosfs::FileSystem;
using platform::dosfs::Status;

// The name a save writes to, with its extension forced to ext (".DAT", ".CNT"): a name that
// starts with "." (or is empty) gives nothing, and the command ends silently; a name without
// "." gets ext appended; otherwise the last "." and what follows it are replaced by ext, so
// that "WINTER.2024.DAT" saves over itself, never over "WINTER.DAT". A name whose extension
// is ext in another case ("winter.dat") is kept as it is.
std::optional<std::string> fixExtension(std::string_view name, std::string_view ext);

// What a save does to the rows before it writes: the three counts are taken from the entry
// forms' lists, and negative directions, forces, weathers and pressures become 0
// (temperatures may be negative). Fails, changing nothing, when a list holds more rows than
// the tables can, or when the lines of the three lists would not fit the merged point list
// (such a file could not be loaded again).
Status prepareObservationSave(ProgramState& state);

// The observation file of the present rows: three sections (stations, ships, fishery), each
// a title with its count, a heading and one fixed-width line per row; the second and third
// begin with an empty line. Every line ends in CR LF; nothing follows the last one.
// Pre: the counts lie within the row bounds (prepareObservationSave has run).
std::string observationFileText(const ProgramState& state);

// The save command after its dialog: prepares the rows and writes the file at fullName (whose
// extension the caller has fixed). A failed write leaves any old file and the rows in memory
// as they were.
Status saveObservationFile(ProgramState& state, FileSystem& fs, std::string_view fullName);

// Reads an observation file's bytes into the rows, the station names and the three entry
// lists, as the load command does: the ship and fishery lists are rebuilt from the file, the
// station lines 0..TenkiSuu-1 are rewritten, TitenLast = TenkiSuu and the grid is marked as
// not computed. A direction that matches no name reads 0 (北), a weather 11 (which has no name).
// A file in UTF-8 is read as the same text (see shiftJisText).
// A file that is not text, whose sections are not titled 各地の天気, 船舶の報告 and 漁業気象 in
// this order, that holds more than 54 stations, ends early (also right after a comma), holds a
// field that should be a number and is not (or a value no entry form could give), or holds more
// rows than the tables or the merged point list can take, changes nothing: the whole file is read
// into a copy, which replaces the state only at the end.
Status loadObservationText(ProgramState& state, std::string_view bytes);

// The load command after its dialog.
Status loadObservationFile(ProgramState& state, FileSystem& fs, std::string_view fullName);

} // namespace nimro10

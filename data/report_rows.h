#pragma once

#include "data/ProgramState.h"

#include <string>

namespace nimro10 {

// Erases the report data: station rows 0..TenkiSuu-1 are zeroed and their list lines set back
// to the bare station names; every ship and fishery list line is removed, from the end, and
// the rows they stood for are zeroed (ship columns 1..4, fishery pressure); the observation
// date is emptied and KiatuGrid and WorkGrid are zeroed over nodes 0..25 x 0..25. SenpakuSuu
// and GyogyouSuu become 0, TitenLast becomes TenkiSuu and the merged-list names from TenkiSuu
// on are emptied, so that no centre, front or ship of the erased report is drawn or saved
// again; nothing is redrawn.
void eraseData(ProgramState& state);

enum class ReportKind { Ship, Fishery };

// True when one more row of this kind may be added: the kind holds fewer than 101 rows and
// the merged point list (the stations, one placeholder, the ships and the fishery rows) stays
// within its 101 entries. Counts are those of the entry lists.
bool mayAddRow(const ProgramState& state, ReportKind kind);

// The message shown when a row is refused (Shift-JIS).
std::string rowLimitMessage();

} // namespace nimro10

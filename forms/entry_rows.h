#pragma once

#include "data/ProgramState.h"

#include <string>

namespace nimro10 {

// What the entry forms do with their rows when a button is pressed, apart from the controls:
// the forms hand over the texts and selected positions their controls hold, and these
// functions write the observation tables and the row lists of the program state. List row i
// always stands for table index i.

// The station form's fields. Positions are the combo boxes' selected positions (-1 when the
// edit line matches no entry); texts are as the controls hold them.
struct StationFields {
    int direction = 0;
    std::string directionText;
    std::string force;
    int weather = 0;
    std::string weatherText;
    std::string pressure;
    std::string temperature;
};

// Enters the station row the list selects (row 0 when none is) and selects the next row; on
// the last row the selection stays.
void enterStationRow(ProgramState& s, const StationFields& f);

struct ShipFields {
    std::string latitude;
    std::string longitude;
    int direction = 0;
    std::string directionText;
    std::string force;
    int weather = 0;
    std::string weatherText;
    std::string pressure;
};

// The index the ship form's enter button writes: the selected row unless it is the last one
// (then a new row after it); with nothing selected a new row, whatever the list's length, so
// that no row is replaced that the user did not choose.
int shipTargetRow(const platform::ItemList& list);

enum class RowEntry { Entered, Refused };

// Writes or appends the ship row, moves the selection down by one (a row appended with nothing
// selected becomes the selected row) and sets SenpakuSuu to the row count. A new row beyond the
// bounds is refused and nothing changes.
RowEntry enterShipRow(ProgramState& s, const ShipFields& f);

// Removes the selected ship row (nothing without a selection); later rows move up one index
// in the tables; the row before becomes selected; SenpakuSuu becomes the row count.
void deleteShipRow(ProgramState& s);

struct FisheryFields {
    std::string latitude;
    std::string longitude;
    std::string pressure;
    int kind = 0; // the kind combo's selected position
    std::string kindText;
};

// The index the fishery form's buttons work on: the selected row + 1, brought back to the
// selected row unless that is the last row; with nothing selected a new row at the end.
int fisheryTargetRow(const platform::ItemList& list);

// Enters a fishery row. A marker row just before the target turns into the first point of a
// front when a front kind is entered, and is dropped (the new row takes its place) otherwise.
RowEntry enterFisheryRow(ProgramState& s, const FisheryFields& f);

enum class Marker { FromCentre, FromThere };

// The marker buttons: 中心から after a low, そこから after a low or a front point, put a
// marker row at that row's position. Nothing happens without a selection or after another kind.
RowEntry enterMarkerRow(ProgramState& s, Marker marker);

// Removes the selected fishery row, as deleteShipRow does; GyogyouSuu becomes the row count.
void deleteFisheryRow(ProgramState& s);

// The texts of the two marker kinds.
std::string markerText(Marker marker);
bool isMarkerText(const std::string& kind);

} // namespace nimro10

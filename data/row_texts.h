#pragma once

#include "data/ProgramState.h"

#include <string>
#include <string_view>
#include <vector>

namespace nimro10 {

// Row texts of the three entry forms' lists and the lines of the observation file. Columns
// are laid side by side, aligned by padding with blanks; widths count bytes (a kanji is 2).
// A text wider than its column is written whole, so the column widens; nothing is cut, and a
// number that fills or overflows its column keeps a blank before it, so that it never runs
// into the column before (1100 and -5.5 show as "1100 -5.5").

// Three full-width blanks: the direction column of a calm row (wind force 0).
std::string calmDirectionText();

// The name at a stored code of a name list: the code is rounded to the nearest integer (halves
// to even); a code outside the list (a weather that matched no name reads 11) gives "".
std::string codeName(const std::vector<std::string>& names, SINGLE code);

// A station row from its field texts: name in 8, direction in 6 (left-aligned), force in 3,
// one blank, weather in 6 (left-aligned), pressure in 5 and temperature in 3.
std::string stationRowText(std::string_view name, std::string_view direction,
                           std::string_view force, std::string_view weather,
                           std::string_view pressure, std::string_view temperature);

// A ship row from its field texts: latitude in 4, longitude in 4, direction in 6
// (left-aligned), force in 3, one blank, weather in 6 (left-aligned), pressure in 5.
std::string shipRowText(std::string_view latitude, std::string_view longitude,
                        std::string_view direction, std::string_view force,
                        std::string_view weather, std::string_view pressure);

// Width of the longitude column of a fishery row: rows entered in the form (and marker rows)
// use 4, rows built from the tables use 5.
enum class LongitudeColumn { Entered = 4, Built = 5 };

// A fishery row from its field texts: latitude in 4, longitude in 4 or 5, pressure in 5, one
// blank, the kind as it stands.
std::string fisheryRowText(std::string_view latitude, std::string_view longitude,
                           std::string_view pressure, std::string_view kind,
                           LongitudeColumn longitudeColumn);

// List lines built from the tables, numbers by the number-to-text rule.
// Station row i: direction name (three full-width blanks when calm), weather name of the
// stored code.
std::string stationListLine(const ProgramState& state, int i);
// Ship row i, laid out like the station line without a name.
std::string shipListLine(const ProgramState& state, int i);
// Fishery row i with the longitude in 5; the pressure column is empty when the pressure is 0.
std::string fisheryListLine(const ProgramState& state, int i);

// Puts line i of a row list: replaces it when the list has that many lines, else appends it.
void putListLine(platform::ItemList& list, int i, std::string line);

// Lines of the observation file (without the line end).
// Station row i: name in 10 ",", direction in 6 "," (empty when calm), force in 3 " ,",
// weather in 6 "," (不明 when force, pressure and temperature are all 0), pressure in 5 " ,"
// (empty for 富士山, which has no place on the map), temperature in 4.
std::string stationFileLine(const ProgramState& state, int i);
// Ship row i: latitude in 4 " ,", longitude in 4 " ,", direction in 6 ",", force in 3 " ,",
// weather in 6 "," (不明 when force and pressure are both 0), pressure in 5.
std::string shipFileLine(const ProgramState& state, int i);
// Fishery row i: kind in 8 ",", latitude in 4 " ,", longitude in 4 " ,", pressure in 5.
std::string fisheryFileLine(const ProgramState& state, int i);

} // namespace nimro10

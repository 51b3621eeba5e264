#pragma once

#include "data/ProgramState.h"
#include "platform/dosfs/FileSystem.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimro10 {

using platform::dosfs::Status;

// The weather broadcast as text: the agency's manuscript (Shift-JIS, full-width digits, "ｈＰａ"),
// the older tabular layout (half-width digits, "mb") or a dictated transcript in the spoken form
// (UTF-8 or Shift-JIS, "ヘクトパスカル"). All three are read into the rows the entry forms would
// have made from the same report: station rows by the station table's index, ship rows and
// fishery rows in the order the broadcast gives them.
//
// Reading rules: blanks and line ends inside a record or a sentence are dropped (the manuscript
// wraps its prose anywhere, even inside a word); full-width digits, letters and blanks read as
// half-width ones and half-width kana as full-width ones. A pressure of one or two digits is
// 10xx (15 is 1015); three or four digits are whole.

enum class BroadcastForm { Manuscript, Tabular, Transcript };

// A station's values as the station form stores them.
struct BroadcastStation {
    bool present = false;
    SINGLE direction = 0;
    SINGLE force = 0;
    SINGLE weather = 0;
    SINGLE pressure = 0;
    SINGLE temperature = 0;
};

struct BroadcastShip {
    SINGLE latitude = 0;
    SINGLE longitude = 0;
    SINGLE direction = 0;
    SINGLE force = 0;
    SINGLE weather = 0;
    SINGLE pressure = 0;
};

struct BroadcastFishery {
    std::string kind; // one of the eight fishery kinds, Shift-JIS
    SINGLE latitude = 0;
    SINGLE longitude = 0;
    SINGLE pressure = 0;
};

// What one broadcast text holds. A part the text lacks (a file of その２ has no stations) is
// marked absent and leaves the program's rows of that part alone.
struct Broadcast {
    BroadcastForm form = BroadcastForm::Manuscript;
    std::string date; // UTF-8, as the text gives it ("2026年12月19日正午"), or empty
    bool hasStations = false;
    bool hasShips = false;
    bool hasFishery = false;
    std::array<BroadcastStation, 54> stations{};
    std::vector<BroadcastShip> ships;
    std::vector<BroadcastFishery> fishery;

    // For the report (UTF-8): station records read, each weather word read as another kind
    // with how often, and everything that could not be placed, one entry each.
    int stationRecords = 0;
    std::map<std::string, int> mappedWords; // "にわか雨 → 雨" -> count
    std::vector<std::string> unplaced;
};

// Reads a broadcast text. False, with a message (Shift-JIS) in `error`, when the bytes hold no
// station record, no ship and no fishery sentence of a broadcast.
bool readBroadcast(std::string_view bytes, Broadcast& out, std::string& error);

// Ships and fishery entries beyond what the merged point list holds next to `stationRows`
// station rows are left out, isobar points first, and named in `unplaced`.
void fitBroadcastRows(Broadcast& b, int stationRows);

// Loads a broadcast text into the rows and the three entry lists as an observation file load
// does (the grid is then invalid): each part the text holds replaces that part, the others
// stay. `report` (Shift-JIS, lines split by CR LF) names what was read, every weather word read
// as another kind, and what could not be placed. A text that is no broadcast changes nothing.
Status loadBroadcastText(ProgramState& state, std::string_view bytes, std::string& report);

// The observation load's choice: the bytes are loaded as loadBroadcastText loads them when they
// read as a broadcast text (and not as the program's observation file), read once. Nothing, and
// no change, when they do not: they are then for the observation file's own reader.
std::optional<Status> loadIfBroadcast(ProgramState& state, std::string_view bytes,
                                      std::string& report);

// The report's text for a broadcast that was read (Shift-JIS, lines split by CR LF).
std::string broadcastReport(const Broadcast& b);

// The title of the box that shows the report.
std::string broadcastReportTitle();

// The first lines of a text whose lines are split by CR LF: at most `maxLines`, the last of
// them then saying how many lines were left out (Shift-JIS).
std::string firstLines(std::string_view text, int maxLines);

} // namespace nimro10

#include "data/observation_file.h"

#include "data/builtin_tables.h"
#include "data/file_fields.h"
#include "data/file_text.h"
#include "data/line_counts.h"
#include "data/row_texts.h"
#include "platform/dosfs/PathText.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <cmath>

namespace nimro10 {

using platform::sjis;
using platform::dosfs::foldSjis;

namespace {

constexpr std::string_view LineEnd = "\r\n";

std::string sectionStart(std::string_view title, int count)
{
    return sjis(title) + "," + platform::numberText(static_cast<float>(count)) + " ";
}

// What the entry forms let through: digits only, pulled to the field's limits when the field
// is left (a temperature may keep a fraction while it rounds within its limits; a position
// may sit one step beyond the field's limit, where the scroll bar ends); 0 for a pressure
// not reported.
constexpr FieldRange WindForce{"風力", 0, 12};
constexpr FieldRange Pressure{"気圧", 900, 1100, true};
constexpr FieldRange Temperature{"気温", -40.5, 40.5};
constexpr FieldRange Latitude{"北緯", 14, 60};
constexpr FieldRange Longitude{"東経", 100, 168};

int lookUp(const std::vector<std::string>& names, const std::string& text, int notFound)
{
    const auto it = std::find(names.begin(), names.end(), text);
    return it == names.end() ? notFound : static_cast<int>(it - names.begin());
}

void checkMergedLimit(const ProgramState& s)
{
    if (s.TenkiSuu + 1 + s.SenpakuSuu + s.GyogyouSuu > MergedListSize)
        throw LoadError{sjis("データの合計が多すぎます（１０１件まで）。")};
}

void emptyShipAndFisheryLists(ProgramState& s)
{
    s.SenpakuSuu = static_cast<INTEGER>(std::min(s.shipList.count(), MaxRows));
    for (int i = s.shipList.count() - 1; i >= 0; --i) {
        s.shipList.remove(i);
        if (i < MaxRows)
            for (int c = 1; c <= 4; ++c)
                s.SenpakuData(i, c) = 0;
    }
    s.GyogyouSuu = static_cast<INTEGER>(std::min(s.fisheryList.count(), MaxRows));
    for (int i = s.fisheryList.count() - 1; i >= 0; --i) {
        s.fisheryList.remove(i);
        if (i < MaxRows)
            s.GyogyouData(i, Col::Pressure) = 0;
    }
}

// Direction, force, weather and pressure of a station or ship row, in file order.
void readReport(FileFields& in, platform::Array2<SINGLE, 0, 100, 0, 5>& data, int i)
{
    data(i, 1) = static_cast<SINGLE>(lookUp(directionNames(), in.text(), 0));
    data(i, 2) = static_cast<SINGLE>(in.number(WindForce));
    data(i, 3) = static_cast<SINGLE>(lookUp(weatherNames(), in.text(), 11));
    data(i, 4) = static_cast<SINGLE>(in.number(Pressure));
}

// A section's count line begins with its title; a file whose titles are not those three, in
// order, is no observation file (an isobar file or another comma file would otherwise empty
// the lists).
void readTitle(FileFields& in, std::string_view title)
{
    const std::string expected = sjis(title);
    if (in.text().rfind(expected, 0) != 0)
        throw LoadError{sjis("気象観測データのファイルではありません。")};
}

// Every file the program writes holds the 54 stations of its table; more would grow the
// station list for the rest of the session.
constexpr int StationLines = 54;

void readStations(FileFields& in, ProgramState& s)
{
    readTitle(in, "各地の天気");
    s.TenkiSuu = static_cast<INTEGER>(in.count(MaxRows));
    if (s.TenkiSuu > StationLines)
        throw LoadError{sjis("各地の天気が５４地点より多くなっています。")};
    in.skip(1);
    checkMergedLimit(s);
    for (int i = 0; i < s.TenkiSuu; ++i) {
        s.TitenName(i) = in.text();
        readReport(in, s.TenkiData, i);
        s.TenkiData(i, Col::Temperature) = static_cast<SINGLE>(in.number(Temperature));
    }
}

void readShips(FileFields& in, ProgramState& s)
{
    in.skip(1);
    readTitle(in, "船舶の報告");
    s.SenpakuSuu = static_cast<INTEGER>(in.count(MaxRows));
    in.skip(1);
    checkMergedLimit(s);
    for (int i = 0; i < s.SenpakuSuu; ++i) {
        s.SenpakuIti(i, Col::Latitude) = static_cast<SINGLE>(in.number(Latitude));
        s.SenpakuIti(i, Col::Longitude) = static_cast<SINGLE>(in.number(Longitude));
        readReport(in, s.SenpakuData, i);
    }
}

void readFishery(FileFields& in, ProgramState& s)
{
    in.skip(1);
    readTitle(in, "漁業気象");
    s.GyogyouSuu = static_cast<INTEGER>(in.count(MaxRows));
    in.skip(1);
    checkMergedLimit(s);
    for (int i = 0; i < s.GyogyouSuu; ++i) {
        s.GyogyouSyurui(i) = in.text();
        s.GyogyouIti(i, Col::Latitude) = static_cast<SINGLE>(in.number(Latitude));
        s.GyogyouIti(i, Col::Longitude) = static_cast<SINGLE>(in.number(Longitude));
        s.GyogyouData(i, Col::Pressure) = static_cast<SINGLE>(in.number(Pressure));
    }
}

// Station lines 0..TitenLast-1 are rewritten (or appended); lines beyond stay as they were
// and the selection is kept. The ship and fishery lists are built afresh, nothing selected.
void rebuildLists(ProgramState& s)
{
    for (int i = 0; i < s.TitenLast; ++i)
        putListLine(s.stationList, i, stationListLine(s, i));
    for (int i = 0; i < s.SenpakuSuu; ++i)
        s.shipList.add(shipListLine(s, i));
    s.shipList.select(-1);
    for (int i = 0; i < s.GyogyouSuu; ++i)
        s.fisheryList.add(fisheryListLine(s, i));
    s.fisheryList.select(-1);
}

// True when every value the file would hold is a number: the loader refuses "inf" and "nan",
// so the writer must never write them.
bool allFinite(const ProgramState& s)
{
    const auto finite = [](SINGLE v) { return std::isfinite(v); };
    for (int i = 0; i < s.stationList.count(); ++i)
        for (int c = 1; c <= 5; ++c)
            if (!finite(s.TenkiData(i, c)))
                return false;
    for (int i = 0; i < s.shipList.count(); ++i)
        for (int c = 0; c <= 4; ++c)
            if (!finite(s.SenpakuData(i, c)) || (c <= 1 && !finite(s.SenpakuIti(i, c))))
                return false;
    for (int i = 0; i < s.fisheryList.count(); ++i)
        if (!finite(s.GyogyouData(i, Col::Pressure)) || !finite(s.GyogyouIti(i, Col::Longitude)) ||
            !finite(s.GyogyouIti(i, Col::Latitude)))
            return false;
    return true;
}

} // namespace

std::optional<std::string> fixExtension(std::string_view name, std::string_view ext)
{
    // Only the last extension is replaced: "WINTER.2024.DAT" stays itself.
    const std::size_t dot = name.rfind('.');
    if (name.empty() || name.front() == '.')
        return std::nullopt;
    // The extension already there, spelt in another case, stays as typed: on a host that tells
    // case apart, "winter.dat" is the file the user named, not "winter.DAT".
    if (dot != std::string_view::npos && foldSjis(name.substr(dot)) == foldSjis(ext))
        return std::string(name);
    return std::string(name.substr(0, dot)) + std::string(ext);
}

Status prepareObservationSave(ProgramState& s)
{
    if (s.stationList.count() > MaxRows || s.shipList.count() > MaxRows ||
        s.fisheryList.count() > MaxRows)
        return Status::failure(sjis("データの数が多すぎて保存できません。"));
    // A file whose sections together run past the merged point list could not be read back.
    if (s.stationList.count() + 1 + s.shipList.count() + s.fisheryList.count() > MergedListSize)
        return Status::failure(sjis("データの合計が多すぎて保存できません（１０１件まで）。"));
    if (!allFinite(s))
        return Status::failure(sjis("大きすぎて書けない値があるため保存できません。"));
    s.TenkiSuu = static_cast<INTEGER>(s.stationList.count());
    s.SenpakuSuu = static_cast<INTEGER>(s.shipList.count());
    s.GyogyouSuu = static_cast<INTEGER>(s.fisheryList.count());
    auto clear = [](SINGLE& v) { v = v < 0 ? 0.0f : v; };
    for (int i = 0; i < s.TenkiSuu; ++i)
        for (int c = 1; c <= 4; ++c)
            clear(s.TenkiData(i, c));
    for (int i = 0; i < s.SenpakuSuu; ++i)
        for (int c = 1; c <= 4; ++c)
            clear(s.SenpakuData(i, c));
    for (int i = 0; i < s.GyogyouSuu; ++i)
        clear(s.GyogyouData(i, Col::Pressure));
    return Status::success();
}

std::string observationFileText(const ProgramState& s)
{
    std::string out;
    auto line = [&out](std::string_view text) {
        out += text;
        out += LineEnd;
    };
    line(sectionStart("各地の天気", s.TenkiSuu));
    line(sjis(" 地 名　　　風向　風力　天気　 気圧　気温"));
    for (int i = 0; i < s.TenkiSuu; ++i)
        line(stationFileLine(s, i));
    line("");
    line(sectionStart("船舶の報告", s.SenpakuSuu));
    line(sjis(" 北緯 東経   風向   風力  天気　気圧"));
    for (int i = 0; i < s.SenpakuSuu; ++i)
        line(shipFileLine(s, i));
    line("");
    line(sectionStart("漁業気象", s.GyogyouSuu));
    line(sjis("  種 類 　北緯　東経　 気圧"));
    for (int i = 0; i < s.GyogyouSuu; ++i)
        line(fisheryFileLine(s, i));
    return out;
}

// The file is made from a prepared copy; the rows in memory take the counts and the cleared
// values only once it is written, so a failed save changes nothing.
Status saveObservationFile(ProgramState& state, FileSystem& fs, std::string_view fullName)
{
    ProgramState prepared = state;
    if (Status st = prepareObservationSave(prepared); !st)
        return st;
    if (Status st = fs.writeFile(fullName, observationFileText(prepared)); !st)
        return st;
    return prepareObservationSave(state);
}

Status loadObservationText(ProgramState& state, std::string_view fileBytes)
{
    std::string bytes;
    if (Status st = shiftJisText(fileBytes, bytes); !st)
        return st;
    ProgramState scratch = state;
    try {
        emptyShipAndFisheryLists(scratch);
        // The merged-list limit applies to the file's own counts, not to the rows it replaces.
        scratch.SenpakuSuu = 0;
        scratch.GyogyouSuu = 0;
        FileFields in(bytes);
        readStations(in, scratch);
        readShips(in, scratch);
        readFishery(in, scratch);
    } catch (const LoadError& e) {
        return Status::failure(observationCountMismatch(bytes).value_or(e.message));
    }
    scratch.TitenLast = scratch.TenkiSuu;
    rebuildLists(scratch);
    scratch.KiatuGrid(0, 0) = 0;
    state = std::move(scratch);
    return Status::success();
}

Status loadObservationFile(ProgramState& state, FileSystem& fs, std::string_view fullName)
{
    std::string bytes;
    if (Status read = fs.readFile(fullName, bytes); !read)
        return read;
    return loadObservationText(state, bytes);
}

} // namespace nimro10

#include "forms/entry_rows.h"

#include "data/report_rows.h"
#include "data/row_texts.h"
#include "platform/runtime/NumberText.h"
#include "platform/text/Sjis.h"

namespace nimro10 {

namespace {

SINGLE valueOf(const std::string& text)
{
    return static_cast<SINGLE>(platform::textToNumber(text));
}

bool endsWithFront(const std::string& kind)
{
    static const std::string front = platform::sjis("前線");
    return kind.size() >= front.size() &&
           kind.compare(kind.size() - front.size(), front.size(), front) == 0;
}

void removeShipRowAt(ProgramState& s, int j)
{
    const int last = s.shipList.count() - 1;
    s.shipList.remove(j);
    for (int i = j; i < last; ++i) {
        for (int c = 0; c <= 5; ++c)
            s.SenpakuData(i, c) = s.SenpakuData(i + 1, c);
        for (int c = 0; c <= 1; ++c)
            s.SenpakuIti(i, c) = s.SenpakuIti(i + 1, c);
    }
    // The row that fell off the end is cleared, so no stale report is left behind it.
    for (int c = 0; c <= 5; ++c)
        s.SenpakuData(last, c) = 0;
    for (int c = 0; c <= 1; ++c)
        s.SenpakuIti(last, c) = 0;
}

void removeFisheryRowAt(ProgramState& s, int j)
{
    const int last = s.fisheryList.count() - 1;
    s.fisheryList.remove(j);
    for (int i = j; i < last; ++i) {
        s.GyogyouSyurui(i) = s.GyogyouSyurui(i + 1);
        for (int c = 0; c <= 5; ++c)
            s.GyogyouData(i, c) = s.GyogyouData(i + 1, c);
        for (int c = 0; c <= 1; ++c)
            s.GyogyouIti(i, c) = s.GyogyouIti(i + 1, c);
    }
    s.GyogyouSyurui(last).clear();
    for (int c = 0; c <= 5; ++c)
        s.GyogyouData(last, c) = 0;
    for (int c = 0; c <= 1; ++c)
        s.GyogyouIti(last, c) = 0;
}

// After an entry the selection moves down by one; a row appended with nothing selected is
// selected itself, so that the next entry appends again instead of replacing row 0.
void selectAfterEntry(platform::ItemList& list, int selectedBefore, int k)
{
    list.select(selectedBefore < 0 ? k : selectedBefore + 1);
}

} // namespace

void enterStationRow(ProgramState& s, const StationFields& f)
{
    platform::ItemList& list = s.stationList;
    const int i = list.selected() < 0 ? 0 : list.selected();
    if (i >= list.count() || i > 100)
        return;
    s.TenkiData(i, Col::WindDirection) = static_cast<SINGLE>(f.direction);
    s.TenkiData(i, Col::WindForce) = valueOf(f.force);
    s.TenkiData(i, Col::Pressure) = valueOf(f.pressure);
    s.TenkiData(i, Col::Temperature) = valueOf(f.temperature);
    std::string weatherText;
    if (s.TenkiData(i, Col::WindForce) == 0 && s.TenkiData(i, Col::Pressure) == 0 &&
        s.TenkiData(i, Col::Temperature) == 0) {
        s.TenkiData(i, Col::Weather) = 0;
    } else {
        s.TenkiData(i, Col::Weather) = static_cast<SINGLE>(f.weather);
        weatherText = f.weatherText;
    }
    const std::string directionText =
        s.TenkiData(i, Col::WindForce) == 0 ? calmDirectionText() : f.directionText;
    list.replace(i, stationRowText(s.TitenName(i), directionText, f.force, weatherText, f.pressure,
                                   f.temperature));
    list.select(i + 1 < list.count() ? i + 1 : i);
}

int shipTargetRow(const platform::ItemList& list)
{
    const int selected = list.selected();
    if (selected >= 0 && selected < list.count() - 1)
        return selected;
    return list.count();
}

RowEntry enterShipRow(ProgramState& s, const ShipFields& f)
{
    platform::ItemList& list = s.shipList;
    const int k = shipTargetRow(list);
    if (k >= list.count() && !mayAddRow(s, ReportKind::Ship))
        return RowEntry::Refused;
    s.SenpakuIti(k, Col::Latitude) = valueOf(f.latitude);
    s.SenpakuIti(k, Col::Longitude) = valueOf(f.longitude);
    s.SenpakuData(k, Col::WindDirection) = static_cast<SINGLE>(f.direction);
    s.SenpakuData(k, Col::WindForce) = valueOf(f.force);
    s.SenpakuData(k, Col::Weather) = static_cast<SINGLE>(f.weather);
    s.SenpakuData(k, Col::Pressure) = valueOf(f.pressure);
    const std::string directionText =
        s.SenpakuData(k, Col::WindForce) == 0 ? calmDirectionText() : f.directionText;
    const int selected = list.selected();
    putListLine(
        list, k,
        shipRowText(f.latitude, f.longitude, directionText, f.force, f.weatherText, f.pressure));
    selectAfterEntry(list, selected, k);
    s.SenpakuSuu = static_cast<INTEGER>(list.count());
    return RowEntry::Entered;
}

void deleteShipRow(ProgramState& s)
{
    platform::ItemList& list = s.shipList;
    const int j = list.selected();
    if (j >= 0 && j < list.count()) {
        removeShipRowAt(s, j);
        list.select(j - 1);
    }
    s.SenpakuSuu = static_cast<INTEGER>(list.count());
}

int fisheryTargetRow(const platform::ItemList& list)
{
    if (list.selected() < 0)
        return list.count();
    int k = list.selected() + 1;
    if (k != list.count())
        k -= 1;
    return k;
}

std::string markerText(Marker marker)
{
    return platform::sjis(marker == Marker::FromCentre ? "中心から" : "そこから");
}

bool isMarkerText(const std::string& kind)
{
    return kind == markerText(Marker::FromCentre) || kind == markerText(Marker::FromThere);
}

RowEntry enterFisheryRow(ProgramState& s, const FisheryFields& f)
{
    platform::ItemList& list = s.fisheryList;
    int k = fisheryTargetRow(list);
    const bool afterMarker = k > 1 && k - 1 < list.count() && isMarkerText(s.GyogyouSyurui(k - 1));
    const bool dropsMarker = afterMarker && !endsWithFront(f.kindText);
    // A refused row changes nothing, the marker included. Dropping a marker never adds a row.
    if (!dropsMarker && k >= list.count() && !mayAddRow(s, ReportKind::Fishery))
        return RowEntry::Refused;
    if (afterMarker) {
        if (!dropsMarker) {
            // The marker becomes the front's first point; its list row keeps the marker text
            // until the list is rebuilt.
            s.GyogyouSyurui(k - 1) = f.kindText;
        } else {
            k -= 1;
            removeFisheryRowAt(s, k);
            list.select(k - 1);
        }
    }
    s.GyogyouIti(k, Col::Latitude) = valueOf(f.latitude);
    s.GyogyouIti(k, Col::Longitude) = valueOf(f.longitude);
    const std::string pressure = (f.kind >= 3 && f.kind <= 6) ? std::string() : f.pressure;
    s.GyogyouData(k, Col::Pressure) = valueOf(pressure);
    s.GyogyouSyurui(k) = f.kindText;
    const int selected = list.selected();
    putListLine(
        list, k,
        fisheryRowText(f.latitude, f.longitude, pressure, f.kindText, LongitudeColumn::Entered));
    selectAfterEntry(list, selected, k);
    s.GyogyouSuu = static_cast<INTEGER>(list.count());
    return RowEntry::Entered;
}

RowEntry enterMarkerRow(ProgramState& s, Marker marker)
{
    platform::ItemList& list = s.fisheryList;
    if (list.selected() < 0)
        return RowEntry::Entered;
    const int k = fisheryTargetRow(list);
    const int q = k - 1;
    // With the first row selected there is no row before the target: nothing to start from.
    if (q < 0 || q >= list.count())
        return RowEntry::Entered;
    const std::string& kindBefore = s.GyogyouSyurui(q);
    const bool low = kindBefore == platform::sjis("低気圧");
    if (!(low || (marker == Marker::FromThere && endsWithFront(kindBefore))))
        return RowEntry::Entered;
    if (k >= list.count() && !mayAddRow(s, ReportKind::Fishery))
        return RowEntry::Refused;
    const SINGLE latitude = s.GyogyouIti(q, Col::Latitude);
    const SINGLE longitude = s.GyogyouIti(q, Col::Longitude);
    s.GyogyouIti(k, Col::Latitude) = latitude;
    s.GyogyouIti(k, Col::Longitude) = longitude;
    s.GyogyouData(k, Col::Pressure) = 0;
    s.GyogyouSyurui(k) = markerText(marker);
    const int selected = list.selected();
    putListLine(list, k,
                fisheryRowText(platform::numberText(latitude), platform::numberText(longitude), "",
                               markerText(marker), LongitudeColumn::Entered));
    list.select(selected + 1);
    return RowEntry::Entered;
}

void deleteFisheryRow(ProgramState& s)
{
    platform::ItemList& list = s.fisheryList;
    const int j = list.selected();
    if (j >= 0 && j < list.count()) {
        removeFisheryRowAt(s, j);
        list.select(j - 1);
    }
    s.GyogyouSuu = static_cast<INTEGER>(list.count());
}

} // namespace nimro10

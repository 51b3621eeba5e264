#pragma once

#include "platform/runtime/BoundedArray.h"
#include "platform/runtime/ItemList.h"

#include <cstdint>
#include <string>

namespace nimro10 {

using INTEGER = std::int16_t;
using LONG = std::int32_t;
using SINGLE = float;

// The merged point list holds at most this many entries (indexes 0..100).
constexpr int MergedListSize = 101;
// Report rows of one kind: at most 101 (indexes 0..100).
constexpr int MaxRows = 101;

// Everything the program knows about the current weather situation: the report rows typed in,
// the fixed station and map tables, the merged point list, the pressure grid with its scratch
// arrays and the display settings. Exactly one instance exists while the program runs; it is
// created at start-up and handed to every module. Names, types and bounds are those of the
// program's data model; pressures are hPa in the report rows and hundredths of hPa in the grid
// and the merged list; positions are pixels of the 400 x 400 map area.
struct ProgramState {
    // Report rows.
    INTEGER TenkiSuu = 54;
    platform::Array2<SINGLE, 0, 100, 0, 5> TenkiData;
    INTEGER SenpakuSuu = 0;
    platform::Array2<SINGLE, 0, 100, 0, 5> SenpakuData;
    platform::Array2<SINGLE, 0, 100, 0, 1> SenpakuIti;
    INTEGER GyogyouSuu = 0;
    platform::Array1<std::string, 0, 100> GyogyouSyurui;
    platform::Array2<SINGLE, 0, 100, 0, 1> GyogyouIti;
    platform::Array2<SINGLE, 0, 100, 0, 5> GyogyouData;

    // Fixed tables (filled at start-up) and the merged point list.
    platform::Array1<std::string, 0, 100> TitenName;
    platform::Array2<SINGLE, 0, 100, 0, 1> TenkiIti;
    platform::Array2<SINGLE, 0, 332, 0, 1> TizuTen;
    platform::Array2<LONG, 0, 100, 0, 1> TitenIti;
    platform::Array2<LONG, 0, 100, 4, 4> TitenKiatu;
    LONG TitenLast = 0;

    // Pressure grid and analysis scratch, indexed (gx, gy).
    platform::Array2<LONG, 0, 30, 0, 30> KiatuGrid;
    platform::Array2<LONG, 0, 30, 0, 30> WorkGrid;
    platform::Array2<SINGLE, 0, 30, 0, 30> CenterMark;
    platform::Array1<LONG, 0, 4> KoutenX;
    platform::Array1<LONG, 0, 4> KoutenY;
    platform::Array1<LONG, 0, 9> HoukouKyori;
    LONG GridMaxX = 25;
    LONG GridMaxY = 25;
    LONG GridStepX = 16;
    LONG GridStepY = 16;

    // Display and drawing settings.
    LONG KiatuScale = 100;
    SINGLE TouatuKankaku = 200;
    SINGLE TouatuHosei = 100;
    INTEGER MonoMode = 0;

    // Shared strings (Shift-JIS).
    std::string WorkText;
    std::string KansokubiText;
    std::string GazouName;

    // The row lists (KansokuData) of the three entry forms: line i stands for row i.
    platform::ItemList stationList; // Tenki_Nyuuryoku
    platform::ItemList shipList;    // Kaiyou1
    platform::ItemList fisheryList; // Gyogyou
};

// True when two states hold the same data: every variable, and the lines and the selection of
// the three row lists (their revision counters aside).
bool sameData(const ProgramState& a, const ProgramState& b);

} // namespace nimro10

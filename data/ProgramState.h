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

// The columns of the tables below, by name: TenkiData(i, Col::Pressure) is station i's
// pressure.
struct Col {
    // The report rows TenkiData, SenpakuData and GyogyouData; column 0 is not used. Ships have
    // no temperature, and fishery rows use only the pressure (0 where the report gives none).
    static constexpr long WindDirection = 1; // 0..15: 0 北, 4 西, 8 南, 12 東 (anticlockwise)
    static constexpr long WindForce = 2;     // 0..12
    static constexpr long Weather = 3;       // index into the weather names
    static constexpr long Pressure = 4;      // hPa in the rows, hundredths of hPa in TitenKiatu
    static constexpr long Temperature = 5;   // degrees Celsius
    // Positions in degrees: SenpakuIti and GyogyouIti.
    static constexpr long Longitude = 0; // east
    static constexpr long Latitude = 1;  // north
    // Positions in map pixels: TenkiIti, TitenIti and TizuTen.
    static constexpr long X = 0;
    static constexpr long Y = 1; // growing southwards
};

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

// Writes the observation files of samples/ through the program's own saver, so that their bytes
// are exactly the program's format. Run by hand: make_samples OUTPUT_DIRECTORY.
//
// Codes: directions count anticlockwise from north (0 北, 2 北西, 4 西, 6 南西, 8 南, 10 南東,
// 12 東, 14 北東); weather 0 快晴, 1 晴れ, 2 くもり, 3 雨, 4 雪, 5 みぞれ, 6 あられ, 8 雷, 9 霧.

#include "data/ProgramState.h"
#include "data/builtin_tables.h"
#include "data/observation_file.h"
#include "data/row_texts.h"
#include "platform/text/Sjis.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using nimro10::ProgramState;

struct Report {
    float direction, force, weather, pressure, temperature;
};
using Stations = std::array<Report, nimro10::StationCount>;

struct Ship {
    float latitude, longitude, direction, force, weather, pressure;
};

struct Fishery {
    const char* kind; // UTF-8
    float latitude, longitude, pressure;
};

// January: the Siberian high over the continent, a deep low east of Hokkaido, a strong
// north-westerly monsoon with snow on the Sea of Japan side and fine weather on the Pacific side.
const Stations WinterStations = {{
    {0, 5, 2, 1022, 17},  {0, 5, 2, 1023, 15},  {2, 4, 1, 1022, 17},  {2, 5, 2, 1024, 12},
    {2, 4, 1, 1025, 5},   {2, 6, 4, 1026, 3},   {2, 6, 6, 1026, 2},   {3, 5, 1, 1022, 6},
    {4, 6, 1, 1021, 5},   {3, 3, 2, 1023, 4},   {2, 5, 4, 1022, 1},   {3, 6, 4, 1020, 0},
    {3, 4, 1, 1020, 4},   {3, 7, 1, 1019, 6},   {4, 6, 1, 1016, 10},  {4, 6, 0, 1017, 6},
    {4, 7, 0, 1018, 6},   {3, 5, 0, 1015, 5},   {1, 5, 0, 1017, 2},   {3, 4, 1, 1014, 3},
    {4, 6, 4, 1016, 0},   {3, 7, 4, 1013, -1},  {3, 5, 1, 1010, 1},   {4, 6, 1, 1006, 0},
    {4, 7, 4, 1008, -2},  {3, 6, 4, 1002, -4},  {4, 6, 1, 996, -3},   {1, 8, 4, 984, -3},
    {2, 7, 4, 994, -6},   {1, 5, 4, 996, -15},  {14, 8, 4, 976, -4},  {0, 7, 4, 982, -6},
    {0, 2, 0, 1030, -24}, {2, 4, 0, 1024, -10}, {1, 5, 0, 1030, -14}, {3, 3, 0, 1034, -9},
    {2, 6, 4, 1026, -2},  {2, 5, 0, 1030, 0},   {2, 6, 4, 1032, -1},  {2, 7, 4, 1030, 3},
    {14, 4, 3, 1027, 14}, {14, 5, 2, 1022, 20}, {2, 3, 0, 1044, -22}, {0, 2, 0, 1046, -9},
    {0, 6, 0, 1040, -8},  {0, 5, 0, 1040, -5},  {0, 4, 1, 1037, 2},   {0, 3, 2, 1041, 1},
    {14, 4, 2, 1028, 12}, {14, 3, 1, 1025, 15}, {14, 4, 1, 1016, 23}, {0, 3, 1, 1013, 26},
    {2, 4, 2, 1014, 18},  {4, 10, 0, 0, -22},
}};

const std::vector<Ship> WinterShips = {
    {38, 133, 2, 7, 4, 1018}, {40, 138, 3, 8, 4, 1008}, {33, 141, 4, 6, 1, 1012},
    {30, 130, 2, 6, 2, 1022}, {42, 146, 1, 9, 4, 980},  {36, 145, 4, 8, 2, 1002},
    {28, 135, 2, 5, 1, 1018}, {32, 128, 2, 6, 2, 1026},
};

const std::vector<Fishery> WinterFishery = {
    {"高気圧", 44, 115, 1054}, {"低気圧", 44, 151, 968},  {"閉塞前線", 44, 151, 0},
    {"閉塞前線", 43, 154, 0},  {"閉塞前線", 41, 156, 0},  {"温暖前線", 41, 156, 0},
    {"温暖前線", 39, 160, 0},  {"寒冷前線", 41, 156, 0},  {"寒冷前線", 37, 153, 0},
    {"寒冷前線", 33, 148, 0},  {"寒冷前線", 30, 142, 0},  {"等圧線", 35, 125, 1032},
    {"等圧線", 30, 128, 1024}, {"等圧線", 40, 145, 1000}, {"等圧線", 38, 140, 1012},
};

// Early August: the Pacific high to the east, a typhoon south of Okinawa, a stationary front
// over northern Japan leaving a low over the continent; hot and humid elsewhere.
const Stations SummerStations = {{
    {14, 8, 3, 996, 27},  {14, 7, 3, 1000, 28}, {12, 6, 2, 1003, 29}, {12, 5, 2, 1006, 30},
    {10, 3, 1, 1008, 32}, {8, 3, 2, 1007, 29},  {8, 3, 2, 1007, 28},  {10, 4, 1, 1010, 29},
    {10, 4, 1, 1010, 29}, {8, 2, 1, 1009, 33},  {6, 3, 2, 1008, 31},  {6, 3, 2, 1008, 29},
    {6, 2, 1, 1010, 34},  {8, 4, 1, 1011, 30},  {8, 4, 1, 1014, 29},  {8, 4, 1, 1013, 30},
    {8, 3, 1, 1012, 30},  {8, 4, 2, 1011, 29},  {10, 2, 8, 1009, 34}, {8, 3, 2, 1010, 28},
    {6, 3, 2, 1007, 28},  {6, 4, 3, 1006, 26},  {10, 3, 2, 1009, 27}, {12, 3, 9, 1008, 22},
    {4, 3, 3, 1005, 25},  {4, 3, 3, 1006, 24},  {10, 3, 9, 1008, 20}, {12, 3, 9, 1010, 17},
    {4, 4, 2, 1006, 21},  {4, 3, 2, 1007, 19},  {12, 4, 9, 1012, 13}, {12, 4, 9, 1012, 12},
    {6, 3, 3, 1004, 24},  {6, 3, 2, 1005, 21},  {8, 3, 2, 1004, 23},  {6, 3, 3, 1003, 27},
    {6, 4, 2, 1005, 25},  {6, 4, 2, 1006, 27},  {8, 3, 2, 1006, 28},  {8, 4, 2, 1005, 28},
    {12, 4, 3, 1002, 31}, {14, 6, 3, 998, 29},  {4, 2, 3, 1002, 26},  {10, 2, 2, 1001, 31},
    {6, 3, 2, 1002, 27},  {8, 3, 2, 1003, 27},  {10, 3, 1, 1004, 33}, {10, 2, 1, 1001, 35},
    {12, 4, 3, 1002, 31}, {12, 3, 2, 1004, 31}, {6, 5, 3, 1004, 28},  {6, 4, 8, 1005, 30},
    {10, 3, 1, 1018, 30}, {6, 5, 2, 0, 8},
}};

const std::vector<Ship> SummerShips = {
    {25, 130, 10, 8, 3, 996}, {30, 135, 8, 4, 2, 1008}, {33, 145, 6, 3, 1, 1016},
    {38, 142, 8, 3, 2, 1010}, {40, 135, 6, 3, 3, 1006}, {27, 140, 10, 3, 1, 1014},
    {35, 150, 7, 2, 0, 1020}, {26, 126, 12, 9, 3, 990},
};

const std::vector<Fishery> SummerFishery = {
    {"台風", 22, 127, 945},    {"高気圧", 35, 158, 1026}, {"低気圧", 42, 125, 1002},
    {"停滞前線", 42, 125, 0},  {"停滞前線", 41, 132, 0},  {"停滞前線", 40, 138, 0},
    {"停滞前線", 40, 144, 0},  {"停滞前線", 41, 150, 0},  {"等圧線", 31, 133, 1012},
    {"等圧線", 31, 140, 1016}, {"等圧線", 24, 131, 1000}, {"等圧線", 36, 152, 1024},
};

// April: a developing low over the Sea of Japan with a warm front to the east and a cold front
// to the south-west; a migratory high over China and another east of Japan.
const Stations SpringStations = {{
    {12, 3, 1, 1014, 23}, {10, 3, 1, 1015, 22}, {10, 4, 1, 1016, 22}, {6, 4, 2, 1012, 20},
    {4, 5, 1, 1012, 14},  {2, 5, 2, 1014, 12},  {2, 6, 2, 1011, 11},  {6, 6, 3, 1008, 16},
    {6, 6, 3, 1006, 16},  {6, 4, 3, 1006, 16},  {3, 5, 2, 1006, 11},  {6, 5, 3, 1000, 12},
    {8, 4, 3, 1004, 17},  {8, 7, 3, 1006, 18},  {8, 6, 3, 1010, 19},  {8, 6, 3, 1008, 18},
    {8, 6, 3, 1008, 18},  {8, 5, 3, 1008, 17},  {10, 3, 2, 1006, 17}, {10, 4, 3, 1008, 15},
    {10, 5, 3, 1000, 13}, {10, 5, 3, 1000, 12}, {10, 4, 2, 1006, 13}, {12, 3, 2, 1008, 9},
    {10, 4, 3, 1002, 11}, {12, 3, 2, 1006, 8},  {12, 3, 2, 1008, 6},  {14, 3, 1, 1012, 4},
    {12, 3, 2, 1008, 5},  {14, 2, 1, 1012, 2},  {14, 3, 2, 1014, 1},  {14, 2, 2, 1015, 0},
    {2, 2, 0, 1012, 10},  {0, 3, 1, 1006, 6},   {2, 4, 1, 1008, 9},   {2, 3, 0, 1012, 15},
    {4, 6, 2, 1000, 9},   {3, 5, 1, 1010, 14},  {2, 4, 0, 1016, 13},  {2, 6, 1, 1016, 14},
    {12, 3, 1, 1012, 24}, {10, 3, 1, 1010, 27}, {3, 4, 0, 1014, 11},  {0, 2, 0, 1020, 17},
    {0, 4, 0, 1018, 13},  {1, 4, 0, 1019, 13},  {0, 3, 1, 1020, 15},  {0, 2, 1, 1022, 18},
    {14, 3, 1, 1016, 22}, {12, 3, 2, 1014, 25}, {12, 3, 1, 1010, 30}, {12, 2, 1, 1009, 32},
    {10, 3, 1, 1018, 24}, {4, 9, 2, 0, -8},
}};

const std::vector<Ship> SpringShips = {
    {37, 133, 4, 6, 3, 1000}, {40, 134, 14, 6, 3, 998},  {35, 138, 8, 6, 3, 1006},
    {33, 130, 2, 6, 2, 1012}, {38, 143, 10, 5, 3, 1008}, {30, 140, 8, 4, 1, 1014},
    {31, 126, 0, 5, 1, 1016},
};

const std::vector<Fishery> SpringFishery = {
    {"低気圧", 39, 135, 994},  {"温暖前線", 39, 135, 0},  {"温暖前線", 38, 139, 0},
    {"温暖前線", 36, 142, 0},  {"温暖前線", 35, 146, 0},  {"寒冷前線", 39, 135, 0},
    {"寒冷前線", 36, 131, 0},  {"寒冷前線", 33, 127, 0},  {"寒冷前線", 30, 123, 0},
    {"高気圧", 35, 117, 1022}, {"高気圧", 33, 152, 1020}, {"等圧線", 42, 140, 1004},
    {"等圧線", 30, 134, 1012}, {"等圧線", 28, 127, 1016},
};

ProgramState sampleState(const Stations& stations, const std::vector<Ship>& ships,
                         const std::vector<Fishery>& fishery)
{
    ProgramState s;
    nimro10::initialiseState(s);
    for (int i = 0; i < nimro10::StationCount; ++i) {
        const Report& r = stations[static_cast<std::size_t>(i)];
        s.TenkiData(i, 1) = r.direction;
        s.TenkiData(i, 2) = r.force;
        s.TenkiData(i, 3) = r.weather;
        s.TenkiData(i, 4) = r.pressure;
        s.TenkiData(i, 5) = r.temperature;
        s.stationList.add(nimro10::stationListLine(s, i));
    }
    for (const Ship& p : ships) {
        const int i = s.shipList.count();
        s.SenpakuIti(i, 1) = p.latitude;
        s.SenpakuIti(i, 0) = p.longitude;
        s.SenpakuData(i, 1) = p.direction;
        s.SenpakuData(i, 2) = p.force;
        s.SenpakuData(i, 3) = p.weather;
        s.SenpakuData(i, 4) = p.pressure;
        s.shipList.add(nimro10::shipListLine(s, i));
    }
    for (const Fishery& f : fishery) {
        const int i = s.fisheryList.count();
        s.GyogyouSyurui(i) = platform::sjis(f.kind);
        s.GyogyouIti(i, 1) = f.latitude;
        s.GyogyouIti(i, 0) = f.longitude;
        s.GyogyouData(i, 4) = f.pressure;
        s.fisheryList.add(nimro10::fisheryListLine(s, i));
    }
    return s;
}

bool writeSample(const std::string& path, ProgramState state)
{
    if (!nimro10::prepareObservationSave(state))
        return false;
    std::ofstream out(path, std::ios::binary);
    out << nimro10::observationFileText(state);
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples OUTPUT_DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    const bool ok =
        writeSample(dir + "/WINTER.DAT", sampleState(WinterStations, WinterShips, WinterFishery)) &&
        writeSample(dir + "/SUMMER.DAT", sampleState(SummerStations, SummerShips, SummerFishery)) &&
        writeSample(dir + "/SPRING.DAT", sampleState(SpringStations, SpringShips, SpringFishery));
    if (!ok)
        std::fprintf(stderr, "make_samples: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}

#pragma once

#include "analysis/Analysis.h"
#include "data/ProgramState.h"
#include "platform/Machine.h"
#include "platform/text/Sjis.h"

#include <array>
#include <memory>
#include <string>

namespace nimro10::test {

// A fresh program state, machine and analysis module for one test.
struct AnalysisRig {
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    std::unique_ptr<platform::Machine> machine = std::make_unique<platform::Machine>();
    Analysis analysis{*state, *machine};

    ProgramState& s() { return *state; }

    // Places station row `row` at pixel (x, y) with a pressure in hPa.
    void station(int row, float x, float y, float hpa)
    {
        state->TenkiIti(row, 0) = x;
        state->TenkiIti(row, 1) = y;
        state->TenkiData(row, 4) = hpa;
    }
    // The two bytes of the full-width character shown at (row, column) of the text plane.
    std::string textAt(int row, int column) const
    {
        const auto& text = machine->text;
        return {static_cast<char>(text.cell(row, column).byte),
                static_cast<char>(text.cell(row, column + 1).byte)};
    }
    void fishery(int row, const char* kindUtf8, float lon, float lat, float hpa)
    {
        state->GyogyouSyurui(row) = platform::sjis(kindUtf8);
        state->GyogyouIti(row, 0) = lon;
        state->GyogyouIti(row, 1) = lat;
        state->GyogyouData(row, 4) = hpa;
    }
};

// A winter situation as a full broadcast gives it: a strong continental high, a deep low east
// of the Kurils, a second low off Sanriku, a weak typhoon in the south, fronts and three chains
// of isobar points; 54 stations (the last without a position or pressure), 26 ships and 20
// fishery rows: with the placeholder entry exactly the 101 entries the merged list holds.
inline void loadWinterReports(AnalysisRig& rig)
{
    struct Station {
        float x, y, hpa;
    };
    static constexpr std::array<Station, 54> Stations = {{
        {173, 270, 1017.6f}, {207, 260, 1016.6f}, {229, 260, 1015.0f}, {221, 239, 1016.8f},
        {231, 216, 1016.7f}, {219, 202, 1019.5f}, {224, 189, 1019.2f}, {248, 203, 1013.8f},
        {257, 199, 1011.7f}, {245, 185, 1014.4f}, {244, 183, 1014.6f}, {251, 173, 1012.5f},
        {263, 187, 1009.6f}, {267, 197, 1009.2f}, {294, 195, 1002.0f}, {292, 183, 1000.3f},
        {284, 187, 1003.4f}, {298, 177, 997.2f},  {286, 173, 1000.6f}, {300, 167, 994.5f},
        {275, 164, 1003.6f}, {283, 159, 999.9f},  {304, 151, 990.5f},  {305, 143, 989.2f},
        {292, 143, 994.5f},  {291, 125, 994.1f},  {306, 123, 988.0f},  {318, 111, 984.0f},
        {297, 97, 991.6f},   {301, 67, 989.9f},   {338, 81, 980.0f},   {343, 61, 979.2f},
        {263, 72, 1004.4f},  {266, 107, 1004.5f}, {245, 117, 1013.4f}, {210, 160, 1024.2f},
        {237, 161, 1016.7f}, {226, 178, 1019.3f}, {205, 183, 1023.6f}, {206, 192, 1022.6f},
        {153, 259, 1019.3f}, {142, 283, 1016.9f}, {210, 104, 1025.8f}, {148, 126, 1038.7f},
        {181, 138, 1032.6f}, {171, 160, 1032.1f}, {167, 207, 1025.9f}, {111, 186, 1031.1f},
        {126, 257, 1019.8f}, {85, 261, 1018.3f},  {128, 324, 1013.8f}, {125, 360, 1012.3f},
        {313, 243, 1006.8f}, {0, 0, 0.0f},
    }};
    struct Ship {
        float lon, lat, hpa;
    };
    static constexpr std::array<Ship, 26> Ships = {{
        {120, 30, 1026.0f}, {125, 25, 1017.5f}, {128, 32, 1020.0f}, {130, 20, 1007.9f},
        {133, 28, 1013.7f}, {137, 30, 1009.4f}, {140, 25, 1009.9f}, {142, 33, 998.6f},
        {145, 28, 1004.4f}, {148, 35, 986.8f},  {150, 30, 998.4f},  {152, 40, 978.5f},
        {155, 35, 987.0f},  {138, 40, 999.3f},  {134, 38, 1010.0f}, {131, 37, 1016.4f},
        {140, 44, 994.3f},  {144, 46, 987.1f},  {150, 45, 979.2f},  {148, 50, 983.1f},
        {118, 22, 1017.3f}, {124, 18, 1013.3f}, {136, 22, 1011.3f}, {141, 18, 1011.9f},
        {146, 22, 1009.8f}, {152, 25, 1005.8f},
    }};
    ProgramState& s = rig.s();
    s.TenkiSuu = 54;
    for (int i = 0; i < 54; ++i)
        rig.station(i, Stations[static_cast<std::size_t>(i)].x,
                    Stations[static_cast<std::size_t>(i)].y,
                    Stations[static_cast<std::size_t>(i)].hpa);
    s.SenpakuSuu = 26;
    for (int i = 0; i < 26; ++i) {
        s.SenpakuIti(i, 0) = Ships[static_cast<std::size_t>(i)].lon;
        s.SenpakuIti(i, 1) = Ships[static_cast<std::size_t>(i)].lat;
        s.SenpakuData(i, 4) = Ships[static_cast<std::size_t>(i)].hpa;
    }
    s.GyogyouSuu = 20;
    int row = 0;
    rig.fishery(row++, "高気圧", 112, 43, 1042);
    rig.fishery(row++, "低気圧", 158, 48, 974);
    rig.fishery(row++, "低気圧", 146, 38, 982);
    rig.fishery(row++, "台風", 132, 16, 992);
    rig.fishery(row++, "寒冷前線", 146, 38, 0);
    rig.fishery(row++, "寒冷前線", 140, 33, 0);
    rig.fishery(row++, "寒冷前線", 133, 29, 0);
    rig.fishery(row++, "温暖前線", 146, 38, 0);
    rig.fishery(row++, "温暖前線", 152, 37, 0);
    rig.fishery(row++, "停滞前線", 125, 26, 0);
    rig.fishery(row++, "停滞前線", 118, 25, 0);
    rig.fishery(row++, "等圧線", 126, 44, 1020);
    rig.fishery(row++, "等圧線", 128, 40, 1020);
    rig.fishery(row++, "等圧線", 127, 35, 1020);
    rig.fishery(row++, "等圧線", 137, 49, 1000);
    rig.fishery(row++, "等圧線", 140, 45, 1000);
    rig.fishery(row++, "等圧線", 141, 41, 1000);
    rig.fishery(row++, "等圧線", 146, 44, 984);
    rig.fishery(row++, "等圧線", 149, 40, 984);
    rig.fishery(row++, "等圧線", 151, 36, 984);
}

} // namespace nimro10::test

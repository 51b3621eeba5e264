#pragma once

#include "data/ProgramState.h"
#include "data/builtin_tables.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace nimro10::fuzz {

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The state as the program has it once started: the built-in tables read and the station
// form's list holding one bare name per station.
inline void startUp(ProgramState& s)
{
    initialiseState(s);
    for (int i = 0; i < s.TenkiSuu; ++i)
        s.stationList.add(s.TitenName(i));
    s.stationList.select(0);
}

// A broken promise of a reader ends the run like a crash, so the fuzzer keeps its input.
inline void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// The row counts of a loaded state lie within their tables and the merged point list, and the
// ship and fishery lists hold one line per row.
inline void requireRowsWithinBounds(const ProgramState& s)
{
    require(s.SenpakuSuu >= 0 && s.SenpakuSuu <= MaxRows, "ship count within its table");
    require(s.GyogyouSuu >= 0 && s.GyogyouSuu <= MaxRows, "fishery count within its table");
    require(s.TenkiSuu + 1 + s.SenpakuSuu + s.GyogyouSuu <= MergedListSize,
            "merged point list within its entries");
    require(s.shipList.count() == s.SenpakuSuu, "one ship list line per ship row");
    require(s.fisheryList.count() == s.GyogyouSuu, "one fishery list line per fishery row");
    // A file of fewer stations than the list rewrites only its own lines.
    require(s.TenkiSuu >= 0 && s.stationList.count() >= s.TenkiSuu,
            "a station list line for every station");
}

} // namespace nimro10::fuzz

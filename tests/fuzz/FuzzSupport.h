#pragma once

#include "data/ProgramState.h"
#include "data/builtin_tables.h"

#include <cstddef>
#include <cstdint>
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

} // namespace nimro10::fuzz

#pragma once

#include "data/ProgramState.h"

namespace nimro10 {

// The isobar intervals the interval dialog accepts, in hPa.
constexpr SINGLE LowestInterval = 0.5f;
constexpr SINGLE HighestInterval = 10.0f;

// The interval dialog's rule for an answer of v hPa: within LowestInterval..HighestInterval,
// TouatuKankaku = v x KiatuScale and TouatuHosei = (v - v / 2) x KiatuScale (half the
// interval), in single precision, and true; otherwise nothing changes and false.
bool setIsobarInterval(ProgramState& state, SINGLE v);

} // namespace nimro10

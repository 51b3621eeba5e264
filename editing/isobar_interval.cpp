#include "editing/isobar_interval.h"

namespace nimro10 {

bool setIsobarInterval(ProgramState& s, SINGLE v)
{
    if (!(LowestInterval <= v && v <= HighestInterval))
        return false;
    const auto scale = static_cast<SINGLE>(s.KiatuScale);
    s.TouatuKankaku = v * scale;
    s.TouatuHosei = (v - v / 2) * scale;
    return true;
}

} // namespace nimro10

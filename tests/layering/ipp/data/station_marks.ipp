// An upward include in a file of inline definitions.
#include "drawing/MapDrawing.h"

inline void markStations(nimro10::MapDrawing& map)
{
    map.GamenCls();
}

#pragma once

#include "drawing/MapDrawing.h"

// An inline call into the drawing layer: no library of data links it, so only the include
// shows the dependency.
inline void markStations(nimro10::MapDrawing& map)
{
    map.GamenCls();
}

#pragma once

#include <drawing/MapDrawing.h>

// The same upward include, written in angle brackets.
inline void markStations(nimro10::MapDrawing& map)
{
    map.GamenCls();
}

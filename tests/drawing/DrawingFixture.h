#pragma once

#include "data/ProgramState.h"
#include "platform/Machine.h"

#include <cstdint>
#include <vector>

namespace nimro10::test {

struct LitPixel {
    int x;
    int y;
    std::uint8_t colour;
};

// Every pixel of page 0 that is not colour 0.
inline std::vector<LitPixel> litPixels(const platform::GraphicsPlane& plane)
{
    std::vector<LitPixel> lit;
    for (int y = 0; y < platform::PlaneHeight; ++y)
        for (int x = 0; x < platform::PlaneWidth; ++x)
            if (const std::uint8_t c = plane.pixelOf(0, x, y); c != 0)
                lit.push_back({x, y, c});
    return lit;
}

inline bool samePage(const platform::GraphicsPlane& a, const platform::GraphicsPlane& b)
{
    for (int bit = 0; bit < platform::BitPlaneCount; ++bit)
        if (a.bitPlane(0, bit) != b.bitPlane(0, bit))
            return false;
    return true;
}

} // namespace nimro10::test

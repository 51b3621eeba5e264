#pragma once

#include "data/ProgramState.h"
#include "platform/Machine.h"
#include "tests/support/Planes.h"

#include <cstdint>
#include <vector>

namespace nimro10::test {

using testing_support::samePage;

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

} // namespace nimro10::test

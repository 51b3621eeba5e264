#pragma once

#include "platform/graphics/GraphicsPlane.h"

namespace testing_support {

// True when page 0 of both planes holds the same colour number in every pixel.
inline bool samePage(const platform::GraphicsPlane& a, const platform::GraphicsPlane& b)
{
    for (int bit = 0; bit < platform::BitPlaneCount; ++bit)
        if (a.bitPlane(0, bit) != b.bitPlane(0, bit))
            return false;
    return true;
}

// True when both pages of both planes are the same.
inline bool samePages(const platform::GraphicsPlane& a, const platform::GraphicsPlane& b)
{
    for (int page = 0; page < platform::PageCount; ++page)
        for (int bit = 0; bit < platform::BitPlaneCount; ++bit)
            if (a.bitPlane(page, bit) != b.bitPlane(page, bit))
                return false;
    return true;
}

} // namespace testing_support

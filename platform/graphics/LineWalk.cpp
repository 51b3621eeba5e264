#include "platform/graphics/LineWalk.h"

#include "platform/graphics/GraphicsPlane.h"
#include "platform/runtime/Rounding.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Coordinates within this magnitude are rasterised as they stand; beyond it a line is first
// clipped in real arithmetic, so that a huge coordinate never means a huge loop.
constexpr double DirectLimit = 32768.0;

bool directly(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1) <= DirectLimit && std::fabs(y1) <= DirectLimit &&
           std::fabs(x2) <= DirectLimit && std::fabs(y2) <= DirectLimit;
}

// Liang-Barsky clip of the segment to a box a little larger than the plane. Returns false
// when nothing of the segment lies inside.
bool clipSegment(double& x1, double& y1, double& x2, double& y2)
{
    const double lo_x = -2.0, hi_x = PlaneWidth + 1.0, lo_y = -2.0, hi_y = PlaneHeight + 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - lo_x, hi_x - x1, y1 - lo_y, hi_y - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
    const double nx2 = x1 + t1 * dx, ny2 = y1 + t1 * dy;
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}

} // namespace

bool onPlane(long x, long y)
{
    return x >= 0 && y >= 0 && x < PlaneWidth && y < PlaneHeight;
}

std::optional<LineEnds> lineEnds(double x1, double y1, double x2, double y2)
{
    if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2))
        return std::nullopt;
    if (!directly(x1, y1, x2, y2) && !clipSegment(x1, y1, x2, y2))
        return std::nullopt;
    return LineEnds{static_cast<long>(roundHalfEven(x1)), static_cast<long>(roundHalfEven(y1)),
                    static_cast<long>(roundHalfEven(x2)), static_cast<long>(roundHalfEven(y2))};
}

} // namespace platform

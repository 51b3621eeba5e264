#include "platform/graphics/Painter.h"

#include "platform/runtime/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// Coordinates within this magnitude are rasterised as they stand; beyond it a line is first
// clipped in real arithmetic, so that a huge coordinate never means a huge loop.
constexpr double DirectLimit = 32768.0;

void plot(GraphicsPlane& plane, long x, long y, std::uint8_t colour)
{
    if (x < 0 || y < 0 || x >= PlaneWidth || y >= PlaneHeight)
        return;
    plane.setPixelUnchecked(plane.drawPage(), static_cast<int>(x), static_cast<int>(y),
                            colour);
}

void bresenham(GraphicsPlane& plane, long x1, long y1, long x2, long y2, std::uint8_t colour)
{
    const long dx = std::labs(x2 - x1);
    const long dy = -std::labs(y2 - y1);
    const long sx = x1 < x2 ? 1 : -1;
    const long sy = y1 < y2 ? 1 : -1;
    long err = dx + dy;
    for (;;) {
        plot(plane, x1, y1, colour);
        if (x1 == x2 && y1 == y2)
            break;
        const long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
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

bool anyNan(double a, double b, double c, double d)
{
    return std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(d);
}

// Rounds a coordinate and brings it into [lo, hi].
long clampedPixel(double v, long lo, long hi)
{
    return std::clamp<long>(static_cast<long>(roundHalfEven(std::clamp(v, -1e9, 1e9))), lo, hi);
}

} // namespace

void drawLine(GraphicsPlane& plane, double x1, double y1, double x2, double y2,
              std::uint8_t colour)
{
    if (anyNan(x1, y1, x2, y2))
        return;
    const bool direct = std::fabs(x1) <= DirectLimit && std::fabs(y1) <= DirectLimit &&
                        std::fabs(x2) <= DirectLimit && std::fabs(y2) <= DirectLimit;
    if (!direct && !clipSegment(x1, y1, x2, y2))
        return;
    bresenham(plane, static_cast<long>(roundHalfEven(x1)), static_cast<long>(roundHalfEven(y1)),
              static_cast<long>(roundHalfEven(x2)), static_cast<long>(roundHalfEven(y2)), colour);
    plane.touch();
}

void drawBox(GraphicsPlane& plane, double x1, double y1, double x2, double y2,
             std::uint8_t colour)
{
    drawLine(plane, x1, y1, x2, y1, colour);
    drawLine(plane, x2, y1, x2, y2, colour);
    drawLine(plane, x2, y2, x1, y2, colour);
    drawLine(plane, x1, y2, x1, y1, colour);
}

void fillBox(GraphicsPlane& plane, double x1, double y1, double x2, double y2,
             std::uint8_t colour)
{
    if (anyNan(x1, y1, x2, y2))
        return;
    const long left = clampedPixel(std::min(x1, x2), -1, PlaneWidth);
    const long right = clampedPixel(std::max(x1, x2), -1, PlaneWidth);
    const long top = clampedPixel(std::min(y1, y2), -1, PlaneHeight);
    const long bottom = clampedPixel(std::max(y1, y2), -1, PlaneHeight);
    for (long y = std::max(top, 0L); y <= std::min(bottom, long{PlaneHeight - 1}); ++y)
        for (long x = std::max(left, 0L); x <= std::min(right, long{PlaneWidth - 1}); ++x)
            plane.setPixelUnchecked(plane.drawPage(), static_cast<int>(x), static_cast<int>(y),
                                    colour);
    plane.touch();
}

} // namespace platform

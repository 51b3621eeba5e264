#pragma once

#include <cstdlib>
#include <optional>

namespace platform {

// The pixels of an ordinary 8-connected line: visit(x, y) for each pixel from (x1, y1) to
// (x2, y2), both included, in that order. Every way of drawing a line (drawLine, the line
// batch and its tables) takes its pixels from this walk.
template <typename Visit> void walkLine(long x1, long y1, long x2, long y2, Visit&& visit)
{
    const long dx = std::labs(x2 - x1);
    const long dy = -std::labs(y2 - y1);
    const long sx = x1 < x2 ? 1 : -1;
    const long sy = y1 < y2 ? 1 : -1;
    long err = dx + dy;
    for (;;) {
        visit(x1, y1);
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

// The end pixels of a line between real points.
struct LineEnds {
    long x1, y1, x2, y2;
};

// The end pixels of the line drawn between real points: rounded to the nearest pixel (halves
// to even), a line with a coordinate far off the plane first clipped to a box a little larger
// than the plane so that no walk is huge. nullopt for a NaN coordinate or a line that misses
// the plane.
std::optional<LineEnds> lineEnds(double x1, double y1, double x2, double y2);

// Whether pixel (x, y) lies on the plane.
bool onPlane(long x, long y);

} // namespace platform

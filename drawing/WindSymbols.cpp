#include "drawing/WindSymbols.h"

#include "drawing/Overlay.h"
#include "platform/graphics/Painter.h"
#include "platform/runtime/Rounding.h"

#include <cmath>
#include <cstdint>

namespace nimro10 {

namespace {

constexpr double Pi = 3.141592;
constexpr double Along = 1.5;    // feather offset along the shaft, outwards
constexpr double Across = 5.196; // feather offset across the shaft, 3 sqrt(3)
constexpr double Long = 1.4;     // scale of the outermost feather
constexpr double PoleX = 263.0;
constexpr double PoleY = -265.0;

// The arrow's geometry for one point: u runs outwards along the shaft, w across it. Seen
// along u, feathers on the first side lie to the right, on the second side to the left.
struct Arrow {
    double x, y;
    double ux, uy;
    double wx, wy;
};

struct Point {
    double x, y;
};

Point along(const Arrow& a, double t)
{
    return {a.x + t * a.ux, a.y + t * a.uy};
}

Point feather(const Arrow& a, double t, double k, double side)
{
    const double r = t + Along * k;
    return {a.x + r * a.ux + side * Across * k * a.wx, a.y + r * a.uy + side * Across * k * a.wy};
}

class ArrowPainter {
  public:
    ArrowPainter(platform::GraphicsPlane& plane, const Arrow& arrow, std::uint8_t colour)
        : m_plane(plane), m_arrow(arrow), m_colour(colour)
    {
    }
    void shaft(double t1, double t2) { line(along(m_arrow, t1), along(m_arrow, t2)); }
    // First side: side = -1; second side: side = +1.
    void barb(double t, double k, double side)
    {
        line(along(m_arrow, t), feather(m_arrow, t, k, side));
    }

  private:
    void line(Point a, Point b) { platform::drawLine(m_plane, a.x, a.y, b.x, b.y, m_colour); }

    platform::GraphicsPlane& m_plane;
    const Arrow& m_arrow;
    std::uint8_t m_colour;
};

constexpr double FirstSide = -1.0;
constexpr double SecondSide = 1.0;

// Draws the feathers of force f; returns when f is reached. Any force outside 1..12 runs
// through every step and ends with the full force-12 arrow.
void drawFeathers(ArrowPainter& p, int f)
{
    for (int n = 1; n <= 5; ++n) {
        const double t = 6.0 + 4.0 * n;
        p.shaft(t - 4.0, t);
        p.barb(t, 1.0, FirstSide);
        if (f == n) {
            p.barb(t, Long, FirstSide);
            if (n == 1)
                p.shaft(10.0, 12.4);
            return;
        }
    }
    p.shaft(26.0, 30.0);
    p.barb(30.0, Long, FirstSide);
    if (f == 6)
        return;
    p.barb(30.0, Long, SecondSide);
    if (f == 7)
        return;
    for (int n = 8; n <= 12; ++n) {
        p.barb(26.0 - 4.0 * (n - 8), 1.0, SecondSide);
        if (f == n)
            return;
    }
}

} // namespace

void WindSymbols::HuuryokuKigou(SINGLE xs, SINGLE ys, INTEGER d, INTEGER f)
{
    if (d < 0 || d > 15 || f == 0)
        return;
    const double x = xs, y = ys;
    // On the pole's own row the meridian is undefined; such a point lies far above the plane.
    if (y - PoleY == 0.0)
        return;
    const double theta = d * Pi / 8.0;
    const double phi = (Pi - theta) + std::atan((PoleX - x) / (y - PoleY));
    const double S = std::sin(phi), C = std::cos(phi);
    const Arrow arrow{x, y, -S, C, C, S};
    ArrowPainter painter(m.graphics, arrow, overlayColour(s, 6));
    drawFeathers(painter, f);
}

void WindSymbols::drawWindSymbols()
{
    for (const OverlayPoint& p : overlayPoints(s))
        HuuryokuKigou(p.x, p.y, platform::nearestInteger(p.direction),
                      platform::nearestInteger(p.force));
}

} // namespace nimro10

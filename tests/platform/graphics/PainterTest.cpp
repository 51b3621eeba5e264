#include "platform/graphics/Painter.h"

#include "tests/support/Golden.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>

namespace platform {
namespace {

using testing_support::expectPageMatchesGolden;
using testing_support::Region;

constexpr double Pi = std::numbers::pi;

// Pixels of the colour on page 0 within the rectangle, and outside it.
struct ColourCount {
    int inside = 0;
    int outside = 0;
};

ColourCount countColour(const GraphicsPlane& plane, std::uint8_t colour, int x0, int y0, int x1,
                        int y1)
{
    ColourCount count;
    for (int y = 0; y < PlaneHeight; ++y)
        for (int x = 0; x < PlaneWidth; ++x)
            if (plane.pixelOf(0, x, y) == colour)
                ++(x >= x0 && x <= x1 && y >= y0 && y <= y1 ? count.inside : count.outside);
    return count;
}

TEST(Line, EachOctantStepsLikeAnOrdinaryLineDrawer)
{
    auto plane = std::make_unique<GraphicsPlane>();
    const double ends[8][2] = {{70, 52}, {52, 70}, {28, 70}, {10, 52},
                               {10, 28}, {28, 10}, {52, 10}, {70, 28}};
    for (int i = 0; i < 8; ++i)
        drawLine(*plane, 40, 40, ends[i][0], ends[i][1], static_cast<std::uint8_t>(i + 1));
    drawLine(*plane, 75, 5, 75, 75, 9);
    drawLine(*plane, 5, 75, 75, 75, 10);
    expectPageMatchesGolden(*plane, 0, "platform/line_octants", Region{0, 0, 80, 80});
}

TEST(Line, EndPointsRoundHalvesToEven)
{
    struct Case {
        double x, y;
        int px, py;
    };
    const Case cases[] = {
        {2.5, 3.5, 2, 4}, {1.5, 0.49, 2, 0}, {-0.5, 0.5, 0, 0}, {10.51, 7.5, 11, 8}};
    for (const Case& c : cases) {
        auto plane = std::make_unique<GraphicsPlane>();
        drawLine(*plane, c.x, c.y, c.x, c.y, 3);
        EXPECT_EQ(plane->pixel(c.px, c.py), 3) << "point (" << c.x << ", " << c.y << ")";
        EXPECT_EQ(countColour(*plane, 3, c.px, c.py, c.px, c.py).outside, 0)
            << "point (" << c.x << ", " << c.y << ")";
    }
}

TEST(Circle, SymbolRadiiAndALargeCircleLookRound)
{
    auto plane = std::make_unique<GraphicsPlane>();
    drawCircle(*plane, 10, 10, 5, 15);
    drawCircle(*plane, 10, 10, 2.5, 14);
    drawCircle(*plane, 25, 10, 1.667, 13);
    drawCircle(*plane, 40, 10, 5, 12);
    floodFill(*plane, 40, 10, 12, 12);
    drawCircle(*plane, 75.4, 25.6, 20, 11);
    expectPageMatchesGolden(*plane, 0, "platform/circles", Region{0, 0, 100, 50});
}

// A gap in an outline would let the fill from the centre run over the whole plane.
TEST(Circle, OutlineHoldsAFillFromItsCentre)
{
    const double radii[] = {0.7, 1, 1.5, 1.667, 2, 2.5, 3, 3.5, 4.5, 5, 7.3, 10, 15.5, 33, 100};
    const double fractions[] = {0.0, 0.3, 0.5, 0.77};
    for (const double r : radii) {
        for (const double f : fractions) {
            auto plane = std::make_unique<GraphicsPlane>();
            const double cx = 200 + f, cy = 200 - f;
            drawCircle(*plane, cx, cy, r, 6);
            floodFill(*plane, cx, cy, 6, 6);
            const int reach = static_cast<int>(std::ceil(r)) + 1;
            const ColourCount count =
                countColour(*plane, 6, 200 - reach, 200 - reach, 200 + reach, 200 + reach);
            EXPECT_EQ(count.outside, 0) << "radius " << r << " centre (" << cx << ", " << cy << ")";
            EXPECT_GT(count.inside, 0) << "radius " << r;
        }
    }
}

TEST(Arc, RunsCounterClockwiseOnScreenAndWrapsThroughZero)
{
    auto plane = std::make_unique<GraphicsPlane>();
    drawArc(*plane, 15, 15, 10, 0, Pi / 2, 1);             // right to top
    drawArc(*plane, 45, 15, 10, Pi / 2, 5 * Pi / 4, 2);    // top, left, lower left
    drawArc(*plane, 75, 15, 10, 7 * Pi / 4, Pi / 4, 4);    // wraps through 0 at the right
    drawArc(*plane, 105, 15, 10, -Pi / 6, Pi - Pi / 6, 5); // half circle tilted by 30 degrees
    drawArc(*plane, 135, 15, 10, 0, 2 * Pi, 6);            // whole circle
    expectPageMatchesGolden(*plane, 0, "platform/arcs", Region{0, 0, 150, 30});
}

// How fronts draw their half discs: the arc over the upper side of the line and the diameter
// on the line, filled from inside. A gap at either end of the arc would flood the plane.
TEST(Arc, HalfDiscClosedByItsDiameterHoldsAFill)
{
    const double size = 4;
    for (int step = 0; step < 36; ++step) {
        const double theta = -Pi / 2 + 0.05 + step * (Pi - 0.1) / 35;
        for (const double frac : {0.0, 0.25, 0.5, 0.8}) {
            auto plane = std::make_unique<GraphicsPlane>();
            const double mx = 100 + frac, my = 100 + frac * 0.7;
            const double c = std::cos(theta), s = std::sin(theta);
            drawArc(*plane, mx, my, size, -theta, Pi - theta, 4);
            drawLine(*plane, mx - size * c, my - size * s, mx + size * c, my + size * s, 4);
            floodFill(*plane, mx + size / 2 * s, my - size / 2 * c, 4, 4);
            const ColourCount count = countColour(*plane, 4, 94, 94, 106, 106);
            EXPECT_EQ(count.outside, 0)
                << "theta " << theta << " centre (" << mx << ", " << my << ")";
        }
    }
}

TEST(FloodFill, StopsAtTheBorderAndLeaksThroughAOnePixelGap)
{
    auto plane = std::make_unique<GraphicsPlane>();
    drawBox(*plane, 2, 2, 30, 20, 2);
    plane->setPixel(10, 10, 4); // fill-coloured pixels inside must not stop the fill
    plane->setPixel(11, 10, 4);
    drawLine(*plane, 5, 15, 20, 5, 7); // a line of another colour is filled over
    floodFill(*plane, 16, 12, 4, 2);

    drawBox(*plane, 40, 2, 90, 40, 2); // outer wall that holds the leak
    drawBox(*plane, 50, 10, 70, 25, 2);
    plane->setPixel(70, 17, 0); // the gap
    floodFill(*plane, 60, 17, 5, 2);
    expectPageMatchesGolden(*plane, 0, "platform/flood_fill", Region{0, 0, 100, 45});
}

TEST(FloodFill, FillsTheWholeEmptyPlane)
{
    auto plane = std::make_unique<GraphicsPlane>();
    floodFill(*plane, 320, 200, 9, 15);
    EXPECT_EQ(countColour(*plane, 9, 0, 0, PlaneWidth - 1, PlaneHeight - 1).inside,
              PlaneWidth * PlaneHeight);
}

} // namespace
} // namespace platform

#include "platform/graphics/Icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace platform {

namespace {

// The picture is laid out on a grid of 64 units to the side (a unit is size / 64 pixels).
// Every pixel takes the colour of the topmost shape its centre lies in, so that the shapes
// keep their proportions at every size.
struct Point {
    double x, y;
};

double distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

double distanceToSegment(Point p, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return distance(p, Point{a.x + t * dx, a.y + t * dy});
}

constexpr Point Continent{0, 66};
constexpr double ContinentRadius = 18;
constexpr std::array<Point, 5> Arc = {{{19, 53}, {25, 44}, {28, 34}, {31, 24}, {38, 12}}};
constexpr Point Low{44, 30};

} // namespace

std::vector<std::uint8_t> drawIcon(int size)
{
    const double unit = size / 64.0;
    // Lines are a pixel wide on the small icons and grow with the large ones.
    const double line_px = std::max(1.0, size / 128.0);
    const double arcHalfWidth_px = std::max(1.0, 3.5 * unit);
    const double centreRadius_px = std::max(1.0, 3 * unit);
    // Small icons keep two isobars, so that they stay apart.
    const std::vector<double> isobarRadii =
        size < 32 ? std::vector<double>{11, 22} : std::vector<double>{8, 17, 26};
    const int frame_px = static_cast<int>(line_px);

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) *
                                     static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Point p{(x + 0.5) / unit, (y + 0.5) / unit};
            std::uint8_t colour = IconSea;
            if (distance(p, Continent) <= ContinentRadius)
                colour = IconLand;
            for (std::size_t i = 0; i + 1 < Arc.size(); ++i)
                if (distanceToSegment(p, Arc[i], Arc[i + 1]) * unit <= arcHalfWidth_px)
                    colour = IconLand;
            const double fromLow_px = distance(p, Low) * unit;
            for (double r : isobarRadii)
                if (std::abs(fromLow_px - r * unit) <= line_px / 2)
                    colour = IconIsobar;
            if (fromLow_px <= centreRadius_px)
                colour = IconCentre;
            if (std::min({x, y, size - 1 - x, size - 1 - y}) < frame_px)
                colour = IconFrame;
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                   static_cast<std::size_t>(x)] = colour;
        }
    }
    return pixels;
}

std::vector<std::uint32_t> drawIconArgb(int size)
{
    const std::vector<std::uint8_t> indices = drawIcon(size);
    std::vector<std::uint32_t> pixels(indices.size());
    std::transform(indices.begin(), indices.end(), pixels.begin(),
                   [](std::uint8_t colour) { return toArgb(IconPalette[colour]); });
    return pixels;
}

} // namespace platform

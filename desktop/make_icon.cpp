// Draws Nimro10's icon, a small weather map, with the program's own painter and writes it as a
// palette PNG: make_icon SIZE OUT.png (SIZE 16..256 pixels square).
//
// The picture is laid out on a grid of 64 units to the side (a unit is SIZE / 64 pixels): a sea,
// a piece of continent in the lower left, an island arc from the south-west to the north-east,
// and a low east of the arc with its red centre and white isobars around it.
#include "platform/graphics/GraphicsPlane.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/Png.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Colour numbers of the icon's palette.
constexpr std::uint8_t Sea = 0, Land = 1, Isobar = 2, Centre = 3, Frame = 4;

constexpr platform::Palette IconPalette = {
    {{3, 6, 11}, {6, 11, 4}, {15, 15, 15}, {14, 2, 2}, {1, 2, 5}}
};

struct Point {
    double x, y;
};

// A line about `width` pixels wide: the line drawn once for every offset within half the
// width of it.
void drawWideLine(platform::GraphicsPlane& plane, Point a, Point b, double width,
                  std::uint8_t colour)
{
    const double r = width / 2;
    const int reach = static_cast<int>(r);
    for (int oy = -reach; oy <= reach; ++oy)
        for (int ox = -reach; ox <= reach; ++ox)
            if (ox * ox + oy * oy <= r * r)
                platform::drawLine(plane, a.x + ox, a.y + oy, b.x + ox, b.y + oy, colour);
}

// Pre: the centre lies on the plane (the circle itself may leave it).
void drawDisc(platform::GraphicsPlane& plane, Point centre, double r, std::uint8_t colour)
{
    platform::drawCircle(plane, centre.x, centre.y, r, colour);
    platform::floodFill(plane, centre.x, centre.y, colour, colour);
}

void drawIcon(platform::GraphicsPlane& plane, int size)
{
    const double unit = size / 64.0;
    auto at = [unit](double x, double y) { return Point{x * unit, y * unit}; };
    platform::fillBox(plane, 0, 0, size - 1, size - 1, Sea);
    drawDisc(plane, at(0, 66), 18 * unit, Land);
    const Point arc[] = {at(19, 53), at(25, 44), at(28, 34), at(31, 24), at(38, 12)};
    for (std::size_t i = 0; i + 1 < std::size(arc); ++i)
        drawWideLine(plane, arc[i], arc[i + 1], std::max(2.0, 7 * unit), Land);
    // Small icons keep two isobars, so that they stay apart.
    const Point low = at(44, 30);
    const std::vector<double> radii =
        size < 32 ? std::vector<double>{11, 22} : std::vector<double>{8, 17, 26};
    for (double r : radii)
        platform::drawCircle(plane, low.x, low.y, r * unit, Isobar);
    drawDisc(plane, low, std::max(1.0, 3 * unit), Centre);
    platform::drawBox(plane, 0, 0, size - 1, size - 1, Frame);
}

} // namespace

int main(int argc, char** argv)
{
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 256) {
        std::cerr << "usage: make_icon SIZE OUT.png (SIZE 16..256)\n";
        return 2;
    }
    auto plane = std::make_unique<platform::GraphicsPlane>();
    drawIcon(*plane, size);
    const platform::Block icon = platform::getBlock(*plane, 0, 0, size - 1, size - 1);
    const std::string problem =
        platform::writeIndexedPng(argv[2], size, size, icon.pixels, IconPalette);
    if (!problem.empty()) {
        std::cerr << "make_icon: " << problem << '\n';
        return 1;
    }
    return 0;
}

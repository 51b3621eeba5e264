#include "satellite/cloud_section.h"

#include "platform/graphics/Painter.h"
#include "platform/runtime/Rounding.h"

#include <array>

namespace nimro10 {

void CloudSection::DanmenTate(LONG gx, LONG /*gy*/)
{
    const double x = static_cast<double>(s.GridStepX) * gx;
    auto& g = m.graphics;
    g.setDrawPage(0);
    platform::fillBox(g, x - 44, 29, x - 2, 399, 0);
    platform::drawBox(g, x - 43, 30, x - 3, 398, 15);
    platform::drawBox(g, x - 42, 31, x - 4, 397, 15);

    std::array<int, 401> a{};
    g.setReadPage(1);
    map.MonoPalette();
    const int column =
        static_cast<int>(platform::saturate<std::int32_t>(platform::roundHalfEven(x)));
    for (int y = 33; y <= 394; ++y)
        a[static_cast<std::size_t>(y)] = 2 * g.pixel(column, y);
    // Reads go back to the shown page, so that later fills see what is on the screen.
    g.setReadPage(0);

    g.setDrawPage(0);
    map.MonoPalette();
    for (int y = 33; y <= 394; ++y)
        platform::drawLine(g, x - 6, y, x - 6 - a[static_cast<std::size_t>(y)], y, 15);
}

void CloudSection::DanmenYoko(LONG /*gx*/, LONG gy)
{
    const double y = static_cast<double>(s.GridStepY) * gy;
    auto& g = m.graphics;
    g.setDrawPage(0);
    platform::fillBox(g, 0, y - 45, 399, y - 3, 0);
    platform::drawBox(g, 1, y - 44, 398, y - 4, 15);
    platform::drawBox(g, 2, y - 43, 397, y - 5, 15);

    std::array<int, 401> a{};
    g.setReadPage(1);
    const int row = static_cast<int>(platform::saturate<std::int32_t>(platform::roundHalfEven(y)));
    for (int x = 0; x <= 400; ++x)
        a[static_cast<std::size_t>(x)] = 2 * g.pixel(x, row);
    g.setReadPage(0);

    g.setDrawPage(0);
    map.MonoPalette();
    for (int x = 5; x <= 394; ++x)
        platform::drawLine(g, x, y - 7, x, y - 7 - a[static_cast<std::size_t>(x)], 15);
}

void CloudSection::DanmenModosu()
{
    m.graphics.copyPage(1, 0);
    map.MonoPalette();
}

std::optional<SectionNode> sectionNodeForPress(double column, double row)
{
    if (column > 50)
        return std::nullopt;
    return SectionNode{platform::nearestLong(column / 2), platform::nearestLong(row + 1)};
}

} // namespace nimro10

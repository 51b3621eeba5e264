#include "drawing/Fronts.h"

#include "drawing/MapDrawing.h"
#include "drawing/Overlay.h"
#include "platform/graphics/Painter.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace nimro10 {

namespace {

constexpr double Pi = 3.141592653589793;
constexpr int LastEntry = 100;

std::uint8_t colourNumber(INTEGER colour)
{
    return static_cast<std::uint8_t>(colour & 15);
}

bool onMap(LONG x1, LONG y1, LONG x2, LONG y2)
{
    return x1 > 0 && y1 > 0 && x2 > 0 && y2 > 0;
}

// The line through a segment that runs left to right (x1 < x2): y = a x + b at angle theta,
// and the x distance f that corresponds to one spacing along it.
struct SlopedLine {
    double a, b, theta, f;
    LONG step;
};

SlopedLine slopedLine(LONG x1, LONG y1, LONG x2, LONG y2, INTEGER spacing)
{
    SlopedLine l{};
    l.a = static_cast<double>(y1 - y2) / static_cast<double>(x1 - x2);
    l.b = y1 - l.a * x1;
    l.theta = std::atan(l.a);
    const double dx = x2 - x1, dy = y2 - y1;
    const double len = std::sqrt(dx * dx + dy * dy);
    l.f = dx / (len / spacing);
    l.step = platform::nearestLong(l.f);
    return l;
}

void orderLeftToRight(LONG& x1, LONG& y1, LONG& x2, LONG& y2)
{
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
}

} // namespace

void Fronts::HeisokuZensen(LONG x1, LONG y1, LONG x2, LONG y2, INTEGER colour)
{
    if (!onMap(x1, y1, x2, y2))
        return;
    platform::drawLine(m.graphics, x1, y1, x2, y2, colourNumber(colour));
}

bool Fronts::lineForSymbols(LONG& x1, LONG& y1, LONG& x2, LONG& y2, std::uint8_t colour)
{
    if (!onMap(x1, y1, x2, y2))
        return false;
    platform::drawLine(m.graphics, x1, y1, x2, y2, colour);
    orderLeftToRight(x1, y1, x2, y2);
    return x1 != x2;
}

void Fronts::OndanZensen(LONG x1, LONG y1, LONG x2, LONG y2, INTEGER size, INTEGER spacing,
                         INTEGER colour)
{
    const std::uint8_t c = colourNumber(colour);
    if (!lineForSymbols(x1, y1, x2, y2, c))
        return;
    const SlopedLine l = slopedLine(x1, y1, x2, y2, spacing);
    // A near-vertical segment whose step rounds to 0 (or a spacing that is not positive)
    // would never advance: it keeps its line and gets no symbols.
    if (l.step <= 0)
        return;
    const LONG last = platform::nearestLong(x2 - l.f / 4.0);
    const double C = std::cos(l.theta), S = std::sin(l.theta);
    for (LONG xx = x1; xx <= last; xx += l.step) {
        const double mx = xx, my = l.a * xx + l.b;
        platform::drawArc(m.graphics, mx, my, size, -l.theta, Pi - l.theta, c);
        platform::drawLine(m.graphics, mx - size * C, my - size * S, mx + size * C, my + size * S,
                           c);
        platform::floodFill(m.graphics, mx + size / 2.0 * S, my - size / 2.0 * C, c, c);
    }
}

void Fronts::KanreiZensen(LONG x1, LONG y1, LONG x2, LONG y2, INTEGER size, INTEGER spacing,
                          INTEGER colour)
{
    const std::uint8_t c = colourNumber(colour);
    if (!lineForSymbols(x1, y1, x2, y2, c) || y1 == y2)
        return;
    const SlopedLine l = slopedLine(x1, y1, x2, y2, spacing);
    if (l.step <= 0)
        return;
    const double C = std::cos(l.theta), S = std::sin(l.theta);
    const double h = static_cast<double>(platform::nearestLong(size * 4.0 / 3.0));
    const LONG last = platform::nearestLong(x2 - l.f / 2.0);
    for (LONG xx = x1; xx <= last; xx += l.step) {
        const double mx = xx, my = l.a * xx + l.b;
        const double ax = mx + h * C, ay = my + h * S;
        const double bx = mx - h * S, by = my + h * C;
        const double dx = mx - h * C, dy = my - h * S;
        platform::drawLine(m.graphics, ax, ay, bx, by, c);
        platform::drawLine(m.graphics, bx, by, dx, dy, c);
        platform::drawLine(m.graphics, dx, dy, ax, ay, c);
        platform::floodFill(m.graphics, mx - h / 2.0 * S, my + h / 2.0 * C, c, c);
    }
}

void Fronts::drawSegment(int i, int j)
{
    static const std::string warm = platform::sjis("温暖前線");
    static const std::string cold = platform::sjis("寒冷前線");
    static const std::string stationary = platform::sjis("停滞前線");
    static const std::string occluded = platform::sjis("閉塞前線");
    const std::string& kind = s.TitenName(i);
    if (kind != s.TitenName(j))
        return;
    const LONG x1 = s.TitenIti(i, Col::X), y1 = s.TitenIti(i, Col::Y);
    const LONG x2 = s.TitenIti(j, Col::X), y2 = s.TitenIti(j, Col::Y);
    if (kind == warm) {
        OndanZensen(x1, y1, x2, y2, 4, 24, overlayColour(s, 4));
    } else if (kind == cold) {
        KanreiZensen(x1, y1, x2, y2, 4, 24, overlayColour(s, 1));
    } else if (kind == stationary) {
        OndanZensen(x1, y1, x2, y2, 4, 32, overlayColour(s, 5));
        KanreiZensen(x1, y1, x2, y2, 4, 32, overlayColour(s, 5));
    } else if (kind == occluded) {
        HeisokuZensen(x1, y1, x2, y2, overlayColour(s, 3));
    }
}

void Fronts::drawFronts()
{
    const LONG first = std::max<LONG>(0, s.TenkiSuu + s.SenpakuSuu);
    const LONG last = std::min<LONG>(s.TitenLast - 1, LastEntry - 1);
    for (LONG i = first; i <= last; ++i)
        drawSegment(static_cast<int>(i), static_cast<int>(i + 1));
    if (s.MonoMode == -1)
        MapDrawing(s, m).MonoPalette();
}

} // namespace nimro10

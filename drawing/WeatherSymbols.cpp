#include "drawing/WeatherSymbols.h"

#include "drawing/Overlay.h"
#include "platform/graphics/Painter.h"
#include "platform/runtime/Rounding.h"

namespace nimro10 {

namespace {

constexpr double Radius = 5.0;
constexpr double Half = 2.5;
constexpr double HalfRoot3 = 4.330; // 2.5 sqrt(3)
constexpr double Diagonal = 3.536;  // 5 / sqrt(2)
constexpr double Dot = 1.667;       // 5 / 3

} // namespace

void WeatherSymbols::line(double x1, double y1, double x2, double y2)
{
    platform::drawLine(m.graphics, x1, y1, x2, y2, c);
}

void WeatherSymbols::fill(double x, double y)
{
    platform::floodFill(m.graphics, x, y, c, c);
}

// The triangle inscribed in the circle, apex up.
void WeatherSymbols::triangle(double x, double y)
{
    line(x - HalfRoot3, y + Half, x + HalfRoot3, y + Half);
    line(x - HalfRoot3, y + Half, x, y - Radius);
    line(x, y - Radius, x + HalfRoot3, y + Half);
}

void WeatherSymbols::TenkiKigou(SINGLE xs, SINGLE ys, INTEGER code)
{
    const double x = xs, y = ys;
    c = overlayColour(s, 6);
    platform::drawCircle(m.graphics, x, y, Radius, c);
    switch (code) {
    case 1: // fair: the vertical diameter
        line(x, y + Radius, x, y - Radius);
        break;
    case 2: // cloudy: an inner circle
        platform::drawCircle(m.graphics, x, y, Half, c);
        break;
    case 3: // rain: a solid disc
        fill(x, y);
        break;
    case 4: // snow: three diameters
        line(x + Half, y + HalfRoot3, x - Half, y - HalfRoot3);
        line(x - Half, y + HalfRoot3, x + Half, y - HalfRoot3);
        line(x + Radius, y, x - Radius, y);
        break;
    case 5: // sleet: a V in the upper half, the lower half solid
        line(x + Half, y - HalfRoot3, x, y);
        line(x, y, x - Half, y - HalfRoot3);
        line(x + Radius, y, x - Radius, y);
        fill(x, y + Half);
        break;
    case 6: // graupel: the triangle
        triangle(x, y);
        break;
    case 7: // hail: the solid triangle
        triangle(x, y);
        fill(x, y);
        break;
    case 8: // thunder: the lower half solid
        line(x + Radius, y, x - Radius, y);
        fill(x, y + Half);
        break;
    case 9: // fog: a dot in the middle
        platform::drawCircle(m.graphics, x, y, Dot, c);
        fill(x, y);
        break;
    case 10: // unknown: an X
        line(x + Diagonal, y + Diagonal, x - Diagonal, y - Diagonal);
        line(x - Diagonal, y + Diagonal, x + Diagonal, y - Diagonal);
        break;
    default: // clear sky and codes outside the list: the bare circle
        break;
    }
}

void WeatherSymbols::drawWeatherSymbols()
{
    for (const OverlayPoint& p : overlayPoints(s))
        TenkiKigou(p.x, p.y, platform::nearestInteger(p.weather));
}

} // namespace nimro10

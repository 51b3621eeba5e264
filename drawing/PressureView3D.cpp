#include "drawing/PressureView3D.h"

#include "drawing/MapDrawing.h"
#include "platform/graphics/Painter.h"

#include <cstdint>

namespace nimro10 {

namespace {

constexpr int FrameColour = 2;
constexpr int MeshColour = 7;
constexpr double FloorHpa = 1013.0;
constexpr int MapSize = 400;

} // namespace

bool gridComputed(const ProgramState& s)
{
    return s.KiatuGrid(0, 0) != 0;
}

double PressureView3D::RittaiX(double x, double y, double) const
{
    return x - y / 2.0 + 200.0;
}

double PressureView3D::RittaiY(double, double y, double z) const
{
    return -(z / s.KiatuScale - 850.0) * 6.0 + 2.0 * y / 3.0 + 1040.0;
}

void PressureView3D::line3d(double x1, double y1, double z1, double x2, double y2, double z2,
                            int colour)
{
    platform::drawLine(m.graphics, RittaiX(x1, y1, z1), RittaiY(x1, y1, z1), RittaiX(x2, y2, z2),
                       RittaiY(x2, y2, z2), static_cast<std::uint8_t>(colour));
}

void PressureView3D::drawFrameAndPosts(double lo, double hi, double z0)
{
    line3d(lo, lo, z0, hi, lo, z0, FrameColour);
    line3d(hi, lo, z0, hi, hi, z0, FrameColour);
    line3d(hi, hi, z0, lo, hi, z0, FrameColour);
    line3d(lo, lo, z0, lo, hi, z0, FrameColour);
    // Each post rises from a floor corner to the value of the nearest inner node.
    const int east = s.GridMaxX - 1, south = s.GridMaxY - 1;
    line3d(lo, lo, z0, lo, lo, s.KiatuGrid(1, 1), FrameColour);
    line3d(hi, lo, z0, hi, lo, s.KiatuGrid(east, 1), FrameColour);
    line3d(hi, hi, z0, hi, hi, s.KiatuGrid(east, south), FrameColour);
    line3d(lo, hi, z0, lo, hi, s.KiatuGrid(1, south), FrameColour);
}

void PressureView3D::drawMapOutline(double z0)
{
    for (int i = 0; i <= 331; ++i) {
        const double x1 = s.TizuTen(i, Col::X), y1 = s.TizuTen(i, Col::Y);
        const double x2 = s.TizuTen(i + 1, Col::X), y2 = s.TizuTen(i + 1, Col::Y);
        if (x1 > 0 && y1 > 0 && x2 > 0 && y2 > 0)
            line3d(x1, y1, z0, x2, y2, z0, FrameColour);
    }
}

void PressureView3D::drawMesh()
{
    const int east = s.GridMaxX - 1, south = s.GridMaxY - 1;
    const double sx = s.GridStepX, sy = s.GridStepY;
    for (int gy = 1; gy <= south; ++gy)
        for (int gx = 1; gx < east; ++gx)
            line3d(sx * gx, sy * gy, s.KiatuGrid(gx, gy), sx * (gx + 1), sy * gy,
                   s.KiatuGrid(gx + 1, gy), MeshColour);
    for (int gx = 1; gx <= east; ++gx)
        for (int gy = 1; gy < south; ++gy)
            line3d(sx * gx, sy * gy, s.KiatuGrid(gx, gy), sx * gx, sy * (gy + 1),
                   s.KiatuGrid(gx, gy + 1), MeshColour);
}

void PressureView3D::RittaiHyouzi()
{
    MapDrawing(s, m).GamenCls();
    const double lo = s.GridStepX;
    const double hi = MapSize - 1 - s.GridStepX;
    const double z0 = FloorHpa * s.KiatuScale;
    drawFrameAndPosts(lo, hi, z0);
    drawMapOutline(z0);
    drawMesh();
}

} // namespace nimro10

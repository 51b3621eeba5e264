#pragma once

#include "data/ProgramState.h"
#include "platform/Machine.h"

namespace nimro10 {

// The pressure grid as a wire mesh seen obliquely from the south, standing on a floor frame
// at 1013 hPa that carries the map outline: highs rise as hills, lows sink as valleys.
//
// A map point (x, y) at grid value z (hundredths of hPa) goes to the screen point
//   x - y / 2 + 200,   -(z / KiatuScale - 850) 6 + 2 y / 3 + 1040,
// so the map is sheared left by half its depth, compressed to two thirds in height, and each
// hPa lifts a point by 6 pixels. The mesh uses the inner nodes 1..24 of the grid; node
// (gx, gy) lies at map pixel (16 gx, 16 gy). A node left at 0 pulls its lines far below the
// plane, where they are clipped.
class PressureView3D {
  public:
    PressureView3D(ProgramState& state, platform::Machine& machine) : s(state), m(machine) {}

    double RittaiX(double x, double y, double z) const;
    double RittaiY(double x, double y, double z) const;

    // Clears the plane and the text layer, sets MonoMode to 1 and draws frame, corner posts,
    // map outline (green) and mesh (light grey), in this order. The palette stays.
    void RittaiHyouzi();

  private:
    void line3d(double x1, double y1, double z1, double x2, double y2, double z2, int colour);
    void drawFrameAndPosts(double lo, double hi, double z0);
    void drawMapOutline(double z0);
    void drawMesh();

    ProgramState& s;
    platform::Machine& m;
};

// The 3-D view needs a computed grid: the corner node is 0 until the grid has been computed
// or loaded.
bool gridComputed(const ProgramState& s);

} // namespace nimro10

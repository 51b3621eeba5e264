#pragma once

#include "platform/graphics/GraphicsPlane.h"

#include <cstdint>
#include <vector>

namespace platform {

// Drawing primitives on the graphics plane. They draw on the plane's draw page and read from
// its read page. Real coordinates are rounded to the nearest pixel (halves to even); anything
// outside the plane is clipped, and no coordinate (huge, negative, NaN, infinite) makes a
// primitive touch memory outside the plane. A NaN coordinate draws nothing.

// An ordinary 8-connected line between pixel-centred end points, both ends included.
void drawLine(GraphicsPlane& plane, double x1, double y1, double x2, double y2,
              std::uint8_t colour);

// Rectangle outline with corners (x1, y1) and (x2, y2), both included, in any order.
void drawBox(GraphicsPlane& plane, double x1, double y1, double x2, double y2, std::uint8_t colour);

// Filled rectangle with corners (x1, y1) and (x2, y2), both included, in any order.
void fillBox(GraphicsPlane& plane, double x1, double y1, double x2, double y2, std::uint8_t colour);

// Closed 8-connected circle outline of radius r around (cx, cy).
void drawCircle(GraphicsPlane& plane, double cx, double cy, double r, std::uint8_t colour);

// The part of the circle from angle start to angle end (radians), counted counter-clockwise
// on the screen from the +x axis (so angle pi/2 is straight up, towards smaller y).
void drawArc(GraphicsPlane& plane, double cx, double cy, double r, double start_rad, double end_rad,
             std::uint8_t colour);

// Fills the 4-connected area around (x, y) with fillColour; the area ends at pixels of
// borderColour and at the plane's edges. Runs without recursion. A start pixel of the border
// colour, or outside the plane, fills nothing.
void floodFill(GraphicsPlane& plane, double x, double y, std::uint8_t fillColour,
               std::uint8_t borderColour);

// A rectangular block of pixel values captured from the plane.
struct Block {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // row by row, width * height values 0..15
};

enum class PutMode { Pset, Or, Xor };

// Captures the pixels of the read page from (x1, y1) to (x2, y2), both included; pixels
// outside the plane are captured as 0.
Block getBlock(const GraphicsPlane& plane, int x1, int y1, int x2, int y2);

// Puts a block with its top-left corner at (x, y) on the draw page, copying, ORing or XORing
// its values with the plane's; the part outside the plane is clipped.
void putBlock(GraphicsPlane& plane, int x, int y, const Block& block, PutMode mode);

} // namespace platform

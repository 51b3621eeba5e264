#pragma once

#include "platform/graphics/GraphicsPlane.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

// Drawing primitives on the graphics plane. They draw on the plane's draw page and read from
// its read page. Real coordinates are rounded to the nearest pixel (halves to even); anything
// outside the plane is clipped, and no coordinate (huge, negative, NaN, infinite) makes a
// primitive touch memory outside the plane. A NaN coordinate draws nothing.

// An ordinary 8-connected line between pixel-centred end points, both ends included.
void drawLine(GraphicsPlane& plane, double x1, double y1, double x2, double y2,
              std::uint8_t colour);

class SquareLines;

// Lines of one colour gathered into a one-bit mask of the plane and written in one go. The
// plane ends exactly as if each line had been drawn by drawLine in turn, since all take the same
// colour; nothing reaches the plane before apply(). Cheaper than drawLine for many short lines.
class LineBatch {
  public:
    LineBatch();
    // The same line as drawLine with these coordinates would draw.
    void add(double x1, double y1, double x2, double y2);
    // The same as add() with whole-number coordinates.
    void addPixels(long x1, long y1, long x2, long y2);
    // Draws the gathered pixels in the colour on the draw page and empties the batch.
    void apply(GraphicsPlane& plane, std::uint8_t colour);

    // The squares of SquareSide pixels with corners at multiples of SquareSide: a line between
    // two points on the border of one such square can be added without finding the square.
    static constexpr long SquareSide = 16;
    // The index of point (x, y) on the border of a square, counted row by row from its top
    // left corner. Pre: 0 <= x, y <= SquareSide and the point lies on the border.
    static constexpr std::uint8_t squarePoint(long x, long y)
    {
        if (y == 0)
            return static_cast<std::uint8_t>(x);
        if (y == SquareSide)
            return static_cast<std::uint8_t>(3 * SquareSide - 1 + x);
        return static_cast<std::uint8_t>(SquareSide - 1 + 2 * y + (x == 0 ? 0 : 1));
    }
    // The same as addPixels for the line between border points a and b of the square with its
    // top left corner at (left, top), but the area apply() writes is not widened. Pre: left and
    // top are multiples of SquareSide, the square with its far sides included lies on the
    // plane, and reach() has been given an area that holds it.
    void addSquareLine(long left, long top, std::uint8_t a, std::uint8_t b)
    {
        const std::uint32_t* rows =
            m_squareRows + (std::size_t{a} * 4 * SquareSide + b) * (SquareSide + 1);
        std::uint8_t* at = m_mask.data() + top * PlaneBytesPerRow + (left >> 3);
        // All rows of the square, those without a pixel of the line ORing 0: a loop of fixed
        // length has no exit to mispredict.
        for (long r = 0; r <= SquareSide; ++r, at += PlaneBytesPerRow) {
            std::uint32_t word = 0;
            std::memcpy(&word, at, sizeof word);
            word |= rows[r];
            std::memcpy(at, &word, sizeof word);
        }
    }
    // Draws the gathered pixels of rows up to lastRow as apply() does and keeps the rest. Lines
    // added later may reach those rows again.
    void applyRowsTo(GraphicsPlane& plane, std::uint8_t colour, long lastRow);
    // Widens the area apply() writes to hold rows top..bottom and bytes leftByte..rightByte of
    // every row between them. Pre: 0 <= top <= bottom < PlaneHeight and 0 <= leftByte <=
    // rightByte < PlaneBytesPerRow.
    void reach(long top, long bottom, long leftByte, long rightByte);

  private:
    bool addInSquare(long x1, long y1, long x2, long y2);
    void walkOnPlane(long x1, long y1, long x2, long y2);
    void walkClipped(long x1, long y1, long x2, long y2);
    void include(long x1, long y1, long x2, long y2);

    // PlaneHeight rows of PlaneBytesPerRow bytes, and a few spare bytes after the last row so
    // that a row of a short line can be ORed four bytes at a time anywhere in a row.
    std::vector<std::uint8_t> m_mask;
    const SquareLines* m_squares;
    // The square lines' rows by pairs of border points: see SquareLines::squareRows.
    const std::uint32_t* m_squareRows;
    long m_top = PlaneHeight, m_bottom = -1, m_leftByte = PlaneBytesPerRow, m_rightByte = -1;
};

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

#pragma once

#include "platform/graphics/GraphicsPlane.h"

#include <cstdint>
#include <memory>

namespace platform {

namespace line_batch {
struct Store;
}

// Lines of one colour gathered into a one-bit mask of the plane and written in one go. The
// plane ends exactly as if each line had been drawn by drawLine in turn, since all take the same
// colour; nothing reaches the plane before apply(). Cheaper than drawLine for many short lines.
class LineBatch {
  public:
    LineBatch();
    ~LineBatch();
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;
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
    //
    // Inline for the tracers' inner loops: defined in LineBatchDetail.h, which a caller of this
    // one includes.
    inline void addSquareLine(long left, long top, std::uint8_t a, std::uint8_t b);
    // Draws the gathered pixels of rows up to lastRow as apply() does and keeps the rest. Lines
    // added later may reach those rows again.
    void applyRowsTo(GraphicsPlane& plane, std::uint8_t colour, long lastRow);
    // Widens the area of square lines apply() writes to hold rows top..bottom and bytes
    // leftByte..rightByte of every row between them (whole strips of 16 pixels are written).
    // Other lines widen their own area as they are added. Pre: 0 <= top <= bottom < PlaneHeight
    // and 0 <= leftByte <= rightByte < PlaneBytesPerRow.
    void reach(long top, long bottom, long leftByte, long rightByte);

  private:
    std::unique_ptr<line_batch::Store> m_store;
};

} // namespace platform

#pragma once

#include "platform/graphics/GraphicsPlane.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

class SquareLines;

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
    // Such lines are kept apart from the others, in one strip of 16-bit rows for each column of
    // squares, so that a line's 17 rows lie side by side: its own 16 pixels of each row in the
    // square's strip, its pixels on the right side in the next strip.
    void addSquareLine(long left, long top, std::uint8_t a, std::uint8_t b)
    {
        const std::size_t pair = std::size_t{a} * 4 * SquareSide + b;
        if (m_stripsBuilt[pair] == 0) [[unlikely]]
            buildSquareLine(pair);
        const std::uint16_t* rows = m_stripRows + pair * StripLineWords;
        std::uint16_t* own = m_strips.data() + (left / SquareSide) * StripLength + top;
        std::uint16_t* right = own + StripLength;
        orWords(own, rows);
        orWords(own + 8, rows + 8);
        orWords(right, rows + 16);
        orWords(right + 8, rows + 24);
        own[SquareSide] = static_cast<std::uint16_t>(own[SquareSide] | rows[32]);
        right[SquareSide] = static_cast<std::uint16_t>(right[SquareSide] | rows[33]);
    }
    // The words of a square line: its rows 0..15 in the square's strip, then in the next
    // strip, then row 16 in both, and two spare words.
    static constexpr std::size_t StripLineWords = 36;
    // The strips: one for each 16 pixels of a row, of StripLength rows (a multiple of 8).
    static constexpr long StripCount = PlaneWidth / SquareSide;
    static constexpr long StripLength = PlaneHeight + 8;
    // Draws the gathered pixels of rows up to lastRow as apply() does and keeps the rest. Lines
    // added later may reach those rows again.
    void applyRowsTo(GraphicsPlane& plane, std::uint8_t colour, long lastRow);
    // Widens the area of square lines apply() writes to hold rows top..bottom and bytes
    // leftByte..rightByte of every row between them (whole strips of 16 pixels are written).
    // Other lines widen their own area as they are added. Pre: 0 <= top <= bottom < PlaneHeight
    // and 0 <= leftByte <= rightByte < PlaneBytesPerRow.
    void reach(long top, long bottom, long leftByte, long rightByte);

  private:
    using Words = std::uint16_t __attribute__((vector_size(16)));
    static void orWords(std::uint16_t* to, const std::uint16_t* from)
    {
        Words a, b;
        std::memcpy(&a, to, sizeof a);
        std::memcpy(&b, from, sizeof b);
        a |= b;
        std::memcpy(to, &a, sizeof a);
    }
    void applyStrips(GraphicsPlane& plane, std::uint8_t colour, long lastRow);
    void applyMask(GraphicsPlane& plane, std::uint8_t colour, long lastRow);

    bool addInSquare(long x1, long y1, long x2, long y2);
    void addWalked(long x1, long y1, long x2, long y2);
    void buildSquareLine(std::size_t pair);

    // PlaneHeight rows of PlaneBytesPerRow bytes, and a few spare bytes after the last row so
    // that a row of a short line can be ORed four bytes at a time anywhere in a row.
    std::vector<std::uint8_t> m_mask;
    std::unique_ptr<SquareLines> m_squares;
    // The square lines' words by pairs of border points, and whether a pair's words are built
    // yet (both kept by m_squares): see SquareLines::stripRows.
    const std::uint16_t* m_stripRows;
    const std::uint8_t* m_stripsBuilt;
    std::vector<std::uint16_t> m_strips;
    // Rows top..bottom and columns first..last of a store still to be drawn; empty when
    // bottom < top.
    struct Area {
        long top = PlaneHeight, bottom = -1, first = PlaneBytesPerRow, last = -1;
        void widen(long t, long b, long f, long l)
        {
            top = std::min(top, t);
            bottom = std::max(bottom, b);
            first = std::min(first, f);
            last = std::max(last, l);
        }
    };
    // The mask's area the other lines reached, in bytes, and the area reach() was given, in
    // strips.
    Area m_maskArea, m_stripArea;
};

} // namespace platform

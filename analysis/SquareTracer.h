#pragma once

#include "analysis/GridView.h"
#include "analysis/IsobarCells.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace nimro10::isobars {

// The cells of a drawing as squares of the batch, traced four at a time. A first pass finds the
// levels of every cell, four cells of a column of the grid at a time; then each row of cells
// lists its levels and draws them, so that no loop's length changes from cell to cell. What it
// draws is exactly what drawLevel draws for each level of each cell.
//
// Whole levels: when the interval is a whole number and every level and corner a whole number
// below 2^24, a cell's levels are exactly q x I for q from its first to its last quotient
// (the single-precision steps add nothing to round), the divisions by the interval are exact in
// single precision (the quotient of two such numbers is never rounded up to the next whole
// number), a corner equal to a level is exactly one with a difference of zero, and the
// crossings can be found for the four sides at once.
class SquareTracer {
  public:
    using F4 = float __attribute__((vector_size(16)));
    using I4 = std::int32_t __attribute__((vector_size(16)));

    static constexpr LONG Side = platform::LineBatch::SquareSide;

    // True when the drawing's levels are whole as above and the cells 1..lastY of a column
    // can be taken four at a time. Pre: the cells are squares of the batch lying on the plane
    // and their crossings moderate (see findCrossings).
    static bool applies(const LevelSettings& levels, LONG lastY);

    // Finds the levels of the cells 1..lastX by 1..lastY.
    // Pre: applies(levels, lastY) and 1 <= lastX.
    SquareTracer(const ConstGridView<LONG>& grid, const LevelSettings& levels,
                 platform::LineBatch& lines, LONG lastX, LONG lastY);

    // Draws the levels of cells 1..lastX of row gy. Pre: the batch's area holds the cells.
    void traceRow(LONG gy);

    // The last level drawn so far, rows in order and cells from left to right.
    const LastLevel& last() const { return m_last; }

  private:
    // Cell (gx, gy) is entry gx * Column + gy of the tables.
    static constexpr LONG Column = 32;
    static constexpr std::size_t Cells = 31 * Column;
    // Item i is level m_q[i] x I of the cell in column m_gx[i]; m_line[i] is its line once
    // found, the pair of its border points a * 64 + b, or OtherLines. Four spare items let the
    // last four be found together.
    static constexpr int ItemCapacity = 256;
    static constexpr std::int32_t OtherLines = -1;

    void findLevels(const ConstGridView<LONG>& grid, LONG gx, LONG gy);
    void setItem(int i, LONG gx, LONG q);
    void drawItems(LONG gy, int items);
    void findLines(LONG gy, std::size_t i);
    void drawItem(std::size_t cell, long left, long top, SINGLE level);
    void drawGeneral(std::size_t cell, long left, long top, SINGLE level);

    const LevelSettings& m_levels;
    platform::LineBatch& m_lines;
    LONG m_lastX;
    // The corners a, b, c, d of each cell, its eps, and its levels: how many, and the first
    // quotient drawn.
    std::array<F4, Cells> m_corners;
    std::array<SINGLE, Cells> m_eps;
    std::array<LONG, Cells> m_first, m_count;
    std::array<std::int32_t, ItemCapacity + 4> m_gx, m_q, m_line;
    LastLevel m_last;
};

} // namespace nimro10::isobars

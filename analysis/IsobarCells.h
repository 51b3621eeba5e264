#pragma once

// What the general and the square tracing of isobar cells share: a drawing's settings, a cell,
// its crossings with one level, the saddle rule and where the segments go.
//
// Notation: node (gx, gy) lies at pixel (GridStepX gx, GridStepY gy); cell (gx, gy) is the
// square with corners a = (gx, gy), b = (gx + 1, gy), c = (gx + 1, gy + 1), d = (gx, gy + 1).
// Pressures are hundredths of hPa. Sides 1..4 are the top (a to b), right (b to c), bottom
// (c to d) and left (d to a). A corner lying exactly on a level counts as above it.

#include "analysis/GridView.h"
#include "data/ProgramState.h"
#include "platform/graphics/LineBatchDetail.h"
#include "platform/graphics/Painter.h"
#include "platform/runtime/Rounding.h"

#include <array>

namespace nimro10::isobars {

// What every cell of one drawing shares.
struct LevelSettings {
    SINGLE I, H;
    LONG step;        // nearest(I), positive
    SINGLE low, high; // the plausible corner values lie strictly between these
    SINGLE sx, sy;    // the grid steps in pixels
};

// The four corners of a cell and what its levels share: eps stands for a difference of zero,
// (left, top) is corner a in pixels.
struct Cell {
    SINGLE a, b, c, d;
    SINGLE eps, left, top, sx, sy;
};

// The crossings of one level with the four sides, entries 1..n in the order found; returns n,
// which is 0, 2 or 4 since no difference is zero.
// Moderate: the cell's sides are 16 pixels, its corners lie in a plausible range at most 2^20
// wide and its top left corner on the plane, so every crossing lies well within 2^22 of the
// origin: a crossing lies at most 16 |e| / |difference of corners| from a corner, the difference
// is at least 1 and |e| at most that difference or eps, a thousandth of the range.
template <bool Moderate = false>
[[gnu::always_inline]] inline int findCrossings(const Cell& cell, SINGLE level, LONG* px, LONG* py)
{
    const auto onLevel = [&cell](SINGLE e) { return e == 0 ? cell.eps : e; };
    const SINGLE e1 = onLevel(cell.a - level), e2 = onLevel(cell.b - level);
    const SINGLE e3 = onLevel(cell.c - level), e4 = onLevel(cell.d - level);
    int n = 0;
    const auto add = [&](SINGLE x, SINGLE y) {
        ++n;
        px[n] = Moderate ? platform::nearestModerate(x) : platform::nearestSingle(x);
        py[n] = Moderate ? platform::nearestModerate(y) : platform::nearestSingle(y);
    };
    if (e1 * e2 < 0)
        add(cell.left - e1 * cell.sx / (cell.b - cell.a), cell.top);
    if (e2 * e3 < 0)
        add(cell.left + cell.sx, cell.top - e2 * cell.sy / (cell.c - cell.b));
    if (e3 * e4 < 0)
        add(cell.left + e4 * cell.sx / (cell.d - cell.c), cell.top + cell.sy);
    if (e4 * e1 < 0)
        add(cell.left, cell.top + e1 * cell.sy / (cell.a - cell.d));
    return n;
}

// The last level drawn: its cell and level, so that its crossings can be found again.
struct LastLevel {
    LONG gx = 0, gy = 0;
    SINGLE level = 0;
    bool any = false;
};

// A saddle: crossing 1 joins the nearer of crossings 2 and 4, a tie joining 4. True when it
// joins 4 (and 2 then joins 3).
[[gnu::always_inline]] inline bool saddleJoinsFour(const std::array<LONG, 5>& px,
                                                   const std::array<LONG, 5>& py)
{
    const LONG d12 = (px[1] - px[2]) * (px[1] - px[2]) + (py[1] - py[2]) * (py[1] - py[2]);
    const LONG d14 = (px[1] - px[4]) * (px[1] - px[4]) + (py[1] - py[4]) * (py[1] - py[4]);
    return d12 >= d14;
}

// Where a cell's segments go. In the general form every segment goes through addPixels; in the
// square form the cell is one square of the batch lying on the plane and the batch's area
// already holds it, so a segment whose ends lie on the square's border takes its rows from the
// table at once. An end off the border (a corner on the level can throw a crossing outside the
// side) takes the general path.
template <bool Squares> struct SegmentSink {
    platform::LineBatch& lines;
    long left = 0, top = 0;

    [[gnu::always_inline]] void operator()(LONG x1, LONG y1, LONG x2, LONG y2) const
    {
        if constexpr (Squares) {
            constexpr auto Side = static_cast<unsigned long>(platform::LineBatch::SquareSide);
            const auto ox1 = static_cast<unsigned long>(x1 - left);
            const auto oy1 = static_cast<unsigned long>(y1 - top);
            const auto ox2 = static_cast<unsigned long>(x2 - left);
            const auto oy2 = static_cast<unsigned long>(y2 - top);
            if ((ox1 <= Side) & (oy1 <= Side) & (ox2 <= Side) & (oy2 <= Side)) {
                using platform::LineBatch;
                lines.addSquareLine(
                    left, top,
                    LineBatch::squarePoint(static_cast<long>(ox1), static_cast<long>(oy1)),
                    LineBatch::squarePoint(static_cast<long>(ox2), static_cast<long>(oy2)));
                return;
            }
        }
        lines.addPixels(x1, y1, x2, y2);
    }
};

// The segments of one level of a cell: crossings 1 and 2 joined, or a saddle's four paired.
template <bool Squares>
[[gnu::always_inline]] inline void drawLevel(const Cell& cell, SINGLE level,
                                             const SegmentSink<Squares>& segment)
{
    std::array<LONG, 5> px, py;
    const int n = findCrossings<Squares>(cell, level, px.data(), py.data());
    if (n == 2) {
        segment(px[1], py[1], px[2], py[2]);
    } else if (n == 4) {
        if (saddleJoinsFour(px, py)) {
            segment(px[1], py[1], px[4], py[4]);
            segment(px[2], py[2], px[3], py[3]);
        } else {
            segment(px[3], py[3], px[4], py[4]);
            segment(px[1], py[1], px[2], py[2]);
        }
    }
}

} // namespace nimro10::isobars

// The interpolation pass, the plain way.
//
// Notation: node (gx, gy), 0..25 each; pressures are hundredths of hPa and 0 means no value.
// Interior nodes have 0 < gx < 25 and 0 < gy < 25. Directions are numbered like a numeric
// keypad with y growing southwards: 1 south-west, 2 south, 3 south-east, 4 west, 6 east,
// 7 north-west, 8 north, 9 north-east.

#include "analysis/Reference.h"
#include "platform/runtime/Rounding.h"

#include <cmath>
#include <cstdint>

namespace nimro10::reference {

namespace {

constexpr LONG Reach = 5;

bool interior(LONG v)
{
    return 0 < v && v < 25;
}

// The search of one empty node: for each direction the first step whose node counts and is
// filled goes to HoukouKyori. Along an axis only the changing coordinate must be interior; the
// diagonals reach two steps less and need both coordinates interior.
void searchDistances(ProgramState& s, LONG gx, LONG gy)
{
    for (int i = 0; i <= 9; ++i)
        s.HoukouKyori(i) = 0;
    struct Direction {
        int index;
        LONG dx, dy;
    };
    constexpr Direction Axes[] = {{6, 1, 0}, {4, -1, 0}, {2, 0, 1}, {8, 0, -1}};
    constexpr Direction Diagonals[] = {{3, 1, 1}, {9, 1, -1}, {7, -1, -1}, {1, -1, 1}};
    for (const Direction& dir : Axes)
        for (LONG d = 1; d <= Reach; ++d) {
            const LONG x = gx + d * dir.dx, y = gy + d * dir.dy;
            if (interior(dir.dx != 0 ? x : y) && s.KiatuGrid(x, y) != 0) {
                s.HoukouKyori(dir.index) = d;
                break;
            }
        }
    for (const Direction& dir : Diagonals)
        for (LONG d = 1; d <= Reach - 2; ++d) {
            const LONG x = gx + d * dir.dx, y = gy + d * dir.dy;
            if (interior(x) && interior(y) && s.KiatuGrid(x, y) != 0) {
                s.HoukouKyori(dir.index) = d;
                break;
            }
        }
}

LONG span(const ProgramState& s, int one, int other)
{
    const LONG d1 = s.HoukouKyori(one), d2 = s.HoukouKyori(other);
    return d1 != 0 && d2 != 0 ? d1 + d2 : 0;
}

// The value of an empty node from the line chosen among the spans in KoutenX(0..3), each end
// weighted by the distance of the other; nothing is written when no line has both ends.
void interpolateNode(ProgramState& s, LONG gx, LONG gy)
{
    s.KoutenX(0) = span(s, 4, 6);
    s.KoutenX(1) = span(s, 1, 9);
    s.KoutenX(2) = span(s, 8, 2);
    s.KoutenX(3) = span(s, 7, 3);
    int chosen = -1;
    LONG best = 100;
    for (int line = 0; line < 4; ++line)
        if (s.KoutenX(line) > 0 && s.KoutenX(line) < best) {
            best = s.KoutenX(line);
            chosen = line;
        }
    // Each line's end 1 at distance d1 and end 2 at distance d2, as steps from the node.
    struct Line {
        int index1, index2;
        LONG dx1, dy1, dx2, dy2;
    };
    constexpr Line Lines[] = {
        {4, 6, -1, 0, 1, 0},  // west-east
        {9, 1, 1, -1, -1, 1}, // north-east to south-west
        {8, 2, 0, -1, 0, 1},  // north-south
        {7, 3, -1, -1, 1, 1}, // north-west to south-east
    };
    if (chosen < 0)
        return;
    const Line& l = Lines[chosen];
    const LONG d1 = s.HoukouKyori(l.index1), d2 = s.HoukouKyori(l.index2);
    const LONG P1 = s.KiatuGrid(gx + d1 * l.dx1, gy + d1 * l.dy1);
    const LONG P2 = s.KiatuGrid(gx + d2 * l.dx2, gy + d2 * l.dy2);
    const std::int64_t weighted = std::int64_t{d2} * P1 + std::int64_t{d1} * P2;
    s.WorkGrid(gx, gy) =
        platform::nearestLong(static_cast<double>(weighted) / static_cast<double>(d1 + d2));
}

} // namespace

void GridHokan(ProgramState& s)
{
    for (LONG gy = 0; gy <= 25; ++gy)
        for (LONG gx = 0; gx <= 25; ++gx) {
            for (int i = 0; i < 4; ++i)
                s.KoutenX(i) = 0;
            if (s.KiatuGrid(gx, gy) != 0) {
                s.WorkGrid(gx, gy) = s.KiatuGrid(gx, gy);
                continue;
            }
            searchDistances(s, gx, gy);
            if (s.WorkGrid(gx, gy) == 0)
                interpolateNode(s, gx, gy);
        }
    for (LONG gy = 0; gy <= 25; ++gy)
        for (LONG gx = 0; gx <= 25; ++gx)
            s.KiatuGrid(gx, gy) = s.WorkGrid(gx, gy);
}

// One smoothing pass node by node: the eight neighbours looked at one by one, the means taken
// in floating point.
void GridHeikatu(ProgramState& s)
{
    for (LONG gy = 0; gy <= 25; ++gy)
        for (LONG gx = 0; gx <= 25; ++gx) {
            // A centre node keeps its value, as does a node without filled neighbours.
            s.WorkGrid(gx, gy) = s.KiatuGrid(gx, gy);
            if (s.CenterMark(gx, gy) == -1)
                continue;
            double sum = 0;
            double count = 0;
            for (LONG dy = -1; dy <= 1; ++dy)
                for (LONG dx = -1; dx <= 1; ++dx) {
                    const LONG x = gx + dx, y = gy + dy;
                    if ((dx == 0 && dy == 0) || !interior(x) || !interior(y))
                        continue;
                    if (s.KiatuGrid(x, y) > 0) {
                        sum += s.KiatuGrid(x, y);
                        count += 1;
                    }
                }
            if (count == 0)
                continue;
            LONG value = platform::nearestLong(sum / count);
            if (s.KiatuGrid(gx, gy) > 0)
                value = platform::nearestLong(
                    static_cast<double>(std::int64_t{value} + s.KiatuGrid(gx, gy)) / 2.0);
            s.WorkGrid(gx, gy) = value;
        }
    for (LONG gy = 0; gy <= 25; ++gy)
        for (LONG gx = 0; gx <= 25; ++gx)
            s.KiatuGrid(gx, gy) = s.WorkGrid(gx, gy);
}

// The samples of one ring worked out from the angle itself: a single-precision angle from 0,
// grown by pi/16 after each sample, and each position the integer part of the centre plus R
// times its cosine or sine, taken in double. Positions beyond the arrays stop at -1 and 31,
// where they are skipped all the same.
RingSamples ringSampleNodes(long cx, long cy, long R)
{
    RingSamples nodes;
    float theta = 0.0f;
    const auto at = [R](long centre, double direction) {
        const double v =
            std::floor(static_cast<double>(centre) + static_cast<double>(R) * direction);
        return v < -1 ? -1L : v > 31 ? 31L : static_cast<long>(v);
    };
    for (auto& node : nodes) {
        node = {at(cx, std::cos(static_cast<double>(theta))),
                at(cy, std::sin(static_cast<double>(theta)))};
        theta += 0.1963495f;
    }
    return nodes;
}

} // namespace nimro10::reference

// Filling and smoothing the grid.
//
// Notation: node (gx, gy), 0..25 each, lies at map pixel (16 gx, 16 gy); pressures are
// hundredths of hPa and 0 means no value. Interior nodes have 0 < gx < 25 and 0 < gy < 25.
// Directions are numbered like a numeric keypad with y growing southwards: 1 south-west,
// 2 south, 3 south-east, 4 west, 6 east, 7 north-west, 8 north, 9 north-east.
// Every pass reads KiatuGrid, writes WorkGrid and copies WorkGrid back after the sweep, so the
// order of the visits never changes a result. Divisions are taken in double precision.

#include "analysis/Analysis.h"
#include "analysis/GridView.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/Rounding.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace nimro10 {

namespace {

constexpr std::uint8_t Red = 4;
using Distances = std::array<LONG, 10>;

struct Direction {
    int index;
    LONG dx, dy;
};
constexpr std::array<Direction, 4> AxisDirections = {
    {{6, 1, 0}, {4, -1, 0}, {2, 0, 1}, {8, 0, -1}}
};
constexpr std::array<Direction, 4> DiagonalDirections = {
    {{3, 1, 1}, {9, 1, -1}, {7, -1, -1}, {1, -1, 1}}
};

// The distances to the nearest filled node in the eight directions of node (gx, gy), 0 where
// none lies within reach. Along an axis only the changing coordinate must be interior, so a
// boundary node also finds nodes of its own boundary row or column; the diagonals reach R - 2
// steps and need both coordinates interior. Pre: 0 <= gx, gy <= 30.
Distances searchDistances(const ConstGridView<LONG>& grid, LONG gx, LONG gy, LONG R)
{
    Distances dist{};
    const LONG reach = std::min<LONG>(R, 64);
    for (const Direction& dir : AxisDirections)
        for (LONG d = 1; d <= reach; ++d) {
            const LONG x = gx + d * dir.dx, y = gy + d * dir.dy;
            const LONG moving = dir.dx != 0 ? x : y;
            if (moving <= 0 && (dir.dx + dir.dy) < 0)
                break;
            if (moving >= 25 && (dir.dx + dir.dy) > 0)
                break;
            if (interior(moving) && grid(x, y) != 0) {
                dist[static_cast<std::size_t>(dir.index)] = d;
                break;
            }
        }
    for (const Direction& dir : DiagonalDirections)
        for (LONG d = 1; d <= reach - 2; ++d) {
            const LONG x = gx + d * dir.dx, y = gy + d * dir.dy;
            if (x < 0 || y < 0 || x > 30 || y > 30)
                break;
            if (interior(x, y) && grid(x, y) != 0) {
                dist[static_cast<std::size_t>(dir.index)] = d;
                break;
            }
        }
    return dist;
}

// The distances of every node 0..25 x 0..25 at once, as searchDistances gives them node by
// node: for each direction the distance to the nearest counting node is carried along the
// direction from the far end, then cut at the reach.
class DistanceTable {
  public:
    DistanceTable(const ConstGridView<LONG>& grid, LONG R)
    {
        for (const Direction& dir : AxisDirections)
            fill(grid, dir, R, false);
        for (const Direction& dir : DiagonalDirections)
            fill(grid, dir, R - 2, true);
    }
    Distances at(LONG gx, LONG gy) const
    {
        Distances dist{};
        for (std::size_t i = 0; i < dist.size(); ++i)
            dist[i] = m_dist[i][static_cast<std::size_t>(gx)][static_cast<std::size_t>(gy)];
        return dist;
    }

  private:
    void fill(const ConstGridView<LONG>& grid, const Direction& dir, LONG reach, bool diagonal)
    {
        auto& near = m_near[static_cast<std::size_t>(dir.index)];
        auto& dist = m_dist[static_cast<std::size_t>(dir.index)];
        for (LONG i = 0; i <= 25; ++i) {
            const LONG x = dir.dx > 0 ? 25 - i : i;
            for (LONG j = 0; j <= 25; ++j) {
                const LONG y = dir.dy > 0 ? 25 - j : j;
                const LONG nx = x + dir.dx, ny = y + dir.dy;
                LONG d = 0;
                if (nx >= 0 && nx <= 25 && ny >= 0 && ny <= 25) {
                    const bool counts =
                        (diagonal ? interior(nx, ny) : interior(dir.dx != 0 ? nx : ny)) &&
                        grid(nx, ny) != 0;
                    const LONG further =
                        near[static_cast<std::size_t>(nx)][static_cast<std::size_t>(ny)];
                    d = counts ? 1 : (further > 0 ? further + 1 : 0);
                }
                near[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = d;
                dist[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = d <= reach ? d : 0;
            }
        }
    }
    using Plane = std::array<std::array<std::uint8_t, 26>, 26>;
    std::array<Plane, 10> m_near, m_dist{};
};

bool inArrays(LONG gx, LONG gy)
{
    return gx >= 0 && gx <= 30 && gy >= 0 && gy <= 30;
}

LONG span(const Distances& dist, int a, int b)
{
    const LONG da = dist[static_cast<std::size_t>(a)], db = dist[static_cast<std::size_t>(b)];
    return da != 0 && db != 0 ? da + db : 0;
}

// The interpolated value of an empty node from its distances, or nothing when no line has both
// ends. Each end is weighted by the distance of the other end; equal spans keep the line found
// first.
std::optional<LONG> interpolate(const ConstGridView<LONG>& grid, LONG gx, LONG gy,
                                const Distances& h, std::array<LONG, 4>& spans)
{
    spans = {span(h, 4, 6), span(h, 1, 9), span(h, 8, 2), span(h, 7, 3)};
    int chosen = -1;
    LONG best = 100;
    for (int line = 0; line < 4; ++line)
        if (spans[static_cast<std::size_t>(line)] > 0 &&
            spans[static_cast<std::size_t>(line)] < best) {
            best = spans[static_cast<std::size_t>(line)];
            chosen = line;
        }
    LONG d1 = 0, d2 = 0, P1 = 0, P2 = 0;
    switch (chosen) {
    case 0:
        d1 = h[4], d2 = h[6], P1 = grid(gx - d1, gy), P2 = grid(gx + d2, gy);
        break;
    case 1:
        d1 = h[9], d2 = h[1], P1 = grid(gx + d1, gy - d1), P2 = grid(gx - d2, gy + d2);
        break;
    case 2:
        d1 = h[8], d2 = h[2], P1 = grid(gx, gy - d1), P2 = grid(gx, gy + d2);
        break;
    case 3:
        d1 = h[7], d2 = h[3], P1 = grid(gx - d1, gy - d1), P2 = grid(gx + d2, gy + d2);
        break;
    default:
        return std::nullopt;
    }
    return platform::nearestLong(static_cast<double>(d2 * P1 + d1 * P2) /
                                 static_cast<double>(d1 + d2));
}

void copyBack(ProgramState& s)
{
    const ConstGridView<LONG> work(s.WorkGrid);
    const GridView<LONG> grid(s.KiatuGrid);
    for (LONG gx = 0; gx <= 25; ++gx)
        for (LONG gy = 0; gy <= 25; ++gy)
            grid(gx, gy) = work(gx, gy);
}

} // namespace

void Analysis::KyoriSagasi(LONG gx, LONG gy, LONG R)
{
    if (!inArrays(gx, gy))
        return;
    if (s.KiatuGrid(gx, gy) != 0) {
        s.WorkGrid(gx, gy) = s.KiatuGrid(gx, gy);
        return;
    }
    const Distances dist = searchDistances(ConstGridView<LONG>(s.KiatuGrid), gx, gy, R);
    for (int i = 0; i <= 9; ++i)
        s.HoukouKyori(i) = dist[static_cast<std::size_t>(i)];
}

void Analysis::GridHokan()
{
    const ConstGridView<LONG> grid(s.KiatuGrid);
    const GridView<LONG> work(s.WorkGrid);
    const DistanceTable table(grid, 5);
    LONG lastEmptyX = -1, lastEmptyY = -1;
    std::array<LONG, 4> spans{};
    for (LONG gy = 0; gy <= 25; ++gy)
        for (LONG gx = 0; gx <= 25; ++gx) {
            spans = {};
            if (grid(gx, gy) != 0) {
                work(gx, gy) = grid(gx, gy);
                continue;
            }
            lastEmptyX = gx;
            lastEmptyY = gy;
            if (work(gx, gy) != 0)
                continue;
            if (const auto value = interpolate(grid, gx, gy, table.at(gx, gy), spans))
                work(gx, gy) = *value;
        }
    // The shared scratch ends as the node-by-node search leaves it: the distances of the last
    // empty node (the grid does not change during the sweep) and the spans of the last node.
    if (lastEmptyX >= 0) {
        const Distances last = searchDistances(grid, lastEmptyX, lastEmptyY, 5);
        for (int i = 0; i <= 9; ++i)
            s.HoukouKyori(i) = last[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < 4; ++i)
        s.KoutenX(i) = spans[static_cast<std::size_t>(i)];
    copyBack(s);
}

void Analysis::GridGaisou(LONG& flag)
{
    const LONG cx = platform::nearestLong(static_cast<double>(s.GridMaxX) / 2.0);
    const LONG cy = platform::nearestLong(static_cast<double>(s.GridMaxY) / 2.0);
    const ConstGridView<LONG> grid(s.KiatuGrid);
    const auto visit = [&](LONG x, LONG y) {
        if (interior(x, y) && grid(x, y) == 0)
            TenGaisou(x, y);
    };
    for (LONG r = 1; r <= std::min<LONG>(cx, 30); ++r) {
        for (LONG x = cx - r; x <= cx + r - 1; ++x)
            visit(x, cy - r);
        for (LONG y = cy - r; y <= cy + r - 1; ++y)
            visit(cx + r, y);
        for (LONG x = cx - r + 1; x <= cx + r; ++x)
            visit(x, cy + r);
        for (LONG y = cy - r + 1; y <= cy + r; ++y)
            visit(cx - r, y);
    }
    const GridView<LONG> kiatu(s.KiatuGrid);
    const ConstGridView<LONG> work(s.WorkGrid);
    flag = 0;
    for (LONG gy = 0; gy <= 25; ++gy)
        for (LONG gx = 0; gx <= 25; ++gx) {
            if (kiatu(gx, gy) == 0)
                kiatu(gx, gy) = work(gx, gy);
            if (kiatu(gx, gy) > 0)
                ++flag;
        }
    // The count is printed after every node; it only grows, so the last text covers every
    // earlier one and printing it once leaves the same picture.
    m.text.locate(10, 70);
    m.text.print(platform::numberText(static_cast<float>(flag)));
    flag = (s.GridMaxX - 1) * (s.GridMaxY - 1) > flag ? 1 : -1;
}

// Damped linear extrapolation: each usable direction continues the slope from its far node to
// its near node two thirds of the way, taken in the order east, north-east, north, north-west,
// west, south-west, south, south-east.
void Analysis::TenGaisou(LONG x, LONG y)
{
    putMark(static_cast<int>(y + 1), static_cast<int>(2 * x), m_extrapolatedMark, Red);
    if (!interior(x, y))
        return;
    constexpr std::array<std::pair<LONG, LONG>, 8> Order = {
        {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}}
    };
    const ConstGridView<LONG> grid(s.KiatuGrid);
    double sum = 0;
    double n = 0;
    for (const auto& [dx, dy] : Order) {
        const LONG fx = x + 2 * dx, fy = y + 2 * dy;
        if (!interior(fx, fy))
            continue;
        const LONG far = grid(fx, fy), near = grid(x + dx, y + dy);
        if (far > 0 && near > 0) {
            sum += static_cast<double>(5 * near - 2 * far) / 3.0;
            n += 1;
        }
    }
    if (n > 0)
        s.WorkGrid(x, y) = platform::nearestLong(sum / n);
}

// Every node not marked as a centre moves halfway towards the mean of its filled interior
// neighbours; an empty node takes that mean. A centre node, and a node without filled
// neighbours, keeps its value.
void Analysis::GridHeikatu()
{
    // Interior positive values with a border of zeros, so that every node sums its eight
    // neighbours without a test. The sums of whole numbers are exact, as in double.
    std::array<std::array<LONG, 28>, 28> usable{};
    const ConstGridView<LONG> grid(s.KiatuGrid);
    for (LONG gx = 1; gx <= 24; ++gx)
        for (LONG gy = 1; gy <= 24; ++gy) {
            const LONG v = grid(gx, gy);
            usable[static_cast<std::size_t>(gx + 1)][static_cast<std::size_t>(gy + 1)] =
                v > 0 ? v : 0;
        }
    const GridView<LONG> work(s.WorkGrid);
    const ConstGridView<SINGLE> centre(s.CenterMark);
    for (LONG gy = 0; gy <= 25; ++gy)
        for (LONG gx = 0; gx <= 25; ++gx) {
            work(gx, gy) = grid(gx, gy);
            if (centre(gx, gy) == -1)
                continue;
            std::int64_t sum = 0;
            int count = 0;
            for (std::size_t x = static_cast<std::size_t>(gx);
                 x <= static_cast<std::size_t>(gx + 2); ++x)
                for (std::size_t y = static_cast<std::size_t>(gy);
                     y <= static_cast<std::size_t>(gy + 2); ++y) {
                    const LONG v = usable[x][y];
                    sum += v;
                    count += v > 0 ? 1 : 0;
                }
            const LONG own =
                usable[static_cast<std::size_t>(gx + 1)][static_cast<std::size_t>(gy + 1)];
            sum -= own;
            count -= own > 0 ? 1 : 0;
            if (count == 0)
                continue;
            LONG value = platform::nearestLong(static_cast<double>(sum) / count);
            if (grid(gx, gy) > 0)
                value = platform::nearestLong(static_cast<double>(value + grid(gx, gy)) / 2.0);
            work(gx, gy) = value;
        }
    copyBack(s);
}

} // namespace nimro10

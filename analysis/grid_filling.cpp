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
#include <bit>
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
    {{6, 1, 0}, {4, -1, 0}, {2, 0, 1}, {8, 0, -1}}};
constexpr std::array<Direction, 4> DiagonalDirections = {
    {{3, 1, 1}, {9, 1, -1}, {7, -1, -1}, {1, -1, 1}}};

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

// The filled nodes as bit masks, for the searches of the interpolation pass (reach 5 along the
// axes, 3 along the diagonals). A node counts along a row when its x is interior, along a
// column when its y is interior, and along a diagonal when both are, exactly as
// searchDistances tests them. Bit v of a row or column mask stands for coordinate v; the
// diagonal masks keep three spare rows and columns on each side (bit x + 3 of entry y + 3), so
// the steps off the grid read zeros.
class FilledMasks {
  public:
    // The filled nodes given row by row (bit x of rows[y]) and column by column (bit y of
    // columns[x]), over 0..25 each.
    FilledMasks(const std::array<std::uint32_t, 26>& rows,
                const std::array<std::uint32_t, 26>& columns)
    {
        for (std::size_t v = 0; v <= 25; ++v) {
            const std::uint32_t row = rows[v];
            const bool inside = interior(static_cast<long>(v));
            m_row[v] = row & InteriorBits;
            m_column[v] = columns[v] & InteriorBits;
            m_diagonal[v + Spare] = inside ? std::uint64_t{row & InteriorBits} << Spare : 0;
            m_alongColumn[v + Spare] = inside ? row : 0;
        }
    }
    // The nodes x of row gy that have both ends of at least one line within reach: exactly the
    // empty nodes the pass can give a value, since a line with both ends is always chosen.
    // Bit x of (mask >> k) is bit x + k of the mask. Pre: 0 <= gy <= 25.
    std::uint32_t withLine(LONG gy) const
    {
        const auto y = static_cast<std::size_t>(gy) + Spare;
        const std::uint32_t row = m_row[static_cast<std::size_t>(gy)];
        std::uint32_t east = 0, west = 0, north = 0, south = 0;
        for (unsigned k = 1; k <= AxisReach; ++k) {
            east |= row >> k;
            west |= row << k;
            north |= k <= y ? m_alongColumn[y - k] : 0u;
            south |= y + k < m_alongColumn.size() ? m_alongColumn[y + k] : 0u;
        }
        std::uint64_t northEast = 0, southWest = 0, northWest = 0, southEast = 0;
        for (unsigned d = 1; d <= 3; ++d) {
            northEast |= m_diagonal[y - d] >> d;
            northWest |= m_diagonal[y - d] << d;
            southEast |= m_diagonal[y + d] >> d;
            southWest |= m_diagonal[y + d] << d;
        }
        const std::uint64_t diagonals =
            ((northEast & southWest) | (northWest & southEast)) >> Spare;
        return ((east & west) | (north & south) | static_cast<std::uint32_t>(diagonals)) &
               AllColumns;
    }
    // The distances of node (gx, gy), as searchDistances gives them with R = 5.
    // Pre: 0 <= gx, gy <= 25.
    Distances at(LONG gx, LONG gy) const
    {
        Distances dist{};
        const auto x = static_cast<int>(gx), y = static_cast<int>(gy);
        const std::uint32_t row = m_row[static_cast<std::size_t>(y)];
        const std::uint32_t column = m_column[static_cast<std::size_t>(x)];
        dist[6] = after(row, x);
        dist[4] = before(row, x);
        dist[2] = after(column, y);
        dist[8] = before(column, y);
        dist[3] = diagonal(x, y, 1, 1);
        dist[9] = diagonal(x, y, 1, -1);
        dist[7] = diagonal(x, y, -1, -1);
        dist[1] = diagonal(x, y, -1, 1);
        return dist;
    }

  private:
    static constexpr int AxisReach = 5, Spare = 3;
    static constexpr std::uint32_t AllColumns = (1u << 26) - 1u;
    static constexpr std::uint32_t InteriorBits = ((1u << 25) - 1u) & ~1u; // 1..24
    static LONG within(int d) { return d <= AxisReach ? d : 0; }
    // The distance to the nearest set bit above / below bit v, or 0 beyond the reach.
    static LONG after(std::uint32_t mask, int v)
    {
        const std::uint32_t above = mask >> (v + 1);
        return above == 0 ? 0 : within(std::countr_zero(above) + 1);
    }
    static LONG before(std::uint32_t mask, int v)
    {
        const std::uint32_t below = mask & ((1u << v) - 1u);
        return below == 0 ? 0 : within(v + 1 - static_cast<int>(std::bit_width(below)));
    }
    // The first of the steps 1, 2, 3 along (dx, dy) that meets a counting node, or 0.
    LONG diagonal(int x, int y, int dx, int dy) const
    {
        unsigned found = 0;
        for (int d = 1; d <= 3; ++d) {
            const auto row = m_diagonal[static_cast<std::size_t>(y + d * dy + Spare)];
            found |= static_cast<unsigned>((row >> (x + d * dx + Spare)) & 1u) << (d - 1);
        }
        return found == 0 ? 0 : std::countr_zero(found) + 1;
    }
    std::array<std::uint32_t, 26> m_row{}, m_column{};
    std::array<std::uint64_t, 26 + 2 * Spare> m_diagonal{};
    std::array<std::uint32_t, 26 + 2 * Spare> m_alongColumn{};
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
    // Products and sum in 64 bits: the same as LONG arithmetic for any pressure a report can
    // carry, and no overflow for an absurd one read from a file.
    const std::int64_t weighted = std::int64_t{d2} * P1 + std::int64_t{d1} * P2;
    return platform::nearestSmall(static_cast<double>(weighted) / static_cast<double>(d1 + d2));
}

// Entry (x, y) of the result is the sum of the three entries (x, y..y+2), for x in 0..27 and
// y in 0..25.
template <typename T>
std::array<std::array<T, 26>, 28> columnTriples(const std::array<std::array<T, 28>, 28>& plane)
{
    std::array<std::array<T, 26>, 28> triples;
    for (std::size_t x = 0; x < 28; ++x)
        for (std::size_t y = 0; y <= 25; ++y)
            triples[x][y] = plane[x][y] + plane[x][y + 1] + plane[x][y + 2];
    return triples;
}

// nearestSmall(v / 2.0) in whole numbers: half of an odd v lies halfway between h = floor(v / 2)
// and h + 1 and goes to the even one. Halves beyond the fast range of nearestSmall take it.
LONG nearestHalf(std::int64_t v)
{
    constexpr std::int64_t Limit = 2 * std::int64_t{2147483647};
    if (!(v > -Limit && v < Limit))
        return platform::nearestSmall(static_cast<double>(v) / 2.0);
    const std::int64_t h = v >> 1;
    return static_cast<LONG>(h + (v & h & 1));
}

// A 32 x 32 matrix of bits, bit x of entry y standing for element (x, y).
using BitSquare = std::array<std::uint32_t, 32>;

// Exchanges bit x of entry y with bit y of entry x for all x, y: the halves, then the
// quarters and so on down to single bits swap across the diagonal.
void transpose(BitSquare& a)
{
    std::uint32_t mask = 0x0000FFFFu;
    for (unsigned j = 16; j != 0; j >>= 1, mask ^= mask << j)
        for (unsigned k = 0; k < 32; k = (k + j + 1) & ~j) {
            const std::uint32_t t = ((a[k] >> j) ^ a[k + j]) & mask;
            a[k + j] ^= t;
            a[k] ^= t << j;
        }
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

// Why the fast path: eleven interpolation passes run in every grid computation, the largest
// share of it. The filled nodes are kept as bit rows and columns, so that each empty node's
// search in the eight directions is a few bit scans instead of a walk node by node
// (reference::GridHokan, which the tests hold equal to this over random grids).
void Analysis::GridHokan()
{
    const ConstGridView<LONG> grid(s.KiatuGrid);
    const GridView<LONG> work(s.WorkGrid);
    std::array<std::uint32_t, 26> rows{}, columns{}, empty{};
    // Each column is gathered in a register, then the rows are read off the columns.
    for (LONG gx = 0; gx <= 25; ++gx) {
        std::uint32_t column = 0;
        for (LONG gy = 0; gy <= 25; ++gy) {
            const LONG v = grid(gx, gy);
            work(gx, gy) = v != 0 ? v : work(gx, gy);
            column |= static_cast<std::uint32_t>(v != 0) << gy;
        }
        columns[static_cast<std::size_t>(gx)] = column;
    }
    BitSquare square{};
    std::copy(columns.begin(), columns.end(), square.begin());
    transpose(square);
    for (std::size_t gy = 0; gy <= 25; ++gy) {
        rows[gy] = square[gy];
        empty[gy] = ~square[gy] & ((1u << 26) - 1u);
    }
    const FilledMasks filled(rows, columns);
    // Only empty nodes with a line can change; every other node keeps what WorkGrid holds,
    // which for a filled node is its own value.
    std::array<LONG, 4> spans{};
    for (LONG gy = 0; gy <= 25; ++gy)
        for (std::uint32_t open = empty[static_cast<std::size_t>(gy)] & filled.withLine(gy);
             open != 0; open &= open - 1) {
            const LONG gx = std::countr_zero(open);
            if (work(gx, gy) != 0)
                continue;
            std::array<LONG, 4> nodeSpans{};
            if (const auto value = interpolate(grid, gx, gy, filled.at(gx, gy), nodeSpans))
                work(gx, gy) = *value;
            if (gx == 25 && gy == 25)
                spans = nodeSpans;
        }
    // The shared scratch ends as the node-by-node sweep (rows outer) leaves it: the distances
    // of the last empty node, and the spans of the last node, which are zero unless that node
    // has a line.
    for (LONG gy = 25; gy >= 0; --gy)
        if (const std::uint32_t row = empty[static_cast<std::size_t>(gy)]; row != 0) {
            const Distances last = filled.at(static_cast<LONG>(std::bit_width(row)) - 1, gy);
            for (int i = 0; i <= 9; ++i)
                s.HoukouKyori(i) = last[static_cast<std::size_t>(i)];
            break;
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
    // Each node on its own: the order of the visits changes neither a node nor the count.
    flag = 0;
    for (LONG gx = 0; gx <= 25; ++gx)
        for (LONG gy = 0; gy <= 25; ++gy) {
            const LONG own = kiatu(gx, gy);
            const LONG v = own == 0 ? work(gx, gy) : own;
            kiatu(gx, gy) = v;
            flag += v > 0 ? 1 : 0;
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
        {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
    const ConstGridView<LONG> grid(s.KiatuGrid);
    double sum = 0;
    double n = 0;
    for (const auto& [dx, dy] : Order) {
        const LONG fx = x + 2 * dx, fy = y + 2 * dy;
        if (!interior(fx, fy))
            continue;
        const LONG far = grid(fx, fy), near = grid(x + dx, y + dy);
        if (far > 0 && near > 0) {
            sum += static_cast<double>(5 * std::int64_t{near} - 2 * std::int64_t{far}) / 3.0;
            n += 1;
        }
    }
    if (n > 0)
        s.WorkGrid(x, y) = platform::nearestLong(sum / n);
}

// Every node not marked as a centre moves halfway towards the mean of its filled interior
// neighbours; an empty node takes that mean. A centre node, and a node without filled
// neighbours, keeps its value.
//
// Why the fast path: four passes run in every grid computation and one at each press of the
// averaging button. Summing boxes of column triples takes about 4 us a pass where the plain
// eight-neighbour loop (reference::GridHeikatu) takes about 55 us.
void Analysis::GridHeikatu()
{
    // Interior positive values (and their count) with a border of zeros, summed over every
    // 3 x 3 box: first three entries down each column, then three columns side by side. Sums
    // of whole numbers are exact in any order, so the box less the node itself is the
    // neighbour sum. Counts are at most nine and take 32 bits.
    std::array<std::array<std::int64_t, 28>, 28> usable{};
    std::array<std::array<std::int32_t, 28>, 28> filled{};
    const ConstGridView<LONG> grid(s.KiatuGrid);
    for (LONG gx = 1; gx <= 24; ++gx)
        for (LONG gy = 1; gy <= 24; ++gy) {
            const LONG v = grid(gx, gy);
            const auto x = static_cast<std::size_t>(gx + 1), y = static_cast<std::size_t>(gy + 1);
            usable[x][y] = v > 0 ? v : 0;
            filled[x][y] = v > 0 ? 1 : 0;
        }
    const auto sums = columnTriples(usable);
    const auto counts = columnTriples(filled);
    const GridView<LONG> work(s.WorkGrid);
    const ConstGridView<SINGLE> centre(s.CenterMark);
    for (LONG gx = 0; gx <= 25; ++gx)
        for (LONG gy = 0; gy <= 25; ++gy) {
            const auto x = static_cast<std::size_t>(gx), y = static_cast<std::size_t>(gy);
            const LONG own = grid(gx, gy);
            const std::int32_t count =
                counts[x][y] + counts[x + 1][y] + counts[x + 2][y] - filled[x + 1][y + 1];
            if (centre(gx, gy) == -1 || count == 0) {
                work(gx, gy) = own;
                continue;
            }
            const std::int64_t sum =
                sums[x][y] + sums[x + 1][y] + sums[x + 2][y] - usable[x + 1][y + 1];
            LONG value =
                platform::nearestSmall(static_cast<double>(sum) / static_cast<double>(count));
            if (own > 0)
                value = nearestHalf(std::int64_t{value} + own);
            work(gx, gy) = value;
        }
    copyBack(s);
}

} // namespace nimro10

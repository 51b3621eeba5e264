// Isobars of square cells, four lanes at a time.
//
// Notation as in IsobarCells.h. Each lane of a vector holds one cell or one level of a cell;
// a comparison gives all ones in the lanes where it holds, and masks select by AND.

#include "analysis/SquareTracer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace nimro10::isobars {

namespace {

using F4 = SquareTracer::F4;
using I4 = SquareTracer::I4;
using U4 = std::uint32_t __attribute__((vector_size(16)));
constexpr LONG Side = SquareTracer::Side;

int negativeLanes(I4 m)
{
#if defined(__SSE__)
    return __builtin_ia32_movmskps(reinterpret_cast<F4>(m));
#else
    return (m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8);
#endif
}
F4 select(I4 m, F4 yes, F4 no)
{
    return reinterpret_cast<F4>((reinterpret_cast<I4>(yes) & m) | (reinterpret_cast<I4>(no) & ~m));
}
I4 select(I4 m, I4 yes, I4 no)
{
    return (yes & m) | (no & ~m);
}
F4 lesser(F4 x, F4 y)
{
    return select(y < x, y, x);
}
F4 greater(F4 x, F4 y)
{
    return select(x < y, y, x);
}
I4 load(const LONG* p)
{
    I4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T, typename V> void store(T* p, const V& v)
{
    static_assert(sizeof(T) * 4 == sizeof(V));
    std::memcpy(p, &v, sizeof v);
}

// value in the lanes where a condition holds, 0 elsewhere: for one lane (a bool) or for four
// (a mask).
constexpr std::int32_t where(bool holds, std::int32_t value)
{
    return holds ? value : 0;
}
I4 where(I4 holds, std::int32_t value)
{
    return holds & value;
}

// The border points of crossings at distances off1..off4 from the start of sides 1..4, as
// LineBatch::squarePoint numbers them: t, 16 + 2t, 47 + t and 15 + 2t, but for the corners
// (16, 16) on side 2 and (0, 0) on side 4.
template <typename V> constexpr std::array<V, 4> borderPoints(V off1, V off2, V off3, V off4)
{
    return {off1, 16 + off2 + off2 + where(off2 == 16, 15), 47 + off3,
            15 + off4 + off4 - where(off4 == 0, 15)};
}
static_assert([] {
    for (std::int32_t t = 0; t <= Side; ++t) {
        const auto p = borderPoints(t, t, t, t);
        using platform::LineBatch;
        if (p[0] != LineBatch::squarePoint(t, 0) || p[1] != LineBatch::squarePoint(Side, t) ||
            p[2] != LineBatch::squarePoint(t, Side) || p[3] != LineBatch::squarePoint(0, t))
            return false;
    }
    return true;
}());

// The crossings' distances from the start of their sides, from their positions `at` on the
// plane and the sides' starts `origin`; 0 where the side is not crossed.
[[gnu::always_inline]] inline I4 sideOffsets(F4 at, I4 crossed, I4 origin)
{
    const F4 rounded = platform::roundedByShift(at);
    return (__builtin_convertvector(reinterpret_cast<F4>(reinterpret_cast<I4>(rounded) & crossed),
                                    I4) -
            origin) &
           crossed;
}

// The first two sides crossed, for each set of crossed sides (bit i for side i + 1).
struct SidePair {
    std::uint8_t first, second;
};
constexpr std::array<SidePair, 16> PairOf = [] {
    std::array<SidePair, 16> pairs{};
    for (unsigned m = 0; m < 16; ++m) {
        if (std::popcount(m) != 2)
            continue;
        const auto first = static_cast<std::uint8_t>(std::countr_zero(m));
        const auto second = static_cast<std::uint8_t>(std::countr_zero(m & (m - 1)));
        pairs[m] = {first, second};
    }
    return pairs;
}();

} // namespace

bool SquareTracer::applies(const LevelSettings& levels, LONG lastY)
{
    return lastY >= 4 && levels.I == static_cast<SINGLE>(levels.step) &&
           levels.step < (LONG{1} << 22) &&
           std::fabs(levels.H) + levels.high < platform::ShiftRange &&
           levels.high < platform::ShiftRange;
}

SquareTracer::SquareTracer(const ConstGridView<LONG>& grid, const LevelSettings& levels,
                           platform::LineBatch& lines, LONG lastX, LONG lastY)
    : m_levels(levels), m_lines(lines), m_lastX(lastX)
{
    for (LONG gx = 1; gx <= lastX; ++gx)
        for (LONG gy = 1; gy <= lastY; gy += 4)
            findLevels(grid, gx, std::min(gy, lastY - 3));
}

void SquareTracer::traceRow(LONG gy)
{
    int items = 0;
    for (LONG gx = 1; gx <= m_lastX; ++gx) {
        const auto at = static_cast<std::size_t>(gx * Column + gy);
        const LONG count = m_count[at], first = m_first[at];
        // Most cells have at most four levels: four items are written whatever the count,
        // so that no loop's length depends on it.
        if (items > ItemCapacity - 4) {
            drawItems(gy, items);
            items = 0;
        }
        const I4 gxs = I4{} + gx, qs = first + I4{0, 1, 2, 3};
        std::memcpy(&m_gx[static_cast<std::size_t>(items)], &gxs, sizeof gxs);
        std::memcpy(&m_q[static_cast<std::size_t>(items)], &qs, sizeof qs);
        if (count <= 4) [[likely]] {
            items += count;
            continue;
        }
        items += 4;
        for (LONG j = 4; j < count; ++j) {
            if (items == ItemCapacity) {
                drawItems(gy, items);
                items = 0;
            }
            setItem(items++, gx, first + j);
        }
    }
    drawItems(gy, items);
}

void SquareTracer::setItem(int i, LONG gx, LONG q)
{
    m_gx[static_cast<std::size_t>(i)] = gx;
    m_q[static_cast<std::size_t>(i)] = q;
}

// The levels of cells (gx, gy)..(gx, gy + 3) as the general trace finds them: how many, and
// the first quotient drawn.
void SquareTracer::findLevels(const ConstGridView<LONG>& grid, LONG gx, LONG gy)
{
    const F4 a = __builtin_convertvector(load(&grid(gx, gy)), F4);
    const F4 d = __builtin_convertvector(load(&grid(gx, gy + 1)), F4);
    const F4 b = __builtin_convertvector(load(&grid(gx + 1, gy)), F4);
    const F4 c = __builtin_convertvector(load(&grid(gx + 1, gy + 1)), F4);
    const auto plausible = [this](F4 v) { return (v > m_levels.low) & (v < m_levels.high); };
    const F4 mn = lesser(lesser(a, b), lesser(c, d));
    const F4 mx = greater(greater(a, b), greater(c, d));
    const I4 drawn = plausible(a) & plausible(b) & plausible(c) & plausible(d) & (mn != mx);
    const F4 step = F4{} + static_cast<SINGLE>(m_levels.step);
    // Cells not drawn take zeros, so that every quotient lies in the LONG range.
    const F4 lo = reinterpret_cast<F4>(reinterpret_cast<I4>(mn) & drawn);
    const F4 hi = reinterpret_cast<F4>(reinterpret_cast<I4>(mx) & drawn);
    // Quotients truncated towards zero; the corners are positive.
    const I4 q0 = __builtin_convertvector(platform::roundedByShift(m_levels.H + lo) / step, I4);
    const I4 q1 = __builtin_convertvector(hi / step, I4);
    // The first level not below mn.
    const I4 below = __builtin_convertvector(lo / step, I4);
    const I4 qmin = below - (__builtin_convertvector(below, F4) * step < lo);
    const I4 first = select(qmin > q0, qmin, q0);
    const I4 span = q1 - first + 1;
    const auto at = static_cast<std::size_t>(gx * Column + gy);
    store(&m_count[at], select(span > 0, span, I4{}) & drawn);
    store(&m_first[at], first);
    store(&m_eps[at], (mx - mn) / 1000.0f);
    // The cells' corners, from four columns (a, b, c, d) to four rows.
    const F4 ab01 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const F4 ab23 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const F4 cd01 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const F4 cd23 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    m_corners[at] = __builtin_shufflevector(ab01, cd01, 0, 1, 4, 5);
    m_corners[at + 1] = __builtin_shufflevector(ab01, cd01, 2, 3, 6, 7);
    m_corners[at + 2] = __builtin_shufflevector(ab23, cd23, 0, 1, 4, 5);
    m_corners[at + 3] = __builtin_shufflevector(ab23, cd23, 2, 3, 6, 7);
}

// The items in two passes: the first finds the levels' lines, four levels at a time, the
// second draws them. Apart, the first has no branch, and the levels of one pass do not wait
// for each other.
void SquareTracer::drawItems(LONG gy, int items)
{
    if (items == 0)
        return;
    const long top = gy * Side;
    for (int i = items; i < items + 4; ++i)
        setItem(i, m_gx[static_cast<std::size_t>(items - 1)],
                m_q[static_cast<std::size_t>(items - 1)]);
    for (int i = 0; i < items; i += 4)
        findLines(gy, static_cast<std::size_t>(i));
    for (std::size_t item = 0; item < static_cast<std::size_t>(items); ++item) {
        const long left = m_gx[item] * Side;
        const std::int32_t line = m_line[item];
        if (line == OtherLines) [[unlikely]] {
            drawItem(static_cast<std::size_t>(m_gx[item] * Column + gy), left, top,
                     static_cast<SINGLE>(m_q[item]) * m_levels.I);
            continue;
        }
        m_lines.addSquareLine(left, top, static_cast<std::uint8_t>(line >> 6),
                              static_cast<std::uint8_t>(line & 63));
    }
    const auto lastItem = static_cast<std::size_t>(items - 1);
    m_last = {m_gx[lastItem], gy, static_cast<SINGLE>(m_q[lastItem]) * m_levels.I, true};
}

// The lines of items i..i + 3 when each is a single line between two crossings on their
// sides, as the pair of its border points a * 64 + b; OtherLines for anything else (no
// crossing, a saddle, a crossing off its side). Each lane holds one item, and the four sides
// are found as in findCrossings, in the same operations.
void SquareTracer::findLines(LONG gy, std::size_t i)
{
    std::array<F4, 4> corner;
    std::array<SINGLE, 4> epsOf;
    for (std::size_t lane = 0; lane < 4; ++lane) {
        const auto at = static_cast<std::size_t>(m_gx[i + lane] * Column + gy);
        corner[lane] = m_corners[at];
        epsOf[lane] = m_eps[at];
    }
    // From four cells' corners (a, b, c, d) to the items' a, b, c and d.
    const F4 ab01 = __builtin_shufflevector(corner[0], corner[1], 0, 4, 1, 5);
    const F4 cd01 = __builtin_shufflevector(corner[0], corner[1], 2, 6, 3, 7);
    const F4 ab23 = __builtin_shufflevector(corner[2], corner[3], 0, 4, 1, 5);
    const F4 cd23 = __builtin_shufflevector(corner[2], corner[3], 2, 6, 3, 7);
    const F4 a = __builtin_shufflevector(ab01, ab23, 0, 1, 4, 5);
    const F4 b = __builtin_shufflevector(ab01, ab23, 2, 3, 6, 7);
    const F4 c = __builtin_shufflevector(cd01, cd23, 0, 1, 4, 5);
    const F4 d = __builtin_shufflevector(cd01, cd23, 2, 3, 6, 7);
    I4 gx, q;
    std::memcpy(&gx, &m_gx[i], sizeof gx);
    std::memcpy(&q, &m_q[i], sizeof q);
    const F4 level = __builtin_convertvector(q, F4) * m_levels.I;
    F4 eps;
    std::memcpy(&eps, epsOf.data(), sizeof eps);
    // A difference of zero takes eps; adding zero leaves the others as they are.
    const auto onLevel = [&](F4 corner4) {
        const F4 e = corner4 - level;
        return e + reinterpret_cast<F4>(reinterpret_cast<I4>(eps) & (e == 0));
    };
    const F4 e1 = onLevel(a), e2 = onLevel(b), e3 = onLevel(c), e4 = onLevel(d);
    const I4 c1 = e1 * e2 < 0, c2 = e2 * e3 < 0, c3 = e3 * e4 < 0, c4 = e4 * e1 < 0;
    const I4 left = gx * static_cast<std::int32_t>(Side);
    const I4 top = I4{} + static_cast<std::int32_t>(gy * Side);
    const F4 fLeft = __builtin_convertvector(left, F4);
    const F4 fTop = __builtin_convertvector(top, F4);
    constexpr auto S = static_cast<SINGLE>(Side);
    const I4 off1 = sideOffsets(fLeft - e1 * S / (b - a), c1, left);
    const I4 off2 = sideOffsets(fTop - e2 * S / (c - b), c2, top);
    const I4 off3 = sideOffsets(fLeft + e4 * S / (d - c), c3, left);
    const I4 off4 = sideOffsets(fTop + e1 * S / (a - d), c4, top);
    const auto beyond = [](I4 off) { return reinterpret_cast<U4>(off) > 16u; };
    const I4 offSide = beyond(off1) | beyond(off2) | beyond(off3) | beyond(off4);
    const auto [p1, p2, p3, p4] = borderPoints(off1, off2, off3, off4);
    // With two crossings, the first is on the first side crossed (never side 4), the
    // second on the last: the line is from x 64 + to, the sum of both points plus 63 x from.
    const I4 q1 = p1 & c1, q2 = p2 & c2, q3 = p3 & c3, q4 = p4 & c4;
    const I4 from = q1 + (q2 & ~c1) + (q3 & ~(c1 | c2));
    const I4 single = (c1 + c2 + c3 + c4) == -2;
    const I4 line = select(single & ~offSide, (q1 + q2) + (q3 + q4) + from * 63, I4{} + OtherLines);
    std::memcpy(&m_line[i], &line, sizeof line);
}

// One level of a cell, whatever its crossings. The lanes are the sides 1..4; side i is crossed
// at origin + num / along on the side, where along is the difference of its ends: b - a,
// c - b, d - c, a - d.
void SquareTracer::drawItem(std::size_t cell, long left, long top, SINGLE level)
{
    const F4 corners = m_corners[cell];
    const F4 raw = corners - level;
    const F4 e = select(raw == 0, F4{} + m_eps[cell], raw);
    const F4 next = __builtin_shufflevector(e, e, 1, 2, 3, 0);
    const I4 crossed = e * next < 0;
    const int sides = negativeLanes(crossed);
    if (sides == 0)
        return;
    constexpr auto S = static_cast<SINGLE>(Side);
    const F4 num = __builtin_shufflevector(e, e, 0, 1, 3, 0) * F4{-S, -S, S, S};
    const auto l = static_cast<std::int32_t>(left), t = static_cast<std::int32_t>(top);
    const I4 origin = I4{l, t, l, t};
    const F4 along = __builtin_shufflevector(corners, corners, 1, 2, 3, 0) - corners;
    const I4 off = sideOffsets(__builtin_convertvector(origin, F4) + num / along, crossed, origin);
    if (negativeLanes(reinterpret_cast<U4>(off) > 16u) != 0) {
        drawGeneral(cell, left, top, level);
        return;
    }
    const std::array<std::int32_t, 4> pt = borderPoints(off[0], off[1], off[2], off[3]);
    const auto line = [&](std::size_t from, std::size_t to) {
        m_lines.addSquareLine(left, top, static_cast<std::uint8_t>(pt[from]),
                              static_cast<std::uint8_t>(pt[to]));
    };
    if (sides == 15) {
        // The crossings from the square's top left corner, sides 1..4 in order.
        const std::array<LONG, 5> px = {0, off[0], Side, off[2], 0};
        const std::array<LONG, 5> py = {0, 0, off[1], Side, off[3]};
        if (saddleJoinsFour(px, py)) {
            line(0, 3);
            line(1, 2);
        } else {
            line(2, 3);
            line(0, 1);
        }
        return;
    }
    const SidePair pair = PairOf[static_cast<std::size_t>(sides)];
    if (pair.first != pair.second)
        line(pair.first, pair.second);
}

// A level whose crossing lies off its side: the general way, with the crossings found one by
// one.
void SquareTracer::drawGeneral(std::size_t cell, long left, long top, SINGLE level)
{
    const F4 c = m_corners[cell];
    const Cell general{c[0],
                       c[1],
                       c[2],
                       c[3],
                       m_eps[cell],
                       static_cast<SINGLE>(left),
                       static_cast<SINGLE>(top),
                       m_levels.sx,
                       m_levels.sy};
    drawLevel(general, level, SegmentSink<true>{m_lines, left, top});
}

} // namespace nimro10::isobars

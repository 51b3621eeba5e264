// Isobars and centre marks.
//
// Notation: node (gx, gy) lies at pixel (16 gx, 16 gy); cell (gx, gy) is the square with
// corners a = (gx, gy), b = (gx + 1, gy), c = (gx + 1, gy + 1), d = (gx, gy + 1). Pressures
// are hundredths of hPa. Each cell is traced on its own: the crossings of a level with the
// four sides are found by linear interpolation in single precision and joined by straight
// segments; nothing joins segments across cells. A corner lying exactly on a level counts as
// above it.

#include "analysis/Analysis.h"
#include "analysis/GridView.h"
#include "drawing/MapDrawing.h"
#include "platform/graphics/Painter.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Font.h"
#include "platform/text/GraphicsText.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

namespace nimro10 {

namespace {

constexpr std::uint8_t LightGrey = 7, White = 15;

// The glyph box of the three centre marks: text row 20, columns 70..75 counted from 0.
constexpr int GlyphRow = 20, GlyphColumn = 70;
constexpr int GlyphLeft_px = 560, GlyphTop_px = 320, GlyphSize_px = 16;

} // namespace

namespace {

// What every cell of one drawing shares.
struct LevelSettings {
    SINGLE I, H;
    LONG step;        // nearest(I), positive
    SINGLE low, high; // the plausible corner values lie strictly between these
    SINGLE sx, sy;
};

// The crossings of the last level drawn in a cell, entries 1..4 as found.
struct Crossings {
    std::array<LONG, 5> x{}, y{};
};

LevelSettings levelSettings(const ProgramState& s, SINGLE I, SINGLE H, LONG step)
{
    return {I,
            H,
            step,
            static_cast<SINGLE>(800 * s.KiatuScale),
            static_cast<SINGLE>(1200 * s.KiatuScale),
            static_cast<SINGLE>(s.GridStepX),
            static_cast<SINGLE>(s.GridStepY)};
}

// Nearest integer of a single-precision value, halves to even, as nearestSmall gives it: adding
// and removing 1.5 x 2^23 rounds in single precision for values below 2^22 in magnitude.
inline LONG nearestSingle(SINGLE v)
{
    constexpr SINGLE Shift = 12582912.0f; // 1.5 x 2^23
    if (!(v > -4194304.0f && v < 4194304.0f))
        return nearestSmall(v);
    return static_cast<LONG>((v + Shift) - Shift);
}

// The four corners of a cell and what its levels share.
struct Cell {
    SINGLE a, b, c, d;
    SINGLE eps, left, top, sx, sy;
};

// The same for a value known to lie below 2^22 in magnitude.
inline LONG nearestModerate(SINGLE v)
{
    constexpr SINGLE Shift = 12582912.0f; // 1.5 x 2^23
    return static_cast<LONG>((v + Shift) - Shift);
}

// The crossings of one level with the four sides, entries 1..n in the order found; returns n.
// Moderate: the cell's sides are 16 pixels, its corners lie in a plausible range at most 2^20
// wide and its top left corner on the plane, so every crossing lies well within 2^22 of the
// origin: a crossing lies at most 16 |e| / |difference of corners| from a corner, the difference
// is at least 1 and |e| at most that difference or eps, a thousandth of the range.
template <bool Moderate = false>
[[gnu::always_inline]] inline int findCrossings(const Cell& k, SINGLE level, LONG* px, LONG* py)
{
    const auto onLevel = [&k](SINGLE e) { return e == 0 ? k.eps : e; };
    const SINGLE e1 = onLevel(k.a - level), e2 = onLevel(k.b - level);
    const SINGLE e3 = onLevel(k.c - level), e4 = onLevel(k.d - level);
    int n = 0;
    const auto add = [&](SINGLE x, SINGLE y) {
        ++n;
        px[n] = Moderate ? nearestModerate(x) : nearestSingle(x);
        py[n] = Moderate ? nearestModerate(y) : nearestSingle(y);
    };
    if (e1 * e2 < 0)
        add(k.left - e1 * k.sx / (k.b - k.a), k.top);
    if (e2 * e3 < 0)
        add(k.left + k.sx, k.top - e2 * k.sy / (k.c - k.b));
    if (e3 * e4 < 0)
        add(k.left + e4 * k.sx / (k.d - k.c), k.top + k.sy);
    if (e4 * e1 < 0)
        add(k.left, k.top + e1 * k.sy / (k.a - k.d));
    return n;
}

// Cell (gx, gy) with corners a, b, c, d, the least mn and the greatest mx, as its levels see it.
Cell cellOf(SINGLE a, SINGLE b, SINGLE c, SINGLE d, SINGLE mn, SINGLE mx, LONG gx, LONG gy,
            const LevelSettings& k)
{
    return {a,
            b,
            c,
            d,
            (mx - mn) / 1000.0f,
            static_cast<SINGLE>(gx) * k.sx,
            static_cast<SINGLE>(gy) * k.sy,
            k.sx,
            k.sy};
}

// Cell (gx, gy) read from the grid. Pre: 0 <= gx, gy and gx + 1, gy + 1 <= 30.
Cell makeCell(const ConstGridView<LONG>& grid, LONG gx, LONG gy, const LevelSettings& k)
{
    const auto a = static_cast<SINGLE>(grid(gx, gy));
    const auto b = static_cast<SINGLE>(grid(gx + 1, gy));
    const auto c = static_cast<SINGLE>(grid(gx + 1, gy + 1));
    const auto d = static_cast<SINGLE>(grid(gx, gy + 1));
    const SINGLE mn = std::min(std::min(a, b), std::min(c, d));
    const SINGLE mx = std::max(std::max(a, b), std::max(c, d));
    return cellOf(a, b, c, d, mn, mx, gx, gy, k);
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
                lines.addSquareLine(
                    left, top,
                    platform::LineBatch::squarePoint(static_cast<long>(ox1), static_cast<long>(oy1)),
                    platform::LineBatch::squarePoint(static_cast<long>(ox2), static_cast<long>(oy2)));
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

// Traces the isobars of cell (gx, gy) into the batch and notes the last level drawn; Squares
// when the cell is a square of the batch whose area holds it.
// Pre: 0 <= gx, gy and gx + 1, gy + 1 <= 30.
template <bool Squares>
void traceLevels(const ConstGridView<LONG>& grid, LONG gx, LONG gy, const LevelSettings& k,
                 platform::LineBatch& lines, LastLevel& last)
{
    const auto a = static_cast<SINGLE>(grid(gx, gy));
    const auto b = static_cast<SINGLE>(grid(gx + 1, gy));
    const auto c = static_cast<SINGLE>(grid(gx + 1, gy + 1));
    const auto d = static_cast<SINGLE>(grid(gx, gy + 1));
    const auto plausible = [&k](SINGLE v) { return v > k.low && v < k.high; };
    if (!(plausible(a) && plausible(b) && plausible(c) && plausible(d)))
        return;
    if (a == b && b == c && c == d)
        return;
    const SINGLE mn = std::min(std::min(a, b), std::min(c, d));
    const SINGLE mx = std::max(std::max(a, b), std::max(c, d));
    const SINGLE I = k.I;
    // mx is a plausible corner, a whole number within the LONG range: it is its own nearest.
    const SINGLE L0 = static_cast<SINGLE>(nearestSingle(k.H + mn) / k.step) * I;
    const SINGLE L1 = static_cast<SINGLE>(static_cast<LONG>(mx) / k.step) * I;
    if (L0 > L1)
        return;
    const Cell cell = cellOf(a, b, c, d, mn, mx, gx, gy, k);
    const SegmentSink<Squares> segment{lines, gx * platform::LineBatch::SquareSide,
                                       gy * platform::LineBatch::SquareSide};
    for (SINGLE level = L0; level <= L1; level += I) {
        if (level >= mn && level <= mx) {
            last = {gx, gy, level, true};
            drawLevel(cell, level, segment);
        }
        if (level + I == level)
            break;
    }
}

// The cells as squares of the batch. A first pass finds the levels of every cell, four cells of
// a column of the grid at a time; then each row of cells lists its levels and draws them, so
// that no loop's length changes from cell to cell.
//
// Whole levels: when the interval is a whole number and every level and corner a whole number
// below 2^24, a cell's levels are exactly q x I for q from its first to its last quotient
// (the single-precision steps add nothing to round), the divisions by the interval are exact in
// single precision (the quotient of two such numbers is never rounded up to the next whole
// number), a corner equal to a level is exactly one with a difference of zero, and the
// crossings can be found for the four sides at once.
class SquareTracer {
    using F4 = float __attribute__((vector_size(16)));
    using I4 = std::int32_t __attribute__((vector_size(16)));
    using U4 = std::uint32_t __attribute__((vector_size(16)));

  public:
    static constexpr LONG Side = platform::LineBatch::SquareSide;

    // True when the drawing's levels are whole as above and the cells 1..lastY of a column
    // can be taken four at a time; cellsAreSquares must hold too.
    static bool applies(const LevelSettings& k, LONG lastY)
    {
        return lastY >= 4 && k.I == static_cast<SINGLE>(k.step) && k.step < (LONG{1} << 22) &&
               std::fabs(k.H) + k.high < 4194304.0f && k.high < 4194304.0f;
    }

    // Pre: applies(k, lastY), cellsAreSquares and 1 <= lastX.
    SquareTracer(const ConstGridView<LONG>& grid, const LevelSettings& k,
                 platform::LineBatch& lines, LONG lastX, LONG lastY)
        : m_k(k), m_lines(lines), m_lastX(lastX)
    {
        for (LONG gx = 1; gx <= lastX; ++gx)
            for (LONG gy = 1; gy <= lastY; gy += 4)
                findLevels(grid, gx, std::min(gy, lastY - 3));
    }

    // Draws the levels of cells 1..lastX of row gy. Pre: the batch's area holds the cells.
    void traceRow(LONG gy)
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

    const LastLevel& last() const { return m_last; }

  private:
    // Cell (gx, gy) is entry gx * Column + gy of the tables.
    static constexpr LONG Column = 32;
    // The corners a, b, c, d of a cell.
    struct SquareCell {
        F4 corners;
    };
    // Item i is level m_q[i] x I of the cell in column m_gx[i]; m_line[i] is its line once
    // found. Four spare items let the last four be found together.
    static constexpr std::int32_t OtherLines = -1;
    void setItem(int i, LONG gx, LONG q)
    {
        m_gx[static_cast<std::size_t>(i)] = gx;
        m_q[static_cast<std::size_t>(i)] = q;
    }
    static constexpr int ItemCapacity = 256;

    static int negativeLanes(I4 m)
    {
#if defined(__SSE__)
        return __builtin_ia32_movmskps(reinterpret_cast<F4>(m));
#else
        return (m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8);
#endif
    }
    static F4 select(I4 m, F4 yes, F4 no)
    {
        return reinterpret_cast<F4>((reinterpret_cast<I4>(yes) & m) |
                                    (reinterpret_cast<I4>(no) & ~m));
    }
    static I4 select(I4 m, I4 yes, I4 no)
    {
        return (yes & m) | (no & ~m);
    }
    static F4 lesser(F4 x, F4 y)
    {
        return select(y < x, y, x);
    }
    static F4 greater(F4 x, F4 y)
    {
        return select(x < y, y, x);
    }
    static I4 load(const LONG* p)
    {
        I4 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    template <typename T, typename V> static void store(T* p, const V& v)
    {
        static_assert(sizeof(T) * 4 == sizeof(V));
        std::memcpy(p, &v, sizeof v);
    }

    // The levels of cells (gx, gy)..(gx, gy + 3) as the general trace finds them: how many,
    // and the first quotient drawn.
    void findLevels(const ConstGridView<LONG>& grid, LONG gx, LONG gy)
    {
        const F4 a = __builtin_convertvector(load(&grid(gx, gy)), F4);
        const F4 d = __builtin_convertvector(load(&grid(gx, gy + 1)), F4);
        const F4 b = __builtin_convertvector(load(&grid(gx + 1, gy)), F4);
        const F4 c = __builtin_convertvector(load(&grid(gx + 1, gy + 1)), F4);
        const auto plausible = [this](F4 v) { return (v > m_k.low) & (v < m_k.high); };
        const F4 mn = lesser(lesser(a, b), lesser(c, d));
        const F4 mx = greater(greater(a, b), greater(c, d));
        const I4 drawn = plausible(a) & plausible(b) & plausible(c) & plausible(d) & (mn != mx);
        const F4 step = F4{} + static_cast<SINGLE>(m_k.step);
        constexpr SINGLE Shift = 12582912.0f; // 1.5 x 2^23: rounds halves to even
        // Cells not drawn take zeros, so that every quotient lies in the LONG range.
        const F4 lo = reinterpret_cast<F4>(reinterpret_cast<I4>(mn) & drawn);
        const F4 hi = reinterpret_cast<F4>(reinterpret_cast<I4>(mx) & drawn);
        // Quotients truncated towards zero; the corners are positive.
        const I4 q0 = __builtin_convertvector((((m_k.H + lo) + Shift) - Shift) / step, I4);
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
        const std::array<F4, 4> corners = {__builtin_shufflevector(ab01, cd01, 0, 1, 4, 5),
                                           __builtin_shufflevector(ab01, cd01, 2, 3, 6, 7),
                                           __builtin_shufflevector(ab23, cd23, 0, 1, 4, 5),
                                           __builtin_shufflevector(ab23, cd23, 2, 3, 6, 7)};
        for (std::size_t k = 0; k < 4; ++k)
            m_cells[at + k] = {corners[k]};
    }

    // The items in two passes: the first finds the levels' lines, four levels at a time, the
    // second draws them. Apart, the first has no branch, and the levels of one pass do not wait
    // for each other.
    void drawItems(LONG gy, int items)
    {
        if (items == 0)
            return;
        const long top = gy * Side;
        for (int i = items; i < items + 4; ++i)
            setItem(i, m_gx[static_cast<std::size_t>(items - 1)],
                    m_q[static_cast<std::size_t>(items - 1)]);
        for (int i = 0; i < items; i += 4)
            findLines(gy, static_cast<std::size_t>(i));
        for (int i = 0; i < items; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const long left = m_gx[k] * Side;
            const std::int32_t line = m_line[k];
            if (line == OtherLines) [[unlikely]] {
                const auto at = static_cast<std::size_t>(m_gx[k] * Column + gy);
                drawItem(m_cells[at], m_eps[at], left, top, static_cast<SINGLE>(m_q[k]) * m_k.I);
                continue;
            }
            m_lines.addSquareLine(left, top, static_cast<std::uint8_t>(line >> 6),
                                  static_cast<std::uint8_t>(line & 63));
        }
        const auto lastItem = static_cast<std::size_t>(items - 1);
        m_last = {m_gx[lastItem], gy, static_cast<SINGLE>(m_q[lastItem]) * m_k.I, true};
    }

    // The lines of items i..i + 3 when each is a single line between two crossings on their
    // sides, as the pair of its border points a * 64 + b; OtherLines for anything else (no
    // crossing, a saddle, a crossing off its side). Each lane holds one item, and the four
    // sides are found as in findCrossings, in the same operations.
    void findLines(LONG gy, std::size_t i)
    {
        std::array<F4, 4> corner;
        std::array<SINGLE, 4> epsOf;
        for (std::size_t k = 0; k < 4; ++k) {
            const auto at = static_cast<std::size_t>(m_gx[i + k] * Column + gy);
            corner[k] = m_cells[at].corners;
            epsOf[k] = m_eps[at];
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
        const F4 level = __builtin_convertvector(q, F4) * m_k.I;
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
        const auto top = static_cast<std::int32_t>(gy * Side);
        const F4 fLeft = __builtin_convertvector(left, F4);
        const F4 fTop = F4{} + static_cast<SINGLE>(top);
        constexpr auto S = static_cast<SINGLE>(Side);
        constexpr SINGLE Shift = 12582912.0f; // 1.5 x 2^23: rounds halves to even
        // A crossing's distance from the start of its side, 0 where the side is not crossed.
        const auto offset = [](F4 at, I4 crossed, I4 origin) {
            const F4 rounded = (at + Shift) - Shift;
            return (__builtin_convertvector(
                        reinterpret_cast<F4>(reinterpret_cast<I4>(rounded) & crossed), I4) -
                    origin) &
                   crossed;
        };
        const I4 off1 = offset(fLeft - e1 * S / (b - a), c1, left);
        const I4 off2 = offset(fTop - e2 * S / (c - b), c2, I4{} + top);
        const I4 off3 = offset(fLeft + e4 * S / (d - c), c3, left);
        const I4 off4 = offset(fTop + e1 * S / (a - d), c4, I4{} + top);
        const auto beyond = [](I4 off) { return reinterpret_cast<U4>(off) > 16u; };
        const I4 offSide = beyond(off1) | beyond(off2) | beyond(off3) | beyond(off4);
        // The border points: t, 16 + 2t, 47 + t and 15 + 2t on sides 1..4, but for the
        // corners (16, 16) on side 2 and (0, 0) on side 4.
        const I4 p1 = off1;
        const I4 p2 = 16 + off2 + off2 + ((off2 == 16) & 15);
        const I4 p3 = 47 + off3;
        const I4 p4 = 15 + off4 + off4 - ((off4 == 0) & 15);
        // With two crossings, the first is on the first side crossed (never side 4), the
        // second on the last: the line is from x 64 + to, the sum of both points plus 63 x from.
        const I4 q1 = p1 & c1, q2 = p2 & c2, q3 = p3 & c3, q4 = p4 & c4;
        const I4 from = q1 + (q2 & ~c1) + (q3 & ~(c1 | c2));
        const I4 single = (c1 + c2 + c3 + c4) == -2;
        const I4 line =
            select(single & ~offSide, (q1 + q2) + (q3 + q4) + from * 63, I4{} + OtherLines);
        std::memcpy(&m_line[i], &line, sizeof line);
    }

    // The crossings' distances from the start of their sides; 0 on sides not crossed. Side i
    // (1..4: top, right, bottom, left) is crossed at origin + num / along on the side, where
    // along is the difference of its ends: b - a, c - b, d - c, a - d.
    [[gnu::always_inline]] static I4 crossingOffsets(const SquareCell& cell, F4 e, I4 crossed,
                                                     long left, long top)
    {
        constexpr auto S = static_cast<SINGLE>(Side);
        const F4 num = __builtin_shufflevector(e, e, 0, 1, 3, 0) * F4{-S, -S, S, S};
        const auto l = static_cast<std::int32_t>(left), t = static_cast<std::int32_t>(top);
        const I4 origin = I4{l, t, l, t};
        constexpr SINGLE Shift = 12582912.0f; // 1.5 x 2^23: rounds halves to even
        const F4 along =
            __builtin_shufflevector(cell.corners, cell.corners, 1, 2, 3, 0) - cell.corners;
        const F4 at = ((__builtin_convertvector(origin, F4) + num / along) + Shift) - Shift;
        return (__builtin_convertvector(reinterpret_cast<F4>(reinterpret_cast<I4>(at) & crossed),
                                        I4) -
                origin) &
               crossed;
    }

    // The border points of crossings at these distances: t, 16 + 2t, 47 + t and 15 + 2t on
    // sides 1..4, but for the corners (16, 16) on side 2 and (0, 0) on side 4.
    [[gnu::always_inline]] static I4 borderPoints(I4 off)
    {
        return I4{0, 16, 47, 15} + off + (off & I4{0, -1, 0, -1}) +
               ((off == 16) & I4{0, 15, 0, 0}) - ((off == 0) & I4{0, 0, 0, 15});
    }

    // One level of a cell, whatever its crossings.
    void drawItem(const SquareCell& cell, SINGLE eps, long left, long top, SINGLE level)
    {
        const F4 raw = cell.corners - level;
        const F4 e = select(raw == 0, F4{} + eps, raw);
        const F4 next = __builtin_shufflevector(e, e, 1, 2, 3, 0);
        const I4 crossed = e * next < 0;
        const int sides = negativeLanes(crossed);
        if (sides == 0)
            return;
        const I4 off = crossingOffsets(cell, e, crossed, left, top);
        if (negativeLanes(reinterpret_cast<U4>(off) > 16u) != 0) {
            drawGeneral(cell, eps, left, top, level);
            return;
        }
        std::array<std::int32_t, 4> pt;
        const I4 point = borderPoints(off);
        std::memcpy(pt.data(), &point, sizeof point);
        const auto line = [&](std::size_t i, std::size_t j) {
            m_lines.addSquareLine(left, top, static_cast<std::uint8_t>(pt[i]),
                                  static_cast<std::uint8_t>(pt[j]));
        };
        if (sides == 15) {
            // A saddle: crossing 1 joins the nearer of 2 and 4, a tie joining 4.
            const LONG d12 = (off[0] - Side) * (off[0] - Side) + off[1] * off[1];
            const LONG d14 = off[0] * off[0] + off[3] * off[3];
            if (d12 >= d14) {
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

    // A level whose crossing lies off its side: the general way, with the crossings found one
    // by one.
    void drawGeneral(const SquareCell& cell, SINGLE eps, long left, long top, SINGLE level)
    {
        const F4 c = cell.corners;
        const Cell k{
            c[0],   c[1],  c[2], c[3], eps, static_cast<SINGLE>(left), static_cast<SINGLE>(top),
            m_k.sx, m_k.sy};
        drawLevel(k, level, SegmentSink<true>{m_lines, left, top});
    }

    struct SidePair {
        std::uint8_t first, second;
    };
    // The first two sides crossed, for each set of crossed sides (bit i for side i + 1).
    static constexpr std::array<SidePair, 16> PairOf = [] {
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

    const LevelSettings& m_k;
    platform::LineBatch& m_lines;
    LONG m_lastX;
    // The cells 1..lastX by 1..lastY, filled by the constructor.
    static constexpr std::size_t Cells = 31 * Column;
    std::array<SquareCell, Cells> m_cells;
    std::array<SINGLE, Cells> m_eps;
    std::array<LONG, Cells> m_first, m_count;
    std::array<std::int32_t, ItemCapacity + 4> m_gx, m_q, m_line;
    LastLevel m_last;
};

// The crossings of the last level drawn stay in the shared scratch; entries past the ones
// found are 0. Nothing changes when no level was drawn.
void keepCrossings(ProgramState& s, const ConstGridView<LONG>& grid, const LevelSettings& k,
                   const LastLevel& last)
{
    if (!last.any)
        return;
    Crossings found;
    findCrossings(makeCell(grid, last.gx, last.gy, k), last.level, found.x.data(), found.y.data());
    for (std::size_t i = 1; i <= 4; ++i) {
        s.KoutenX(static_cast<long>(i)) = found.x[i];
        s.KoutenY(static_cast<long>(i)) = found.y[i];
    }
}

// True when the cells 1..lastX by 1..lastY are squares of the batch lying on the plane and
// their crossings moderate (see findCrossings).
bool cellsAreSquares(const ProgramState& s, LONG lastX, LONG lastY, const LevelSettings& k)
{
    constexpr LONG Side = platform::LineBatch::SquareSide;
    return s.GridStepX == Side && s.GridStepY == Side && lastX >= 1 && lastY >= 1 &&
           (lastY + 1) * Side < platform::PlaneHeight &&
           (lastX + 1) * Side < platform::PlaneWidth && k.high - k.low <= 1048576.0f;
}

} // namespace

// All cells trace into one batch of lines, which reaches the plane at the end: the lines all
// take the isobar colour, so the picture is the one drawing them one by one would give.
void Analysis::TouatuSenByouga(SINGLE I, SINGLE H)
{
    const std::uint8_t colour = s.MonoMode == -1 ? White : LightGrey;
    const LONG lastY = std::clamp<LONG>(s.GridMaxY - 2, 0, 29);
    const LONG lastX = std::clamp<LONG>(s.GridMaxX - 2, 0, 29);
    const LONG step = platform::nearestLong(I);
    if (step > 0) {
        const LevelSettings settings = levelSettings(s, I, H, step);
        const ConstGridView<LONG> grid(s.KiatuGrid);
        LastLevel last;
        // With squares of the batch's side the cells are its squares; the area they cover is
        // reached once instead of line by line.
        constexpr LONG Side = platform::LineBatch::SquareSide;
        if (cellsAreSquares(s, lastX, lastY, settings)) {
            m_lines.reach(Side, (lastY + 1) * Side, Side / 8, (lastX + 1) * Side / 8);
            // A row of cells leaves its rows but the last final: they reach the plane while
            // they are still in the cache.
            const auto tracer =
                SquareTracer::applies(settings, lastY)
                    ? std::make_unique<SquareTracer>(grid, settings, m_lines, lastX, lastY)
                    : nullptr;
            for (LONG gy = 1; gy <= lastY; ++gy) {
                if (tracer)
                    tracer->traceRow(gy);
                else
                    for (LONG gx = 1; gx <= lastX; ++gx)
                        traceLevels<true>(grid, gx, gy, settings, m_lines, last);
                m_lines.applyRowsTo(m.graphics, colour, (gy + 1) * Side - 1);
            }
            if (tracer)
                last = tracer->last();
        } else {
            for (LONG gy = 1; gy <= lastY; ++gy)
                for (LONG gx = 1; gx <= lastX; ++gx)
                    traceLevels<false>(grid, gx, gy, settings, m_lines, last);
        }
        m_lines.apply(m.graphics, colour);
        keepCrossings(s, grid, settings, last);
    }
    m.graphics.touch();
    m.text.clear();
    stampCentreMarks(colour);
    m.text.setColour(LightGrey);
    if (s.MonoMode == -1)
        MapDrawing(s, m).MonoPalette();
}

void Analysis::traceCell(LONG gx, LONG gy, SINGLE I, SINGLE H, std::uint8_t colour)
{
    if (gx < 0 || gy < 0 || gx + 1 > 30 || gy + 1 > 30)
        return;
    // An interval below one hundredth would divide by zero; such a call draws no isobar.
    const LONG step = platform::nearestLong(I);
    if (step <= 0)
        return;
    LastLevel last;
    const ConstGridView<LONG> grid(s.KiatuGrid);
    const LevelSettings settings = levelSettings(s, I, H, step);
    traceLevels<false>(grid, gx, gy, settings, m_lines, last);
    m_lines.apply(m.graphics, colour);
    keepCrossings(s, grid, settings, last);
}

namespace {

// A 16 x 16 mark as rows of 16 bits for each bit plane, the leftmost pixel in the top bit.
struct MarkBits {
    std::array<std::array<std::uint16_t, GlyphSize_px>, platform::BitPlaneCount> rows{};
};

// The mark whose glyph box starts at byte `firstByte` of rows GlyphTop_px.., on the read page.
MarkBits captureMark(const platform::GraphicsPlane& plane, int firstByte)
{
    MarkBits mark;
    const int page = plane.readPage();
    for (std::size_t n = 0; n < platform::BitPlaneCount; ++n) {
        const auto& bits = plane.bitPlane(page, static_cast<int>(n));
        for (std::size_t r = 0; r < GlyphSize_px; ++r) {
            const auto at = (GlyphTop_px + r) * platform::PlaneBytesPerRow +
                            static_cast<std::size_t>(firstByte);
            mark.rows[n][r] = static_cast<std::uint16_t>(bits[at] << 8 | bits[at + 1]);
        }
    }
    return mark;
}

// The marks as drawText paints them into the glyph box, read back from the same page: every
// byte of the box is painted, with the glyph's byte in the planes the colour sets and zeros in
// the others, so what was there before does not matter.
std::array<MarkBits, 3> paintedMarks(std::string_view glyphs, std::uint8_t colour)
{
    std::array<MarkBits, 3> marks;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::uint8_t* glyph = platform::fullWidthGlyph(
            static_cast<std::uint8_t>(glyphs[2 * i]), static_cast<std::uint8_t>(glyphs[2 * i + 1]));
        for (std::size_t n = 0; n < platform::BitPlaneCount; ++n)
            for (std::size_t r = 0; r < GlyphSize_px; ++r)
                marks[i].rows[n][r] =
                    glyph != nullptr && ((colour >> n) & 1) != 0
                        ? static_cast<std::uint16_t>(glyph[2 * r] << 8 | glyph[2 * r + 1])
                        : std::uint16_t{0};
    }
    return marks;
}

// True when the glyphs are three two-byte characters, as paintedMarks takes them.
bool threeFullWidth(std::string_view glyphs)
{
    return glyphs.size() == 6 && platform::sjisCharLength(glyphs, 0) == 2 &&
           platform::sjisCharLength(glyphs, 2) == 2 && platform::sjisCharLength(glyphs, 4) == 2;
}

// ORs or XORs the mark's pixel values into the draw page with its top left corner at (x, y),
// as putBlock does; rows off the plane are dropped. A row of a plane is one four-byte word of
// which the last byte takes zeros. Pre: 0 <= x and x + 32 <= PlaneWidth.
template <bool Xor>
void stampMark(platform::GraphicsPlane& plane, long x, long y, const MarkBits& mark)
{
    const int page = plane.drawPage();
    const auto shift = static_cast<unsigned>(16 - (x & 7));
    const auto firstByte = static_cast<std::size_t>(x >> 3);
    const long firstRow = std::max<long>(0, -y);
    const long lastRow = std::min<long>(GlyphSize_px, platform::PlaneHeight - y) - 1;
    for (std::size_t n = 0; n < platform::BitPlaneCount; ++n) {
        std::uint8_t* const bits = plane.bitPlane(page, static_cast<int>(n)).data() + firstByte;
        for (long r = firstRow; r <= lastRow; ++r) {
            // The row's 16 bits shifted into the top 24 bits of a word, byte-swapped into
            // memory order: bytes 0, 1 and 2 of the row.
            const std::uint32_t part = __builtin_bswap32(
                std::uint32_t{mark.rows[n][static_cast<std::size_t>(r)]} << shift);
            std::uint8_t* at = bits + static_cast<std::size_t>(y + r) * platform::PlaneBytesPerRow;
            std::uint32_t word;
            std::memcpy(&word, at, sizeof word);
            word = Xor ? word ^ part : word | part;
            std::memcpy(at, &word, sizeof word);
        }
    }
}

// Fills the box from (GlyphLeft_px, GlyphTop_px) to (GlyphLeft_px + 48, GlyphTop_px + 15) on
// the draw page with colour 0, as fillBox would: six whole bytes of each row and the top bit of
// the seventh.
void eraseGlyphBox(platform::GraphicsPlane& plane)
{
    static_assert(GlyphLeft_px % 8 == 0 && 3 * GlyphSize_px == 48);
    const int page = plane.drawPage();
    for (int n = 0; n < platform::BitPlaneCount; ++n) {
        auto& bits = plane.bitPlane(page, n);
        for (std::size_t r = 0; r < GlyphSize_px; ++r) {
            std::uint8_t* at =
                bits.data() + (GlyphTop_px + r) * platform::PlaneBytesPerRow + GlyphLeft_px / 8;
            std::fill(at, at + 6, std::uint8_t{0});
            at[6] &= 0x7F;
        }
    }
    plane.touch();
}

} // namespace

// The marks are the system font's 高, 低 and 台 in the isobar colour, stamped twice: ORed with
// their corner at (x - 6, y - 6), then XORed at (x - 7, y - 7), which shows the character in
// relief on a dark background.
void Analysis::stampCentreMarks(std::uint8_t colour)
{
    std::array<MarkBits, 3> glyph;
    if (m.graphics.readPage() == m.graphics.drawPage() && threeFullWidth(m_centreGlyphs)) {
        // The box is erased after the glyphs are read back: painting them first changes nothing.
        glyph = paintedMarks(m_centreGlyphs, colour);
    } else {
        platform::drawText(m.graphics, GlyphRow, GlyphColumn, m_centreGlyphs, colour);
        for (int i = 0; i < 3; ++i)
            glyph[static_cast<std::size_t>(i)] =
                captureMark(m.graphics, (GlyphLeft_px + GlyphSize_px * i) / 8);
    }
    eraseGlyphBox(m.graphics);
    const LONG first = std::max<LONG>(s.TenkiSuu + s.SenpakuSuu, 0);
    for (LONG k = first; k <= lastEntry(); ++k) {
        const EntryKind kind = kindOf(k);
        const MarkBits* mark = kind == EntryKind::High      ? &glyph[0]
                               : kind == EntryKind::Low     ? &glyph[1]
                               : kind == EntryKind::Typhoon ? &glyph[2]
                                                            : nullptr;
        const LONG x = s.TitenIti(k, 0), y = s.TitenIti(k, 1);
        if (!mark || !(7 < x && x < 392 && 7 < y && y < 392))
            continue;
        stampMark<false>(m.graphics, x - 6, y - 6, *mark);
        stampMark<true>(m.graphics, x - 7, y - 7, *mark);
    }
    m.graphics.touch();
}

} // namespace nimro10

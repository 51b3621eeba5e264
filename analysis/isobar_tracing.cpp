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
#include "platform/text/GraphicsText.h"

#include <algorithm>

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

// The crossings of a cell that is a square of the batch, with the top left corner (left, top):
// as findCrossings, and also each crossing's point on the square's border in pt. Returns false
// when a crossing lies off its side (a corner on the level can throw it past the far corner);
// pt is then of no use.
[[gnu::always_inline]] inline bool findSquareCrossings(const Cell& k, SINGLE level, long left,
                                                       long top, int& n, LONG* px, LONG* py,
                                                       std::uint8_t* pt)
{
    using platform::LineBatch;
    constexpr auto Side = static_cast<unsigned long>(LineBatch::SquareSide);
    const auto onLevel = [&k](SINGLE e) { return e == 0 ? k.eps : e; };
    const SINGLE e1 = onLevel(k.a - level), e2 = onLevel(k.b - level);
    const SINGLE e3 = onLevel(k.c - level), e4 = onLevel(k.d - level);
    n = 0;
    unsigned long worst = 0;
    // A crossing on a side at `along` pixels from the side's top or left end.
    const auto add = [&](LONG x, LONG y, LONG along, std::uint8_t point) {
        ++n;
        px[n] = x;
        py[n] = y;
        pt[n] = point;
        worst = std::max(worst, static_cast<unsigned long>(along));
    };
    if (e1 * e2 < 0) {
        const LONG x = nearestModerate(k.left - e1 * k.sx / (k.b - k.a));
        add(x, top, x - left, static_cast<std::uint8_t>(x - left));
    }
    if (e2 * e3 < 0) {
        const LONG y = nearestModerate(k.top - e2 * k.sy / (k.c - k.b));
        add(left + LineBatch::SquareSide, y, y - top,
            LineBatch::squarePoint(LineBatch::SquareSide, (y - top) & 31));
    }
    if (e3 * e4 < 0) {
        const LONG x = nearestModerate(k.left + e4 * k.sx / (k.d - k.c));
        add(x, top + LineBatch::SquareSide, x - left,
            LineBatch::squarePoint(x - left, LineBatch::SquareSide));
    }
    if (e4 * e1 < 0) {
        const LONG y = nearestModerate(k.top + e1 * k.sy / (k.a - k.d));
        add(left, y, y - top, LineBatch::squarePoint(0, (y - top) & 31));
    }
    return worst <= Side;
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
                lines.addSquareLine(left, top, platform::LineBatch::squarePoint(ox1, oy1),
                                    platform::LineBatch::squarePoint(ox2, oy2));
                return;
            }
        }
        lines.addPixels(x1, y1, x2, y2);
    }
};

// The segments of one level of a cell that is a square of the batch, from the crossings'
// border points; a saddle pairs its crossings as in traceLevels.
[[gnu::always_inline]] inline void drawSquareLevel(platform::LineBatch& lines, long left, long top,
                                                   int n, const std::array<LONG, 5>& px,
                                                   const std::array<LONG, 5>& py,
                                                   const std::array<std::uint8_t, 5>& pt)
{
    if (n == 2) {
        lines.addSquareLine(left, top, pt[1], pt[2]);
    } else if (n == 4) {
        if (saddleJoinsFour(px, py)) {
            lines.addSquareLine(left, top, pt[1], pt[4]);
            lines.addSquareLine(left, top, pt[2], pt[3]);
        } else {
            lines.addSquareLine(left, top, pt[3], pt[4]);
            lines.addSquareLine(left, top, pt[1], pt[2]);
        }
    }
}

// Traces the isobars of cell (gx, gy) into the batch and notes the last level drawn.
// Pre: 0 <= gx, gy and gx + 1, gy + 1 <= 30.
template <bool Squares>
[[gnu::always_inline]] inline void traceLevels(const ConstGridView<LONG>& grid, LONG gx, LONG gy,
                                               const LevelSettings& k, platform::LineBatch& lines,
                                               LastLevel& last)
{
    const auto a = static_cast<SINGLE>(grid(gx, gy));
    const auto b = static_cast<SINGLE>(grid(gx + 1, gy));
    const auto c = static_cast<SINGLE>(grid(gx + 1, gy + 1));
    const auto d = static_cast<SINGLE>(grid(gx, gy + 1));
    const auto plausible = [&k](SINGLE v) { return v > k.low && v < k.high; };
    if (!(plausible(a) & plausible(b) & plausible(c) & plausible(d)))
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
            std::array<LONG, 5> px, py;
            int n = 0;
            if constexpr (Squares) {
                std::array<std::uint8_t, 5> pt;
                if (findSquareCrossings(cell, level, segment.left, segment.top, n, px.data(),
                                        py.data(), pt.data())) {
                    drawSquareLevel(lines, segment.left, segment.top, n, px, py, pt);
                    n = 0;
                }
            } else {
                n = findCrossings(cell, level, px.data(), py.data());
            }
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
        if (level + I == level)
            break;
    }
}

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
            for (LONG gy = 1; gy <= lastY; ++gy) {
                for (LONG gx = 1; gx <= lastX; ++gx)
                    traceLevels<true>(grid, gx, gy, settings, m_lines, last);
                m_lines.applyRowsTo(m.graphics, colour, (gy + 1) * Side - 1);
            }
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

// ORs or XORs the mark's pixel values into the draw page with its top left corner at (x, y),
// as putBlock does; rows off the plane are dropped. Pre: 0 <= x and x + 16 <= PlaneWidth.
template <bool Xor>
void stampMark(platform::GraphicsPlane& plane, long x, long y, const MarkBits& mark)
{
    const int page = plane.drawPage();
    const auto shift = static_cast<unsigned>(8 - (x & 7));
    const auto firstByte = static_cast<std::size_t>(x >> 3);
    for (std::size_t n = 0; n < platform::BitPlaneCount; ++n) {
        auto& bits = plane.bitPlane(page, static_cast<int>(n));
        for (long r = 0; r < GlyphSize_px; ++r) {
            const long py = y + r;
            if (py < 0 || py >= platform::PlaneHeight)
                continue;
            const std::uint32_t word = std::uint32_t{mark.rows[n][static_cast<std::size_t>(r)]}
                                       << shift;
            std::uint8_t* at =
                bits.data() + static_cast<std::size_t>(py) * platform::PlaneBytesPerRow + firstByte;
            for (int b = 0; b < 3; ++b) {
                const auto part = static_cast<std::uint8_t>(word >> (16 - 8 * b));
                at[b] = static_cast<std::uint8_t>(Xor ? at[b] ^ part : at[b] | part);
            }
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
    platform::drawText(m.graphics, GlyphRow, GlyphColumn, m_centreGlyphs, colour);
    std::array<MarkBits, 3> glyph;
    for (int i = 0; i < 3; ++i)
        glyph[static_cast<std::size_t>(i)] =
            captureMark(m.graphics, (GlyphLeft_px + GlyphSize_px * i) / 8);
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

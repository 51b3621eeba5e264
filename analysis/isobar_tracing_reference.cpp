// Isobars and centre marks, the plain way.
//
// Notation: node (gx, gy) lies at pixel (GridStepX gx, GridStepY gy); cell (gx, gy) is the
// square with corners a = (gx, gy), b = (gx + 1, gy), c = (gx + 1, gy + 1), d = (gx, gy + 1).
// Pressures are hundredths of hPa. Every level of every cell is crossed with the four sides in
// turn and its segments drawn at once; the crossing scratch is written after every level.

#include "analysis/Reference.h"
#include "drawing/MapDrawing.h"
#include "platform/graphics/GraphicsText.h"
#include "platform/graphics/Painter.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <array>

namespace nimro10::reference {

namespace {

constexpr std::uint8_t LightGrey = 7, White = 15;

// The crossings of one level with the four sides, entries 1..4 in the order found (top, right,
// bottom, left); entries past the last found are 0. A corner on the level counts as above it.
struct LevelCrossings {
    std::array<LONG, 5> x{}, y{};
    int n = 0;
};

LevelCrossings crossLevel(SINGLE a, SINGLE b, SINGLE c, SINGLE d, SINGLE level, SINGLE eps,
                          SINGLE left, SINGLE top, SINGLE sx, SINGLE sy)
{
    const auto onLevel = [eps](SINGLE e) { return e == 0 ? eps : e; };
    const SINGLE e1 = onLevel(a - level), e2 = onLevel(b - level);
    const SINGLE e3 = onLevel(c - level), e4 = onLevel(d - level);
    LevelCrossings found;
    const auto add = [&found](SINGLE x, SINGLE y) {
        ++found.n;
        found.x[static_cast<std::size_t>(found.n)] = platform::nearestLong(x);
        found.y[static_cast<std::size_t>(found.n)] = platform::nearestLong(y);
    };
    if (e1 * e2 < 0)
        add(left - e1 * sx / (b - a), top);
    if (e2 * e3 < 0)
        add(left + sx, top - e2 * sy / (c - b));
    if (e3 * e4 < 0)
        add(left + e4 * sx / (d - c), top + sy);
    if (e4 * e1 < 0)
        add(left, top + e1 * sy / (a - d));
    return found;
}

void drawSegments(platform::GraphicsPlane& plane, const LevelCrossings& p, std::uint8_t colour)
{
    const auto line = [&](std::size_t i, std::size_t j) {
        platform::drawLine(plane, p.x[i], p.y[i], p.x[j], p.y[j], colour);
    };
    if (p.n == 2) {
        line(1, 2);
    } else if (p.n == 4) {
        // A saddle: crossing 1 joins the nearer of crossings 2 and 4, a tie joining 4.
        const LONG d12 =
            (p.x[1] - p.x[2]) * (p.x[1] - p.x[2]) + (p.y[1] - p.y[2]) * (p.y[1] - p.y[2]);
        const LONG d14 =
            (p.x[1] - p.x[4]) * (p.x[1] - p.x[4]) + (p.y[1] - p.y[4]) * (p.y[1] - p.y[4]);
        if (d12 >= d14) {
            line(1, 4);
            line(2, 3);
        } else {
            line(3, 4);
            line(1, 2);
        }
    }
}

void traceCell(ProgramState& s, platform::GraphicsPlane& plane, LONG gx, LONG gy, SINGLE I,
               SINGLE H, std::uint8_t colour)
{
    const auto a = static_cast<SINGLE>(s.KiatuGrid(gx, gy));
    const auto b = static_cast<SINGLE>(s.KiatuGrid(gx + 1, gy));
    const auto c = static_cast<SINGLE>(s.KiatuGrid(gx + 1, gy + 1));
    const auto d = static_cast<SINGLE>(s.KiatuGrid(gx, gy + 1));
    const auto low = static_cast<SINGLE>(800 * s.KiatuScale);
    const auto high = static_cast<SINGLE>(1200 * s.KiatuScale);
    const auto plausible = [&](SINGLE v) { return v > low && v < high; };
    if (!plausible(a) || !plausible(b) || !plausible(c) || !plausible(d))
        return;
    if (a == b && b == c && c == d)
        return;
    const SINGLE mn = std::min({a, b, c, d}), mx = std::max({a, b, c, d});
    const SINGLE eps = (mx - mn) / 1000.0f;
    // An interval below one hundredth would divide by zero; such a call draws no isobar.
    const LONG step = platform::nearestLong(I);
    if (step <= 0)
        return;
    // The first and the last level as quotients of whole numbers, truncated towards zero.
    const LONG q0 = platform::nearestLong(H + mn) / step, q1 = platform::nearestLong(mx) / step;
    const SINGLE L0 = static_cast<SINGLE>(q0) * I, L1 = static_cast<SINGLE>(q1) * I;
    const auto sx = static_cast<SINGLE>(s.GridStepX), sy = static_cast<SINGLE>(s.GridStepY);
    const SINGLE left = static_cast<SINGLE>(gx) * sx, top = static_cast<SINGLE>(gy) * sy;
    for (SINGLE level = L0; level <= L1; level += I) {
        if (level >= mn && level <= mx) {
            const LevelCrossings found = crossLevel(a, b, c, d, level, eps, left, top, sx, sy);
            drawSegments(plane, found, colour);
            for (std::size_t i = 1; i <= 4; ++i) {
                s.KoutenX(static_cast<long>(i)) = found.x[i];
                s.KoutenY(static_cast<long>(i)) = found.y[i];
            }
        }
        if (level + I == level)
            break;
    }
}

// The marks are the system font's 高, 低 and 台 in the isobar colour, printed into the glyph box
// at text row 20, columns 70..75 (counted from 0), captured, erased, and put at each centre:
// ORed with their corner at (x - 6, y - 6), then XORed at (x - 7, y - 7).
void stampCentreMarks(const ProgramState& s, platform::GraphicsPlane& plane, std::uint8_t colour)
{
    constexpr int Left_px = 560, Top_px = 320, Size_px = 16;
    platform::drawText(plane, 20, 70, platform::sjis("高低台"), colour);
    std::array<platform::Block, 3> glyph;
    for (std::size_t i = 0; i < 3; ++i) {
        const int left = Left_px + Size_px * static_cast<int>(i);
        glyph[i] =
            platform::getBlock(plane, left, Top_px, left + Size_px - 1, Top_px + Size_px - 1);
    }
    platform::fillBox(plane, Left_px, Top_px, Left_px + 3 * Size_px, Top_px + Size_px - 1, 0);
    const std::array<std::string, 3> names = {platform::sjis("高気圧"), platform::sjis("低気圧"),
                                              platform::sjis("台風")};
    const LONG last = std::min<LONG>(s.TitenLast, MergedListSize - 1);
    for (LONG k = std::max<LONG>(s.TenkiSuu + s.SenpakuSuu, 0); k <= last; ++k) {
        const auto kind = std::find(names.begin(), names.end(), s.TitenName(k));
        const LONG x = s.TitenIti(k, Col::X), y = s.TitenIti(k, Col::Y);
        if (kind == names.end() || !(7 < x && x < 392 && 7 < y && y < 392))
            continue;
        const platform::Block& mark = glyph[static_cast<std::size_t>(kind - names.begin())];
        platform::putBlock(plane, x - 6, y - 6, mark, platform::PutMode::Or);
        platform::putBlock(plane, x - 7, y - 7, mark, platform::PutMode::Xor);
    }
}

} // namespace

void TouatuSenByouga(ProgramState& s, platform::Machine& m, SINGLE I, SINGLE H)
{
    const std::uint8_t colour = s.MonoMode == -1 ? White : LightGrey;
    for (LONG gy = 1; gy <= std::min<LONG>(s.GridMaxY - 2, 29); ++gy)
        for (LONG gx = 1; gx <= std::min<LONG>(s.GridMaxX - 2, 29); ++gx)
            traceCell(s, m.graphics, gx, gy, I, H, colour);
    m.text.clear();
    stampCentreMarks(s, m.graphics, colour);
    m.text.setColour(LightGrey);
    if (s.MonoMode == -1)
        MapDrawing(s, m).MonoPalette();
}

} // namespace nimro10::reference

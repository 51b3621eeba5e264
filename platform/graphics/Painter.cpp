#include "platform/graphics/Painter.h"

#include "platform/runtime/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// Coordinates within this magnitude are rasterised as they stand; beyond it a line is first
// clipped in real arithmetic, so that a huge coordinate never means a huge loop.
constexpr double DirectLimit = 32768.0;

void plot(GraphicsPlane& plane, long x, long y, std::uint8_t colour)
{
    if (x < 0 || y < 0 || x >= PlaneWidth || y >= PlaneHeight)
        return;
    plane.setPixelUnchecked(plane.drawPage(), static_cast<int>(x), static_cast<int>(y), colour);
}

bool onPlane(long x, long y)
{
    return x >= 0 && y >= 0 && x < PlaneWidth && y < PlaneHeight;
}

// The same walk as bresenham for a line whose two ends lie on the plane. Every pixel of the
// walk lies between the ends in both coordinates, so none needs the clipping test. All pixels
// take the same colour, so the order of the writes does not matter: the pixels that fall into
// one byte of the plane are gathered and written at once, each bit plane taking its colour bit
// through a mask instead of a test.
void bresenhamOnPlane(GraphicsPlane& plane, long x1, long y1, long x2, long y2, std::uint8_t colour)
{
    const int page = plane.drawPage();
    std::uint8_t* const p0 = plane.bitPlane(page, 0).data();
    std::uint8_t* const p1 = plane.bitPlane(page, 1).data();
    std::uint8_t* const p2 = plane.bitPlane(page, 2).data();
    std::uint8_t* const p3 = plane.bitPlane(page, 3).data();
    const auto fill = [colour](int n) -> std::uint8_t { return ((colour >> n) & 1) ? 0xFF : 0x00; };
    const std::uint8_t f0 = fill(0), f1 = fill(1), f2 = fill(2), f3 = fill(3);
    const auto put = [&](std::size_t offset, std::uint8_t bits) {
        const auto keep = static_cast<std::uint8_t>(~bits);
        p0[offset] = static_cast<std::uint8_t>((p0[offset] & keep) | (f0 & bits));
        p1[offset] = static_cast<std::uint8_t>((p1[offset] & keep) | (f1 & bits));
        p2[offset] = static_cast<std::uint8_t>((p2[offset] & keep) | (f2 & bits));
        p3[offset] = static_cast<std::uint8_t>((p3[offset] & keep) | (f3 & bits));
    };
    const long dx = std::labs(x2 - x1);
    const long dy = -std::labs(y2 - y1);
    const long sx = x1 < x2 ? 1 : -1;
    const long sy = y1 < y2 ? 1 : -1;
    long err = dx + dy;
    auto offset = static_cast<std::size_t>(y1 * PlaneBytesPerRow + (x1 >> 3));
    std::uint8_t bits = 0;
    for (;;) {
        const auto here = static_cast<std::size_t>(y1 * PlaneBytesPerRow + (x1 >> 3));
        if (here != offset) {
            put(offset, bits);
            offset = here;
            bits = 0;
        }
        bits = static_cast<std::uint8_t>(bits | (0x80u >> (x1 & 7)));
        if (x1 == x2 && y1 == y2)
            break;
        const long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
    put(offset, bits);
}

// The walk of every line: visit(x, y) for each pixel from (x1, y1) to (x2, y2), both included.
template <typename Visit> void walkLine(long x1, long y1, long x2, long y2, Visit&& visit)
{
    const long dx = std::labs(x2 - x1);
    const long dy = -std::labs(y2 - y1);
    const long sx = x1 < x2 ? 1 : -1;
    const long sy = y1 < y2 ? 1 : -1;
    long err = dx + dy;
    for (;;) {
        visit(x1, y1);
        if (x1 == x2 && y1 == y2)
            break;
        const long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void bresenham(GraphicsPlane& plane, long x1, long y1, long x2, long y2, std::uint8_t colour)
{
    if (onPlane(x1, y1) && onPlane(x2, y2)) {
        bresenhamOnPlane(plane, x1, y1, x2, y2, colour);
        return;
    }
    walkLine(x1, y1, x2, y2, [&](long x, long y) { plot(plane, x, y, colour); });
}

bool directly(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1) <= DirectLimit && std::fabs(y1) <= DirectLimit &&
           std::fabs(x2) <= DirectLimit && std::fabs(y2) <= DirectLimit;
}

// Liang-Barsky clip of the segment to a box a little larger than the plane. Returns false
// when nothing of the segment lies inside.
bool clipSegment(double& x1, double& y1, double& x2, double& y2)
{
    const double lo_x = -2.0, hi_x = PlaneWidth + 1.0, lo_y = -2.0, hi_y = PlaneHeight + 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - lo_x, hi_x - x1, y1 - lo_y, hi_y - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
    const double nx2 = x1 + t1 * dx, ny2 = y1 + t1 * dy;
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}

bool anyNan(double a, double b, double c, double d)
{
    return std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(d);
}

// Rounds a coordinate and brings it into [lo, hi].
long clampedPixel(double v, long lo, long hi)
{
    return std::clamp<long>(static_cast<long>(roundHalfEven(std::clamp(v, -1e9, 1e9))), lo, hi);
}

// The circle outline is built from its octant between straight up and 45 degrees: for each
// column offset dx the row offset is the distance sqrt(r^2 - dx^2) rounded with halves towards
// the centre (so radius 2.5 gives a round 5-pixel disc, not a square), while dx <= dy. The
// other seven octants are its mirror images around the centre pixel. Within the octant the row
// offset changes by at most one per column, so the outline is closed and 8-connected.
struct CircleOutline {
    double cx; // centre pixel
    double cy;
    double r;
    // The row offset at column offset dx, or -1 when dx lies past the octant.
    double rowOffset(double dx) const
    {
        const double d2 = (r - dx) * (r + dx);
        if (d2 < 0.0)
            return -1.0;
        const double dy = std::ceil(std::sqrt(d2) - 0.5);
        return dx <= dy ? dy : -1.0;
    }
};

// Offsets dx in [lo, hi] of a run of octant columns worth visiting.
struct OffsetRange {
    double lo;
    double hi;
};

// Only octant columns whose mirror images can land on the plane are visited, so a huge circle
// costs no more than a small one. Each mirror image either has x = cx +- dx (needing dx within
// the plane's width of cx) or y = cy +- dx (needing dx within its height of cy).
std::array<OffsetRange, 4> visibleOffsets(const CircleOutline& c)
{
    const double last = std::floor(c.r / std::sqrt(2.0)) + 1.0;
    const auto range = [last](double a, double b) {
        return OffsetRange{std::max(a, 0.0), std::min(b, last)};
    };
    return {range(c.cx - (PlaneWidth - 1), c.cx), range(-c.cx, PlaneWidth - 1 - c.cx),
            range(c.cy - (PlaneHeight - 1), c.cy), range(-c.cy, PlaneHeight - 1 - c.cy)};
}

// Calls visit(px, py) for every outline pixel that lies on the plane (some more than once).
template <typename Visit> void forEachOutlinePixel(const CircleOutline& c, Visit&& visit)
{
    const auto emit = [&](double px, double py) {
        if (px >= 0.0 && py >= 0.0 && px < PlaneWidth && py < PlaneHeight)
            visit(static_cast<int>(px), static_cast<int>(py));
    };
    for (const OffsetRange& range : visibleOffsets(c)) {
        for (auto i = static_cast<std::int64_t>(range.lo); i <= static_cast<std::int64_t>(range.hi);
             ++i) {
            const auto dx = static_cast<double>(i);
            const double dy = c.rowOffset(dx);
            if (dy < 0.0)
                break;
            for (const double sx : {-1.0, 1.0}) {
                for (const double sy : {-1.0, 1.0}) {
                    emit(c.cx + sx * dx, c.cy + sy * dy);
                    emit(c.cx + sx * dy, c.cy + sy * dx);
                }
            }
        }
    }
}

// Circles whose centre or radius lie beyond this many pixels are not drawn.
constexpr double CircleLimit = 1e9;

// The outline of a circle with a real centre and radius, or false when nothing can be drawn.
// The centre is rounded to the nearest pixel (halves to even) like the end points of a line.
bool makeOutline(double cx, double cy, double r, CircleOutline& out)
{
    if (!(std::fabs(cx) <= CircleLimit && std::fabs(cy) <= CircleLimit &&
          std::fabs(r) <= CircleLimit))
        return false;
    out = CircleOutline{std::nearbyint(cx), std::nearbyint(cy), std::fabs(r)};
    return true;
}

constexpr double TwoPi = 6.283185307179586;

double normalisedAngle(double a)
{
    const double m = std::fmod(a, TwoPi);
    return m < 0.0 ? m + TwoPi : m;
}

// Which outline pixels belong to an arc. The range is widened by about one pixel at each end,
// so that an arc always meets the chord or radii drawn to its exact end points and a fill
// inside them cannot slip out past an end.
struct ArcRange {
    double start = 0.0; // 0 <= start < 2 pi
    double span = 0.0;  // 0 <= span <= 2 pi, counter-clockwise from start
    double slack = 0.0;
    bool contains(double angle) const
    {
        if (span >= TwoPi)
            return true;
        const double rel = normalisedAngle(angle - start);
        return rel <= span + slack || rel >= TwoPi - slack;
    }
};

ArcRange makeArcRange(double start, double end, double r)
{
    ArcRange a;
    a.start = normalisedAngle(start);
    a.span = end - start >= TwoPi ? TwoPi : normalisedAngle(end - start);
    a.slack = r > 1.0 ? 1.0 / r : TwoPi;
    return a;
}

// States of a pixel in the fill mask.
constexpr std::uint8_t Blocked = 0;
constexpr std::uint8_t Open = 1;
constexpr std::uint8_t Filled = 2;

// The pixels the fill may take: those of the draw page that are not of the border colour.
std::vector<std::uint8_t> fillableMask(const GraphicsPlane& plane, std::uint8_t border)
{
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(PlaneWidth) * PlaneHeight);
    const int page = plane.drawPage();
    for (int y = 0; y < PlaneHeight; ++y)
        for (int x = 0; x < PlaneWidth; ++x)
            mask[static_cast<std::size_t>(y) * PlaneWidth + static_cast<std::size_t>(x)] =
                plane.pixelOf(page, x, y) != (border & 15) ? Open : Blocked;
    return mask;
}

struct Seed {
    int x;
    int y;
};

// Pushes a seed at the start of every run of open pixels in row y between x0 and x1.
void pushRuns(std::vector<std::uint8_t>& mask, std::vector<Seed>& stack, int x0, int x1, int y)
{
    if (y < 0 || y >= PlaneHeight)
        return;
    const std::uint8_t* row = mask.data() + static_cast<std::size_t>(y) * PlaneWidth;
    bool inRun = false;
    for (int x = x0; x <= x1; ++x) {
        const bool open = row[x] == Open;
        if (open && !inRun)
            stack.push_back(Seed{x, y});
        inRun = open;
    }
}

// Scanline fill over the mask with an explicit stack: each seed grows into its whole row span,
// which is marked Filled, and the rows above and below are searched for new runs. A pixel is
// filled once, so the fill ends whatever colours the area holds.
void fillMask(std::vector<std::uint8_t>& mask, int startX, int startY)
{
    std::vector<Seed> stack{
        Seed{startX, startY}
    };
    while (!stack.empty()) {
        const Seed s = stack.back();
        stack.pop_back();
        std::uint8_t* row = mask.data() + static_cast<std::size_t>(s.y) * PlaneWidth;
        if (row[s.x] != Open)
            continue;
        int left = s.x;
        while (left > 0 && row[left - 1] == Open)
            --left;
        int right = s.x;
        while (right < PlaneWidth - 1 && row[right + 1] == Open)
            ++right;
        std::fill(row + left, row + right + 1, Filled);
        pushRuns(mask, stack, left, right, s.y - 1);
        pushRuns(mask, stack, left, right, s.y + 1);
    }
}

// Writes the colour into every Filled pixel of the draw page, a byte of eight pixels at a time.
void paintFilled(GraphicsPlane& plane, const std::vector<std::uint8_t>& mask, std::uint8_t colour)
{
    const int page = plane.drawPage();
    for (std::size_t offset = 0; offset < BitPlaneSize_bytes; ++offset) {
        std::uint8_t bits = 0;
        for (std::size_t i = 0; i < 8; ++i)
            if (mask[offset * 8 + i] == Filled)
                bits = static_cast<std::uint8_t>(bits | (0x80u >> i));
        if (bits == 0)
            continue;
        for (int n = 0; n < BitPlaneCount; ++n) {
            std::uint8_t& b = plane.bitPlane(page, n)[offset];
            b = static_cast<std::uint8_t>(((colour >> n) & 1) ? (b | bits) : (b & ~bits));
        }
    }
}

// The largest block side getBlock captures; larger rectangles give an empty block.
constexpr std::int64_t MaxBlockSide = 4096;

// Bit n of a pixel value moved to bit 8 n, so that the four bit planes' bits of up to eight
// pixels gather side by side in one word.
constexpr std::array<std::uint32_t, 16> PlaneLanes = [] {
    std::array<std::uint32_t, 16> lanes{};
    for (std::uint32_t v = 0; v < 16; ++v)
        lanes[v] = (v & 1u) | ((v >> 1) & 1u) << 8 | ((v >> 2) & 1u) << 16 | ((v >> 3) & 1u) << 24;
    return lanes;
}();

// ORs or XORs count block values into one row of the plane from pixel x on, a byte of eight
// pixels at a time. Pre: the pixels x .. x + count - 1 lie on the plane.
template <PutMode Mode>
void mergeRowIn(const std::array<std::uint8_t*, BitPlaneCount>& planes, std::size_t rowOffset,
                long x, const std::uint8_t* values, long count)
{
    while (count > 0) {
        const std::size_t offset = rowOffset + static_cast<std::size_t>(x >> 3);
        // The pixels up to the end of this byte; the first lands at bit `shift`.
        const auto shift = static_cast<unsigned>(7 - (x & 7));
        const long n = std::min<long>(count, shift + 1);
        std::uint32_t lanes = 0;
        for (long i = 0; i < n; ++i)
            lanes |= PlaneLanes[values[i] & 15u] << (shift - static_cast<unsigned>(i));
        values += n;
        x += n;
        count -= n;
        for (std::size_t p = 0; p < BitPlaneCount; ++p) {
            const auto bits = static_cast<std::uint8_t>(lanes >> (8 * p));
            std::uint8_t& b = planes[p][offset];
            b = static_cast<std::uint8_t>(Mode == PutMode::Or ? (b | bits) : (b ^ bits));
        }
    }
}

void mergeRow(const std::array<std::uint8_t*, BitPlaneCount>& planes, std::size_t rowOffset, long x,
              const std::uint8_t* values, long count, PutMode mode)
{
    if (mode == PutMode::Or)
        mergeRowIn<PutMode::Or>(planes, rowOffset, x, values, count);
    else
        mergeRowIn<PutMode::Xor>(planes, rowOffset, x, values, count);
}

// The pixel value at bit `shift` of four bit-plane bytes gathered as plane 3 in the low byte
// up to plane 0 in the high byte: the multiplication moves the four bits, each alone in its
// byte, side by side into bits 24..27 without carries.
std::uint8_t gatherValue(std::uint32_t lanes, int shift)
{
    return static_cast<std::uint8_t>((((lanes >> shift) & 0x01010101u) * 0x08040201u) >> 24 & 15u);
}

std::uint8_t combine(std::uint8_t old, std::uint8_t value, PutMode mode)
{
    switch (mode) {
    case PutMode::Or:
        return static_cast<std::uint8_t>(old | value);
    case PutMode::Xor:
        return static_cast<std::uint8_t>(old ^ value);
    case PutMode::Pset:
        break;
    }
    return value;
}

} // namespace

void drawLine(GraphicsPlane& plane, double x1, double y1, double x2, double y2, std::uint8_t colour)
{
    if (anyNan(x1, y1, x2, y2))
        return;
    if (!directly(x1, y1, x2, y2) && !clipSegment(x1, y1, x2, y2))
        return;
    bresenham(plane, static_cast<long>(roundHalfEven(x1)), static_cast<long>(roundHalfEven(y1)),
              static_cast<long>(roundHalfEven(x2)), static_cast<long>(roundHalfEven(y2)), colour);
    plane.touch();
}

void drawBox(GraphicsPlane& plane, double x1, double y1, double x2, double y2, std::uint8_t colour)
{
    if (anyNan(x1, y1, x2, y2))
        return;
    drawLine(plane, x1, y1, x2, y1, colour);
    drawLine(plane, x2, y1, x2, y2, colour);
    drawLine(plane, x2, y2, x1, y2, colour);
    drawLine(plane, x1, y2, x1, y1, colour);
}

void fillBox(GraphicsPlane& plane, double x1, double y1, double x2, double y2, std::uint8_t colour)
{
    if (anyNan(x1, y1, x2, y2))
        return;
    const long left = std::max(clampedPixel(std::min(x1, x2), -1, PlaneWidth), 0L);
    const long right = std::min(clampedPixel(std::max(x1, x2), -1, PlaneWidth), PlaneWidth - 1L);
    const long top = std::max(clampedPixel(std::min(y1, y2), -1, PlaneHeight), 0L);
    const long bottom = std::min(clampedPixel(std::max(y1, y2), -1, PlaneHeight), PlaneHeight - 1L);
    plane.touch();
    if (left > right || top > bottom)
        return;
    // Whole bytes of eight pixels, the end bytes through a mask of the pixels inside.
    const long firstByte = left >> 3, lastByte = right >> 3;
    const auto firstMask = static_cast<std::uint8_t>(0xFFu >> (left & 7));
    const auto lastMask = static_cast<std::uint8_t>(0xFFu << (7 - (right & 7)));
    const int page = plane.drawPage();
    for (int n = 0; n < BitPlaneCount; ++n) {
        std::uint8_t* const bits = plane.bitPlane(page, n).data();
        const std::uint8_t fill = ((colour >> n) & 1) != 0 ? 0xFF : 0x00;
        for (long y = top; y <= bottom; ++y) {
            std::uint8_t* const row = bits + y * PlaneBytesPerRow;
            for (long b = firstByte; b <= lastByte; ++b) {
                std::uint8_t keep = 0;
                if (b == firstByte)
                    keep = static_cast<std::uint8_t>(keep | ~firstMask);
                if (b == lastByte)
                    keep = static_cast<std::uint8_t>(keep | ~lastMask);
                row[b] = static_cast<std::uint8_t>((row[b] & keep) | (fill & ~keep));
            }
        }
    }
}

void drawCircle(GraphicsPlane& plane, double cx, double cy, double r, std::uint8_t colour)
{
    CircleOutline c{};
    if (!makeOutline(cx, cy, r, c))
        return;
    const int page = plane.drawPage();
    forEachOutlinePixel(c, [&](int x, int y) { plane.setPixelUnchecked(page, x, y, colour); });
    plane.touch();
}

void drawArc(GraphicsPlane& plane, double cx, double cy, double r, double start_rad, double end_rad,
             std::uint8_t colour)
{
    CircleOutline c{};
    if (!makeOutline(cx, cy, r, c) || !std::isfinite(start_rad) || !std::isfinite(end_rad))
        return;
    const ArcRange arc = makeArcRange(start_rad, end_rad, c.r);
    const int page = plane.drawPage();
    forEachOutlinePixel(c, [&](int x, int y) {
        // Screen y grows downwards, so the angle counts -dy as up.
        if (arc.contains(std::atan2(c.cy - y, x - c.cx)))
            plane.setPixelUnchecked(page, x, y, colour);
    });
    plane.touch();
}

void floodFill(GraphicsPlane& plane, double x, double y, std::uint8_t fillColour,
               std::uint8_t borderColour)
{
    if (std::isnan(x) || std::isnan(y))
        return;
    const std::int64_t px = roundHalfEven(x), py = roundHalfEven(y);
    if (px < 0 || py < 0 || px >= PlaneWidth || py >= PlaneHeight)
        return;
    std::vector<std::uint8_t> mask = fillableMask(plane, borderColour);
    const int sx = static_cast<int>(px), sy = static_cast<int>(py);
    if (mask[static_cast<std::size_t>(sy) * PlaneWidth + static_cast<std::size_t>(sx)] != Open)
        return;
    fillMask(mask, sx, sy);
    paintFilled(plane, mask, fillColour);
    plane.touch();
}

Block getBlock(const GraphicsPlane& plane, int x1, int y1, int x2, int y2)
{
    const std::int64_t left = std::min(x1, x2), top = std::min(y1, y2);
    const std::int64_t width = std::int64_t{std::max(x1, x2)} - left + 1;
    const std::int64_t height = std::int64_t{std::max(y1, y2)} - top + 1;
    if (width > MaxBlockSide || height > MaxBlockSide)
        return Block{};
    Block block{static_cast<int>(width), static_cast<int>(height), {}};
    block.pixels.resize(static_cast<std::size_t>(width * height));
    if (left >= 0 && top >= 0 && left + width <= PlaneWidth && top + height <= PlaneHeight) {
        const int page = plane.readPage();
        std::array<const std::uint8_t*, BitPlaneCount> planes{};
        for (int n = 0; n < BitPlaneCount; ++n)
            planes[static_cast<std::size_t>(n)] = plane.bitPlane(page, n).data();
        std::uint8_t* out = block.pixels.data();
        for (std::int64_t y = top; y < top + height; ++y)
            for (std::int64_t x = left; x < left + width; ++x) {
                const auto offset = static_cast<std::size_t>(y * PlaneBytesPerRow + (x >> 3));
                const std::uint32_t lanes =
                    static_cast<std::uint32_t>(planes[3][offset] | planes[2][offset] << 8 |
                                               planes[1][offset] << 16) |
                    static_cast<std::uint32_t>(planes[0][offset]) << 24;
                *out++ = gatherValue(lanes, 7 - static_cast<int>(x & 7));
            }
        return block;
    }
    for (std::int64_t row = 0; row < height; ++row)
        for (std::int64_t col = 0; col < width; ++col)
            block.pixels[static_cast<std::size_t>(row * width + col)] =
                plane.pixel(static_cast<int>(left + col), static_cast<int>(top + row));
    return block;
}

void putBlock(GraphicsPlane& plane, int x, int y, const Block& block, PutMode mode)
{
    if (block.width <= 0 || block.height <= 0 ||
        block.pixels.size() !=
            static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height))
        return;
    const int page = plane.drawPage();
    const std::int64_t col0 = std::max<std::int64_t>(0, -std::int64_t{x});
    const std::int64_t col1 = std::min<std::int64_t>(block.width, PlaneWidth - std::int64_t{x});
    const std::int64_t row0 = std::max<std::int64_t>(0, -std::int64_t{y});
    const std::int64_t row1 = std::min<std::int64_t>(block.height, PlaneHeight - std::int64_t{y});
    if (mode != PutMode::Pset) {
        std::array<std::uint8_t*, BitPlaneCount> planes{};
        for (int n = 0; n < BitPlaneCount; ++n)
            planes[static_cast<std::size_t>(n)] = plane.bitPlane(page, n).data();
        for (std::int64_t row = row0; row < row1; ++row)
            mergeRow(planes, static_cast<std::size_t>((y + row) * PlaneBytesPerRow),
                     static_cast<long>(x + col0),
                     block.pixels.data() + static_cast<std::size_t>(row * block.width + col0),
                     static_cast<long>(col1 - col0), mode);
        plane.touch();
        return;
    }
    for (std::int64_t row = row0; row < row1; ++row) {
        const int py = static_cast<int>(y + row);
        for (std::int64_t col = col0; col < col1; ++col) {
            const int px = static_cast<int>(x + col);
            const std::uint8_t value =
                block.pixels[static_cast<std::size_t>(row * block.width + col)] & 15;
            plane.setPixelUnchecked(page, px, py,
                                    combine(plane.pixelOf(page, px, py), value, mode));
        }
    }
    plane.touch();
}

// The pixels of every line whose two ends lie on the border of one 16 x 16 square with its
// corners at multiples of 16 (the ends then lie 0..16 pixels right of and below its top left
// corner). Such a line spans at most 17 rows of 17 pixels; each row is kept as the four mask
// bytes from the square's left edge, in memory order, so it is ORed into the mask in one go.
// The rows of a line come from the walk of walkLine itself, in the line's own direction. They
// are kept twice: from the line's top row to a zero word, and as all 17 rows of the square.
class SquareLines {
  public:
    static constexpr long Side = 16;
    static constexpr std::uint8_t NotOnBorder = 0xFF;

    SquareLines()
    {
        std::uint8_t next = 0;
        for (long y = 0; y <= Side; ++y)
            for (long x = 0; x <= Side; ++x) {
                const bool border = x == 0 || y == 0 || x == Side || y == Side;
                m_border[cellIndex(x, y)] = border ? next++ : NotOnBorder;
                if (border) {
                    m_point[m_border[cellIndex(x, y)]] = {x, y};
                    if (LineBatch::squarePoint(x, y) != m_border[cellIndex(x, y)])
                        std::abort();
                }
            }
        m_rows.reserve(BorderPoints * BorderPoints * 10);
        for (std::size_t from = 0; from < BorderPoints; ++from)
            for (std::size_t to = 0; to < BorderPoints; ++to)
                addLine(from * BorderPoints + to);
    }
    // The border index of point (x, y) of the square, or NotOnBorder.
    // Pre: 0 <= x, y <= Side.
    std::uint8_t border(long x, long y) const { return m_border[cellIndex(x, y)]; }
    // The rows of the line between border points a and b, from its top row down, ending at a
    // zero word.
    const std::uint32_t* rows(std::uint8_t a, std::uint8_t b) const
    {
        return m_rows.data() + m_first[std::size_t{a} * BorderPoints + b];
    }
    // For each pair a * 64 + b, LineBatch::StripLineWords words: the line's rows 0..15 of the
    // square as they lie in its strip (bytes 0 and 1 of a row's four), then as they lie in the
    // next strip (byte 2), then row 16 in both; zero where the line has no pixel.
    const std::uint16_t* stripRows() const { return m_stripRows.data(); }

  private:
    static constexpr std::size_t BorderPoints = 4 * Side;
    static std::size_t cellIndex(long x, long y)
    {
        return static_cast<std::size_t>(y * (Side + 1) + x);
    }
    void addLine(std::size_t pair)
    {
        const auto [x1, y1] = m_point[pair / BorderPoints];
        const auto [x2, y2] = m_point[pair % BorderPoints];
        const long top = std::min(y1, y2);
        std::array<std::array<std::uint8_t, 4>, Side + 1> bytes{};
        walkLine(x1, y1, x2, y2, [&](long x, long y) {
            bytes[static_cast<std::size_t>(y - top)][static_cast<std::size_t>(x >> 3)] |=
                static_cast<std::uint8_t>(0x80u >> (x & 7));
        });
        m_first[pair] = static_cast<std::uint32_t>(m_rows.size());
        for (long row = 0; row <= std::max(y1, y2) - top; ++row) {
            std::uint32_t word = 0;
            std::memcpy(&word, bytes[static_cast<std::size_t>(row)].data(), sizeof word);
            m_rows.push_back(word);
            const auto& b = bytes[static_cast<std::size_t>(row)];
            const auto r = static_cast<std::size_t>(top + row);
            std::uint16_t* words = m_stripRows.data() + pair * LineBatch::StripLineWords;
            words[r < Side ? r : 2 * Side] = static_cast<std::uint16_t>(b[0] | b[1] << 8);
            words[r < Side ? Side + r : 2 * Side + 1] = b[2];
        }
        m_rows.push_back(0);
    }

    std::array<std::uint8_t, (Side + 1) * (Side + 1)> m_border{};
    std::array<std::pair<long, long>, BorderPoints> m_point{};
    std::array<std::uint32_t, BorderPoints * BorderPoints> m_first{};
    std::vector<std::uint16_t> m_stripRows =
        std::vector<std::uint16_t>(BorderPoints * BorderPoints * LineBatch::StripLineWords);
    std::vector<std::uint32_t> m_rows;
};

namespace {

const SquareLines& squareLines()
{
    static const SquareLines lines;
    return lines;
}

constexpr std::size_t MaskSpare_bytes = 8;

} // namespace

LineBatch::LineBatch()
    : m_mask(static_cast<std::size_t>(BitPlaneSize_bytes) + MaskSpare_bytes),
      m_squares(&squareLines()), m_stripRows(m_squares->stripRows()),
      m_strips(static_cast<std::size_t>(StripCount * StripLength))
{
}

void LineBatch::add(double x1, double y1, double x2, double y2)
{
    if (anyNan(x1, y1, x2, y2))
        return;
    if (!directly(x1, y1, x2, y2) && !clipSegment(x1, y1, x2, y2))
        return;
    const auto a = static_cast<long>(roundHalfEven(x1)), b = static_cast<long>(roundHalfEven(y1));
    const auto c = static_cast<long>(roundHalfEven(x2)), d = static_cast<long>(roundHalfEven(y2));
    if (onPlane(a, b) && onPlane(c, d))
        walkOnPlane(a, b, c, d);
    else
        walkClipped(a, b, c, d);
}

void LineBatch::addPixels(long x1, long y1, long x2, long y2)
{
    if (onPlane(x1, y1) && onPlane(x2, y2)) {
        if (!addInSquare(x1, y1, x2, y2))
            walkOnPlane(x1, y1, x2, y2);
    } else {
        add(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
            static_cast<double>(y2));
    }
}

void LineBatch::include(long x1, long y1, long x2, long y2)
{
    m_maskArea.widen(
        std::max(std::min(y1, y2), 0L), std::min(std::max(y1, y2), long{PlaneHeight - 1}),
        std::max(std::min(x1, x2), 0L) >> 3, std::min(std::max(x1, x2), long{PlaneWidth - 1}) >> 3);
}

// The rows end at a zero word (every row of a line holds a pixel). The loop's length is known
// only from the data, which keeps the vectoriser from turning a dozen plain ORs into gathers and
// scatters through the stack.
[[gnu::always_inline]] inline void orRows(const std::uint32_t* rows, std::uint8_t* at)
{
    for (std::uint32_t row = *rows; row != 0; row = *++rows, at += PlaneBytesPerRow) {
        std::uint32_t word = 0;
        std::memcpy(&word, at, sizeof word);
        word |= row;
        std::memcpy(at, &word, sizeof word);
    }
}

// A line with both ends on the plane and on the border of one square of the table takes its
// rows from the table; returns false for any other line.
[[gnu::always_inline]] inline bool LineBatch::addInSquare(long x1, long y1, long x2, long y2)
{
    constexpr long Side = SquareLines::Side;
    const long first = std::min(y1, y2), last = std::max(y1, y2);
    const long minX = std::min(x1, x2), maxX = std::max(x1, x2);
    const long left = minX & ~(Side - 1), top = first & ~(Side - 1);
    if (maxX - left > Side || last - top > Side)
        return false;
    const std::uint8_t a = m_squares->border(x1 - left, y1 - top);
    const std::uint8_t b = m_squares->border(x2 - left, y2 - top);
    if (a == SquareLines::NotOnBorder || b == SquareLines::NotOnBorder)
        return false;
    m_maskArea.widen(first, last, minX >> 3, maxX >> 3);
    orRows(m_squares->rows(a, b), m_mask.data() + first * PlaneBytesPerRow + (left >> 3));
    return true;
}

void LineBatch::reach(long top, long bottom, long leftByte, long rightByte)
{
    m_stripArea.widen(top, bottom, leftByte / 2, rightByte / 2);
}

// The walk of walkLine in two loops. When x changes at least as much as y, x steps at every
// pixel and only the y step is decided; otherwise y steps at every pixel. Both ends lie on the
// plane, and so does every pixel between them.
void LineBatch::walkOnPlane(long x1, long y1, long x2, long y2)
{
    include(x1, y1, x2, y2);
    std::uint8_t* const mask = m_mask.data();
    const long dx = std::labs(x2 - x1);
    const long dy = -std::labs(y2 - y1);
    const long sx = x1 < x2 ? 1 : -1;
    const long rowStep = y1 < y2 ? PlaneBytesPerRow : -PlaneBytesPerRow;
    long err = dx + dy;
    long x = x1;
    long row = y1 * PlaneBytesPerRow;
    const auto put = [&] { mask[row + (x >> 3)] |= static_cast<std::uint8_t>(0x80u >> (x & 7)); };
    if (dx >= -dy) {
        for (long i = 0; i <= dx; ++i) {
            put();
            const long e2 = 2 * err;
            err += dy;
            x += sx;
            if (e2 <= dx) {
                err += dx;
                row += rowStep;
            }
        }
    } else {
        for (long i = 0; i <= -dy; ++i) {
            put();
            const long e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            err += dx;
            row += rowStep;
        }
    }
}

void LineBatch::walkClipped(long x1, long y1, long x2, long y2)
{
    include(x1, y1, x2, y2);
    std::uint8_t* const mask = m_mask.data();
    walkLine(x1, y1, x2, y2, [mask](long x, long y) {
        if (onPlane(x, y))
            mask[y * PlaneBytesPerRow + (x >> 3)] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
    });
}

namespace {

using Chunk = std::uint8_t __attribute__((vector_size(16)));
constexpr long ChunkBytes = sizeof(Chunk);
using PlanePointers = std::array<std::uint8_t*, BitPlaneCount>;

// Bit plane n takes bit n of the colour where the mask chunk m is set.
template <unsigned Colour, std::size_t N>
[[gnu::always_inline]] inline void mergeChunk(const PlanePointers& planes, std::size_t at, Chunk m)
{
    Chunk p;
    std::memcpy(&p, planes[N] + at, sizeof p);
    if constexpr (((Colour >> N) & 1) != 0)
        p |= m;
    else
        p &= ~m;
    std::memcpy(planes[N] + at, &p, sizeof p);
}

// Sixteen mask bytes merged into the planes at byte `at` of each, in the colour.
template <unsigned Colour>
[[gnu::always_inline]] inline void mergeMask(const PlanePointers& planes, std::size_t at,
                                             const void* mask)
{
    Chunk m;
    std::memcpy(&m, mask, sizeof m);
    mergeChunk<Colour, 0>(planes, at, m);
    mergeChunk<Colour, 1>(planes, at, m);
    mergeChunk<Colour, 2>(planes, at, m);
    mergeChunk<Colour, 3>(planes, at, m);
}

// Sixteen bytes at a time, in chunks aligned within rows top..bottom (a row is five chunks)
// from the one holding leftByte to the one holding rightByte; an empty chunk is merged like
// any other (a test for it is mispredicted too often to pay). The mask is cleared on the way.
template <unsigned Colour>
void applyChunks(const PlanePointers& planes, std::uint8_t* mask, long top, long bottom,
                 long leftByte, long rightByte)
{
    for (long y = top; y <= bottom; ++y) {
        for (long c = leftByte / ChunkBytes; c <= rightByte / ChunkBytes; ++c) {
            const auto at = static_cast<std::size_t>(y * PlaneBytesPerRow + c * ChunkBytes);
            mergeMask<Colour>(planes, at, mask + at);
            std::memset(mask + at, 0, ChunkBytes);
        }
    }
}

// An instance of an applier for each of the 16 colours, so that the colour's bits are known in
// its loops: make(std::integral_constant<unsigned, Colour>{}) gives the colour's instance.
template <std::size_t... Colours>
constexpr auto forEachColour(std::index_sequence<Colours...>, auto make)
{
    return std::array{make(std::integral_constant<unsigned, Colours>{})...};
}

constexpr auto ChunkAppliers = forEachColour(std::make_index_sequence<16>{}, [](auto colour) {
    return &applyChunks<decltype(colour)::value>;
});

using Words = std::uint16_t __attribute__((vector_size(16)));
using Pairs = std::uint32_t __attribute__((vector_size(16)));
using Quads = std::uint64_t __attribute__((vector_size(16)));

// Eight rows of eight strips, r[k] lane j holding row j of strip k, turned into the rows: lane
// k of r[j] holds row j of strip k afterwards.
[[gnu::always_inline]] inline void transpose(std::array<Words, 8>& r)
{
    std::array<Pairs, 8> t;
    for (std::size_t k = 0; k < 8; k += 2) {
        t[k] = reinterpret_cast<Pairs>(
            __builtin_shufflevector(r[k], r[k + 1], 0, 8, 1, 9, 2, 10, 3, 11));
        t[k + 1] = reinterpret_cast<Pairs>(
            __builtin_shufflevector(r[k], r[k + 1], 4, 12, 5, 13, 6, 14, 7, 15));
    }
    std::array<Quads, 8> u;
    for (std::size_t k = 0; k < 8; k += 4) {
        u[k] = reinterpret_cast<Quads>(__builtin_shufflevector(t[k], t[k + 2], 0, 4, 1, 5));
        u[k + 1] = reinterpret_cast<Quads>(__builtin_shufflevector(t[k], t[k + 2], 2, 6, 3, 7));
        u[k + 2] = reinterpret_cast<Quads>(__builtin_shufflevector(t[k + 1], t[k + 3], 0, 4, 1, 5));
        u[k + 3] = reinterpret_cast<Quads>(__builtin_shufflevector(t[k + 1], t[k + 3], 2, 6, 3, 7));
    }
    for (std::size_t k = 0; k < 4; ++k) {
        r[2 * k] = reinterpret_cast<Words>(__builtin_shufflevector(u[k], u[k + 4], 0, 2));
        r[2 * k + 1] = reinterpret_cast<Words>(__builtin_shufflevector(u[k], u[k + 4], 1, 3));
    }
}

// Rows top..bottom of strips first..last merged into the planes in the colour, and cleared.
// Eight strips side by side are sixteen bytes of a plane row; the blocks of eight start at the
// first strip (the last block moved left to stay on the plane, where it takes strips the block
// before has cleared already). Rows go eight at a time from a multiple of eight, of which only
// those from top to bottom are used.
template <unsigned Colour>
void applyStripChunks(const PlanePointers& planes, std::uint16_t* strips, long top, long bottom,
                      long first, long last)
{
    constexpr long Length = LineBatch::StripLength;
    constexpr long LastBlock = LineBatch::StripCount - 8;
    const PlanePointers p = planes;
    for (long y0 = top & ~7L; y0 <= bottom; y0 += 8) {
        const long from = std::max(top, y0) - y0, to = std::min(bottom, y0 + 7) - y0;
        for (long s0 = first; s0 <= last; s0 += 8) {
            const long strip = std::min(s0, LastBlock);
            std::uint16_t* block = strips + strip * Length + y0;
            std::array<Words, 8> r;
            for (std::size_t k = 0; k < 8; ++k)
                std::memcpy(&r[k], block + static_cast<long>(k) * Length, sizeof(Words));
            transpose(r);
            const auto at = static_cast<std::size_t>(y0 * PlaneBytesPerRow + strip * 2);
            if (from == 0 && to == 7) {
                for (std::size_t j = 0; j < 8; ++j)
                    mergeMask<Colour>(p, at + j * PlaneBytesPerRow, &r[j]);
                for (std::size_t k = 0; k < 8; ++k)
                    std::memset(block + static_cast<long>(k) * Length, 0, sizeof(Words));
            } else {
                for (long j = from; j <= to; ++j)
                    mergeMask<Colour>(p, at + static_cast<std::size_t>(j) * PlaneBytesPerRow,
                                      &r[static_cast<std::size_t>(j)]);
                for (std::size_t k = 0; k < 8; ++k)
                    std::fill(block + static_cast<long>(k) * Length + from,
                              block + static_cast<long>(k) * Length + to + 1, std::uint16_t{0});
            }
        }
    }
}

constexpr auto StripAppliers = forEachColour(std::make_index_sequence<16>{}, [](auto colour) {
    return &applyStripChunks<decltype(colour)::value>;
});

} // namespace

void LineBatch::applyRowsTo(GraphicsPlane& plane, std::uint8_t colour, long lastRow)
{
    applyStrips(plane, colour, lastRow);
    applyMask(plane, colour, lastRow);
}

void LineBatch::apply(GraphicsPlane& plane, std::uint8_t colour)
{
    applyStrips(plane, colour, PlaneHeight - 1);
    applyMask(plane, colour, PlaneHeight - 1);
    plane.touch();
}

namespace {

// Draws rows area.top..min(lastRow, area.bottom) with draw(planes, bottom), the planes being
// those of the draw page, and takes them off the area.
template <typename Area, typename Draw>
void drawRows(GraphicsPlane& plane, Area& area, long lastRow, Draw draw)
{
    const long bottom = std::min(lastRow, area.bottom);
    if (bottom < area.top)
        return;
    const int page = plane.drawPage();
    PlanePointers planes{};
    for (int n = 0; n < BitPlaneCount; ++n)
        planes[static_cast<std::size_t>(n)] = plane.bitPlane(page, n).data();
    draw(planes, bottom);
    area.top = bottom + 1;
    if (bottom == area.bottom)
        area = Area{};
    plane.touch();
}

} // namespace

// Every bit plane takes its colour bit where the mask is set, over the bytes of the rows the
// lines reached: the mask is clear outside the lines, where the planes keep their bytes.
void LineBatch::applyMask(GraphicsPlane& plane, std::uint8_t colour, long lastRow)
{
    drawRows(plane, m_maskArea, lastRow, [&](const PlanePointers& planes, long bottom) {
        ChunkAppliers[colour & 15u](planes, m_mask.data(), m_maskArea.top, bottom, m_maskArea.first,
                                    m_maskArea.last);
    });
}

// The strips' rows up to lastRow, eight rows of eight strips at a time turned into eight rows
// of sixteen mask bytes, reach the planes as the mask's rows do; the strips are cleared on the
// way.
void LineBatch::applyStrips(GraphicsPlane& plane, std::uint8_t colour, long lastRow)
{
    drawRows(plane, m_stripArea, lastRow, [&](const PlanePointers& planes, long bottom) {
        StripAppliers[colour & 15u](planes, m_strips.data(), m_stripArea.top, bottom,
                                    m_stripArea.first, m_stripArea.last);
    });
}

} // namespace platform

#include "platform/graphics/Painter.h"

#include "platform/runtime/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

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

void bresenham(GraphicsPlane& plane, long x1, long y1, long x2, long y2, std::uint8_t colour)
{
    if (onPlane(x1, y1) && onPlane(x2, y2)) {
        bresenhamOnPlane(plane, x1, y1, x2, y2, colour);
        return;
    }
    const long dx = std::labs(x2 - x1);
    const long dy = -std::labs(y2 - y1);
    const long sx = x1 < x2 ? 1 : -1;
    const long sy = y1 < y2 ? 1 : -1;
    long err = dx + dy;
    for (;;) {
        plot(plane, x1, y1, colour);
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
    const bool direct = std::fabs(x1) <= DirectLimit && std::fabs(y1) <= DirectLimit &&
                        std::fabs(x2) <= DirectLimit && std::fabs(y2) <= DirectLimit;
    if (!direct && !clipSegment(x1, y1, x2, y2))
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
    const long left = clampedPixel(std::min(x1, x2), -1, PlaneWidth);
    const long right = clampedPixel(std::max(x1, x2), -1, PlaneWidth);
    const long top = clampedPixel(std::min(y1, y2), -1, PlaneHeight);
    const long bottom = clampedPixel(std::max(y1, y2), -1, PlaneHeight);
    for (long y = std::max(top, 0L); y <= std::min(bottom, long{PlaneHeight - 1}); ++y)
        for (long x = std::max(left, 0L); x <= std::min(right, long{PlaneWidth - 1}); ++x)
            plane.setPixelUnchecked(plane.drawPage(), static_cast<int>(x), static_cast<int>(y),
                                    colour);
    plane.touch();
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

} // namespace platform

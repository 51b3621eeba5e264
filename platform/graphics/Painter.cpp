#include "platform/graphics/Painter.h"

#include "platform/graphics/LineWalk.h"
#include "platform/runtime/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {

namespace {

void plot(GraphicsPlane& plane, long x, long y, std::uint8_t colour)
{
    if (x < 0 || y < 0 || x >= PlaneWidth || y >= PlaneHeight)
        return;
    plane.setPixelUnchecked(plane.drawPage(), static_cast<int>(x), static_cast<int>(y), colour);
}

// A line whose two ends lie on the plane: every pixel of the walk lies between the ends in both
// coordinates, so none needs the clipping test. All pixels take the same colour, so the order of
// the writes does not matter: the pixels that fall into one byte of the plane are gathered and
// written at once, each bit plane taking its colour bit through a mask instead of a test.
void drawOnPlane(GraphicsPlane& plane, const LineEnds& line, std::uint8_t colour)
{
    const int page = plane.drawPage();
    std::array<std::uint8_t*, BitPlaneCount> planes{};
    std::array<std::uint8_t, BitPlaneCount> fills{};
    for (int n = 0; n < BitPlaneCount; ++n) {
        planes[static_cast<std::size_t>(n)] = plane.bitPlane(page, n).data();
        fills[static_cast<std::size_t>(n)] = ((colour >> n) & 1) != 0 ? 0xFF : 0x00;
    }
    const auto put = [&](std::size_t offset, std::uint8_t bits) {
        const auto keep = static_cast<std::uint8_t>(~bits);
        for (std::size_t n = 0; n < BitPlaneCount; ++n)
            planes[n][offset] =
                static_cast<std::uint8_t>((planes[n][offset] & keep) | (fills[n] & bits));
    };
    auto offset = static_cast<std::size_t>(line.y1 * PlaneBytesPerRow + (line.x1 >> 3));
    std::uint8_t bits = 0;
    walkLine(line.x1, line.y1, line.x2, line.y2, [&](long x, long y) {
        const auto here = static_cast<std::size_t>(y * PlaneBytesPerRow + (x >> 3));
        if (here != offset) {
            put(offset, bits);
            offset = here;
            bits = 0;
        }
        bits = static_cast<std::uint8_t>(bits | (0x80u >> (x & 7)));
    });
    put(offset, bits);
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

// Sets pixels left..right of one row of the draw page (both on the plane) to the colour: whole
// bytes of eight pixels, the end bytes through a mask of the pixels inside.
void paintSpan(GraphicsPlane& plane, long y, long left, long right, std::uint8_t colour)
{
    const long firstByte = left >> 3, lastByte = right >> 3;
    const auto firstMask = static_cast<std::uint8_t>(0xFFu >> (left & 7));
    const auto lastMask = static_cast<std::uint8_t>(0xFFu << (7 - (right & 7)));
    const int page = plane.drawPage();
    for (int n = 0; n < BitPlaneCount; ++n) {
        std::uint8_t* const row = plane.bitPlane(page, n).data() + y * PlaneBytesPerRow;
        const std::uint8_t fill = ((colour >> n) & 1) != 0 ? 0xFF : 0x00;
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

// Which pixels of the draw page a fill may still take: those not of the border colour.
class FillArea {
  public:
    FillArea(const GraphicsPlane& plane, std::uint8_t border)
    {
        const int page = plane.drawPage();
        for (int n = 0; n < BitPlaneCount; ++n) {
            m_planes[static_cast<std::size_t>(n)] = plane.bitPlane(page, n).data();
            m_border[static_cast<std::size_t>(n)] = ((border >> n) & 1) != 0 ? 0xFF : 0x00;
        }
    }
    // Pre: (x, y) lies on the plane.
    bool open(long x, long y) const
    {
        const auto offset = static_cast<std::size_t>(y * PlaneBytesPerRow + (x >> 3));
        std::uint8_t differs = 0;
        for (std::size_t n = 0; n < BitPlaneCount; ++n)
            differs = static_cast<std::uint8_t>(differs | (m_planes[n][offset] ^ m_border[n]));
        return (differs & (0x80u >> (x & 7))) != 0;
    }

  private:
    std::array<const std::uint8_t*, BitPlaneCount> m_planes{};
    std::array<std::uint8_t, BitPlaneCount> m_border{};
};

struct Seed {
    long x;
    long y;
};

struct Span {
    long y;
    long left;
    long right;
};

// Pushes a seed at the start of every run of open pixels in row y between x0 and x1.
void pushRuns(const FillArea& area, std::vector<Seed>& stack, long x0, long x1, long y)
{
    if (y < 0 || y >= PlaneHeight)
        return;
    bool inRun = false;
    for (long x = x0; x <= x1; ++x) {
        const bool open = area.open(x, y);
        if (open && !inRun)
            stack.push_back(Seed{x, y});
        inRun = open;
    }
}

// Scanline fill with an explicit stack: each seed grows into its whole row span, and the rows
// above and below the span are searched for new runs, so the fill looks only at the pixels it
// reaches and at their neighbours. A span taken is painted in the border colour at once, which
// closes it to the search; when the fill colour differs, the spans are painted in it at the
// end. Either way each pixel of the area is taken once, whatever colours the area holds.
void fillFrom(GraphicsPlane& plane, long startX, long startY, std::uint8_t fillColour,
              std::uint8_t border)
{
    const FillArea area(plane, border);
    std::vector<Seed> stack{Seed{startX, startY}};
    std::vector<Span> spans;
    while (!stack.empty()) {
        const Seed s = stack.back();
        stack.pop_back();
        if (!area.open(s.x, s.y))
            continue;
        long left = s.x;
        while (left > 0 && area.open(left - 1, s.y))
            --left;
        long right = s.x;
        while (right < PlaneWidth - 1 && area.open(right + 1, s.y))
            ++right;
        paintSpan(plane, s.y, left, right, border);
        spans.push_back(Span{s.y, left, right});
        pushRuns(area, stack, left, right, s.y - 1);
        pushRuns(area, stack, left, right, s.y + 1);
    }
    if (fillColour != border)
        for (const Span& span : spans)
            paintSpan(plane, span.y, span.left, span.right, fillColour);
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
        const long n = std::min<long>(count, static_cast<long>(shift) + 1);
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
    const std::optional<LineEnds> line = lineEnds(x1, y1, x2, y2);
    if (!line)
        return;
    if (onPlane(line->x1, line->y1) && onPlane(line->x2, line->y2))
        drawOnPlane(plane, *line, colour);
    else
        walkLine(line->x1, line->y1, line->x2, line->y2,
                 [&](long x, long y) { plot(plane, x, y, colour); });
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
    for (long y = top; y <= bottom; ++y)
        paintSpan(plane, y, left, right, colour);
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
    const auto border = static_cast<std::uint8_t>(borderColour & 15);
    if (!FillArea(plane, border).open(static_cast<long>(px), static_cast<long>(py)))
        return;
    fillFrom(plane, static_cast<long>(px), static_cast<long>(py),
             static_cast<std::uint8_t>(fillColour & 15), border);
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

} // namespace platform

#include "platform/graphics/LineBatchDetail.h"
#include "platform/graphics/LineWalk.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <utility>

namespace platform::line_batch {

// The pixels of every line whose two ends lie on the border of one 16 x 16 square with its
// corners at multiples of 16 (the ends then lie 0..16 pixels right of and below its top left
// corner). Such a line spans at most 17 rows of 17 pixels; each row is kept as the four mask
// bytes from the square's left edge, in memory order, so it is ORed into the mask in one go.
// The rows of a line come from the walk of walkLine itself, in the line's own direction. They
// are kept twice: from the line's top row to a zero word, and as all 17 rows of the square.
// A pair's rows are found when it is first asked for: a map uses a few hundred of the 4096.
class SquareLines {
  public:
    static constexpr long Side = 16;
    static constexpr std::uint8_t NotOnBorder = 0xFF;
    static constexpr std::size_t BorderPoints = 4 * Side;
    static constexpr std::size_t Pairs = BorderPoints * BorderPoints;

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
    }
    // The border index of point (x, y) of the square, or NotOnBorder.
    // Pre: 0 <= x, y <= Side.
    std::uint8_t border(long x, long y) const { return m_border[cellIndex(x, y)]; }
    // The rows of the line between border points a and b, from its top row down, ending at a
    // zero word.
    const std::uint32_t* rows(std::uint8_t a, std::uint8_t b)
    {
        const std::size_t pair = std::size_t{a} * BorderPoints + b;
        build(pair);
        return m_rows.data() + m_first[pair];
    }
    // For each pair a * 64 + b once built, StripLineWords words from slots()[pair] *
    // StripLineWords on: the line's rows 0..15 of the square as they lie in its strip (bytes 0
    // and 1 of a row's four), then as they lie in the next strip (byte 2), then row 16 in both;
    // zero where the line has no pixel. Slot 0 stands for a pair not built yet. Slots are given
    // in the order the pairs are first drawn, so that the words of a map's few hundred lines lie
    // together in a few pages of memory instead of spread over all 4096 places.
    std::uint16_t* stripRows() { return m_stripRows.get(); }
    const std::uint16_t* slots() const { return m_slot.data(); }
    void build(std::size_t pair)
    {
        if (m_slot[pair] == 0)
            addLine(pair);
    }

  private:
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
        const auto slot = static_cast<std::uint16_t>(++m_slotsGiven);
        std::uint16_t* words = m_stripRows.get() + std::size_t{slot} * StripLineWords;
        std::fill(words, words + StripLineWords, std::uint16_t{0});
        for (long row = 0; row <= std::max(y1, y2) - top; ++row) {
            std::uint32_t word = 0;
            std::memcpy(&word, bytes[static_cast<std::size_t>(row)].data(), sizeof word);
            m_rows.push_back(word);
            const auto& b = bytes[static_cast<std::size_t>(row)];
            const auto r = static_cast<std::size_t>(top + row);
            words[r < Side ? r : 2 * Side] = static_cast<std::uint16_t>(b[0] | b[1] << 8);
            words[r < Side ? Side + r : 2 * Side + 1] = b[2];
        }
        m_rows.push_back(0);
        m_slot[pair] = slot;
    }

    std::array<std::uint8_t, (Side + 1) * (Side + 1)> m_border{};
    std::array<std::pair<long, long>, BorderPoints> m_point{};
    std::array<std::uint32_t, Pairs> m_first{};
    std::array<std::uint16_t, Pairs> m_slot{};
    std::size_t m_slotsGiven = 0;
    // Left uninitialised: a square line's rows are written before they are read (the web
    // build's C++ library has no make_unique_for_overwrite). Slot 0 is never written.
    std::unique_ptr<std::uint16_t[]> m_stripRows{new std::uint16_t[(Pairs + 1) * StripLineWords]};
    std::vector<std::uint32_t> m_rows;
};

namespace {

constexpr std::size_t MaskSpare_bytes = 8;

} // namespace

Strips::Strips(SquareLines& lines, const std::uint16_t* lineWords, const std::uint16_t* slots)
    : m_lineWords(lineWords), m_slot(slots), m_lines(lines)
{
}

void Strips::build(std::size_t pair)
{
    m_lines.build(pair);
}

Store::Store()
    : squares(std::make_unique<SquareLines>()),
      strips(*squares, squares->stripRows(), squares->slots()),
      mask(static_cast<std::size_t>(BitPlaneSize_bytes) + MaskSpare_bytes)
{
}

Store::~Store() = default;

namespace {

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
[[gnu::always_inline]] inline bool addInSquare(Store& store, long x1, long y1, long x2, long y2)
{
    constexpr long Side = SquareLines::Side;
    const long first = std::min(y1, y2), last = std::max(y1, y2);
    const long minX = std::min(x1, x2), maxX = std::max(x1, x2);
    const long left = minX & ~(Side - 1), top = first & ~(Side - 1);
    if (maxX - left > Side || last - top > Side)
        return false;
    const std::uint8_t a = store.squares->border(x1 - left, y1 - top);
    const std::uint8_t b = store.squares->border(x2 - left, y2 - top);
    if (a == SquareLines::NotOnBorder || b == SquareLines::NotOnBorder)
        return false;
    store.maskArea.widen(first, last, minX >> 3, maxX >> 3);
    orRows(store.squares->rows(a, b), store.mask.data() + first * PlaneBytesPerRow + (left >> 3));
    return true;
}

// The pixels of the walk that lie on the plane go into the mask, and the mask's area is widened
// to hold them.
void addWalked(Store& store, long x1, long y1, long x2, long y2)
{
    store.maskArea.widen(
        std::max(std::min(y1, y2), 0L), std::min(std::max(y1, y2), long{PlaneHeight - 1}),
        std::max(std::min(x1, x2), 0L) >> 3, std::min(std::max(x1, x2), long{PlaneWidth - 1}) >> 3);
    std::uint8_t* const mask = store.mask.data();
    const auto put = [mask](long x, long y) {
        mask[y * PlaneBytesPerRow + (x >> 3)] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
    };
    if (onPlane(x1, y1) && onPlane(x2, y2))
        walkLine(x1, y1, x2, y2, put);
    else
        walkLine(x1, y1, x2, y2, [&](long x, long y) {
            if (onPlane(x, y))
                put(x, y);
        });
}

} // namespace

} // namespace platform::line_batch

namespace platform {

using line_batch::Store;

LineBatch::LineBatch() : m_store(std::make_unique<Store>()) {}

LineBatch::~LineBatch() = default;

void LineBatch::add(double x1, double y1, double x2, double y2)
{
    if (const std::optional<LineEnds> line = lineEnds(x1, y1, x2, y2))
        line_batch::addWalked(*m_store, line->x1, line->y1, line->x2, line->y2);
}

void LineBatch::addPixels(long x1, long y1, long x2, long y2)
{
    if (!onPlane(x1, y1) || !onPlane(x2, y2) || !line_batch::addInSquare(*m_store, x1, y1, x2, y2))
        add(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
            static_cast<double>(y2));
}

void LineBatch::reach(long top, long bottom, long leftByte, long rightByte)
{
    m_store->strips.area.widen(top, bottom, leftByte / 2, rightByte / 2);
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
    constexpr long Length = line_batch::StripLength;
    constexpr long LastBlock = line_batch::StripCount - 8;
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

namespace {

// Draws rows area.top..min(lastRow, area.bottom) with draw(planes, bottom), the planes being
// those of the draw page, and takes them off the area.
template <typename Draw>
void drawRows(GraphicsPlane& plane, line_batch::Area& area, long lastRow, Draw draw)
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
        area = line_batch::Area{};
    plane.touch();
}

// Every bit plane takes its colour bit where the mask is set, over the bytes of the rows the
// lines reached: the mask is clear outside the lines, where the planes keep their bytes.
void applyMask(Store& store, GraphicsPlane& plane, std::uint8_t colour, long lastRow)
{
    line_batch::Area& area = store.maskArea;
    drawRows(plane, area, lastRow, [&](const PlanePointers& planes, long bottom) {
        ChunkAppliers[colour & 15u](planes, store.mask.data(), area.top, bottom, area.first,
                                    area.last);
    });
}

// The strips' rows up to lastRow, eight rows of eight strips at a time turned into eight rows
// of sixteen mask bytes, reach the planes as the mask's rows do; the strips are cleared on the
// way.
void applyStrips(Store& store, GraphicsPlane& plane, std::uint8_t colour, long lastRow)
{
    line_batch::Area& area = store.strips.area;
    drawRows(plane, area, lastRow, [&](const PlanePointers& planes, long bottom) {
        StripAppliers[colour & 15u](planes, store.strips.words(), area.top, bottom, area.first,
                                    area.last);
    });
}

} // namespace

void LineBatch::applyRowsTo(GraphicsPlane& plane, std::uint8_t colour, long lastRow)
{
    applyStrips(*m_store, plane, colour, lastRow);
    applyMask(*m_store, plane, colour, lastRow);
}

void LineBatch::apply(GraphicsPlane& plane, std::uint8_t colour)
{
    applyStrips(*m_store, plane, colour, PlaneHeight - 1);
    applyMask(*m_store, plane, colour, PlaneHeight - 1);
    plane.touch();
}

} // namespace platform

// Seeding the grid from the merged point list.
//
// Notation: node (gx, gy), 0..25 each, lies at map pixel (16 gx, 16 gy); pressures are
// hundredths of hPa and 0 means no value. The averaging cell of node (gx, gy) is the square to
// its upper left: 16 (gx - 1) <= x <= 16 gx (closed on both sides) and 16 (gy - 1) < y <= 16 gy
// (open at the top), so a point on a vertical grid line counts for two columns and a point on a
// horizontal one for one row. The nearest node of (x, y) is (INT(x / 16 + 0.5), INT(y / 16 +
// 0.5)), halves going up. Node (gx, gy) shows in the progress map at text row gy + 1, column
// 2 gx.

#include "analysis/Analysis.h"
#include "analysis/GridView.h"
#include "analysis/ProgressMark.h"
#include "platform/runtime/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace nimro10 {

namespace {

constexpr std::uint8_t Green = 2, Red = 4, Brown = 6, LightGrey = 7;

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The nearest node coordinate of a pixel coordinate, halves going up.
LONG nearestNode(LONG v, LONG step)
{
    return static_cast<LONG>(platform::floorToInt(static_cast<double>(v) / step + 0.5));
}

bool inArrays(long gx, long gy)
{
    return gx >= 0 && gx <= 30 && gy >= 0 && gy <= 30;
}

// Lines between isobar points whose nodes lie further out than this are not drawn: such points
// lie far off the map and a line between them never touches the grid.
constexpr LONG FarNode = 100000;

struct RingDirections {
    std::array<double, 31> cos{}, sin{};
    RingDirections()
    {
        // The ring angle is a single-precision variable that starts at 0 and grows by pi/16
        // after each sample; the sample positions are then taken in double from that angle.
        float theta = 0.0f;
        for (std::size_t k = 0; k < cos.size(); ++k) {
            cos[k] = std::cos(static_cast<double>(theta));
            sin[k] = std::sin(static_cast<double>(theta));
            theta += 0.1963495f;
        }
    }
};

long sampleCoordinate(long centre, long R, double direction)
{
    return static_cast<long>(std::clamp<std::int64_t>(
        platform::floorModerate(static_cast<double>(centre) + static_cast<double>(R) * direction),
        -1, 31));
}

// The sample coordinates of every ring the passes draw around a node of the arrays, worked
// out once by sampleCoordinate itself: entry [centre][R][k] is sampleCoordinate(centre, R,
// direction k) for centres 0..30 and radii 1..MaxRadius.
//
// Why the table: the ring passes sample up to eight rings of 31 points around every centre, and
// each sample would otherwise take a cosine or sine, a product and a floor; the rings were the
// largest part of the grid computation before. reference::ringSampleNodes works every ring out
// from the angle, and the tests hold the two equal for every ring.
class RingTable {
  public:
    static constexpr long MaxRadius = 8;
    explicit RingTable(const RingDirections& directions)
    {
        for (long centre = 0; centre <= 30; ++centre)
            for (long R = 1; R <= MaxRadius; ++R)
                for (std::size_t k = 0; k < 31; ++k) {
                    at(m_x, centre, R)[k] = narrow(sampleCoordinate(centre, R, directions.cos[k]));
                    at(m_y, centre, R)[k] = narrow(sampleCoordinate(centre, R, directions.sin[k]));
                }
    }
    static bool covers(long cx, long cy, long R)
    {
        return cx >= 0 && cx <= 30 && cy >= 0 && cy <= 30 && R >= 1 && R <= MaxRadius;
    }
    // Pre: covers(cx, cy, R).
    RingSamples samples(long cx, long cy, long R) const
    {
        const auto& xs = at(m_x, cx, R);
        const auto& ys = at(m_y, cy, R);
        RingSamples nodes;
        for (std::size_t k = 0; k < nodes.size(); ++k)
            nodes[k] = {xs[k], ys[k]};
        return nodes;
    }

  private:
    using Row = std::array<std::int8_t, 31>; // coordinates lie in -1..31
    using Table = std::array<Row, 31 * MaxRadius>;
    static std::int8_t narrow(long v) { return static_cast<std::int8_t>(v); }
    static Row& at(Table& t, long centre, long R)
    {
        return t[static_cast<std::size_t>(centre * MaxRadius + R - 1)];
    }
    static const Row& at(const Table& t, long centre, long R)
    {
        return t[static_cast<std::size_t>(centre * MaxRadius + R - 1)];
    }
    Table m_x{}, m_y{};
};

} // namespace

RingSamples ringSampleNodes(long cx, long cy, long R)
{
    static const RingDirections directions;
    static const RingTable table(directions);
    if (RingTable::covers(cx, cy, R))
        return table.samples(cx, cy, R);
    RingSamples nodes;
    for (std::size_t k = 0; k < nodes.size(); ++k)
        nodes[k] = {sampleCoordinate(cx, R, directions.cos[k]),
                    sampleCoordinate(cy, R, directions.sin[k])};
    return nodes;
}

void Analysis::GridHeikin()
{
    m.text.locate(1, 2);
    m.text.print(m_waitMessage);
    const LONG sx = std::max<LONG>(s.GridStepX, 1), sy = std::max<LONG>(s.GridStepY, 1);
    // Sums in 64 bits: the same as LONG sums for real pressures, no overflow for absurd ones.
    std::array<std::array<std::int64_t, 26>, 26> sum{};
    std::array<std::array<LONG, 26>, 26> count{};
    std::array<std::array<bool, 26>, 26> centre{};
    const LONG fishery = firstFisheryEntry();
    for (LONG k = 0; k <= lastEntry(); ++k) {
        const LONG P = s.TitenKiatu(k, Col::Pressure);
        if (P <= 0)
            continue;
        const std::int64_t x = s.TitenIti(k, Col::X), y = s.TitenIti(k, Col::Y);
        const EntryKind kind = k >= fishery ? kindOf(k) : EntryKind::Other;
        const bool isCentre =
            kind == EntryKind::High || kind == EntryKind::Low || kind == EntryKind::Typhoon;
        // Columns gx with 16 (gx - 1) <= x <= 16 gx; the one row gy with 16 (gy - 1) < y <= 16 gy.
        const std::int64_t gy = -floorDiv(-y, sy);
        const std::int64_t gxFirst = std::max<std::int64_t>(-floorDiv(-x, sx), 0);
        const std::int64_t gxLast = std::min<std::int64_t>(floorDiv(x, sx) + 1, 25);
        if (gy < 0 || gy > 25)
            continue;
        for (std::int64_t gx = gxFirst; gx <= gxLast; ++gx) {
            auto& node = sum[static_cast<std::size_t>(gx)][static_cast<std::size_t>(gy)];
            node += P;
            ++count[static_cast<std::size_t>(gx)][static_cast<std::size_t>(gy)];
            if (isCentre)
                centre[static_cast<std::size_t>(gx)][static_cast<std::size_t>(gy)] = true;
        }
    }
    for (std::size_t gx = 0; gx <= 25; ++gx)
        for (std::size_t gy = 0; gy <= 25; ++gy) {
            const auto ix = static_cast<long>(gx), iy = static_cast<long>(gy);
            s.CenterMark(ix, iy) = centre[gx][gy] ? -1.0f : 0.0f;
            if (count[gx][gy] > 0)
                s.KiatuGrid(ix, iy) = platform::nearestLong(static_cast<double>(sum[gx][gy]) /
                                                            static_cast<double>(count[gx][gy]));
        }
    m.text.locate(1, 2);
    m.text.print(std::string(26, ' '));
}

void Analysis::GridHyouzi()
{
    const LONG lastRow = std::clamp<LONG>(s.GridMaxY - 2, 0, 30);
    const LONG lastColumn = std::clamp<LONG>(s.GridMaxX, 0, 30);
    const ConstGridView<LONG> grid(s.KiatuGrid);
    const ProgressMark filled(m_filled, Green), empty(m_empty, Brown);
    // The marks of a row end at column 2 lastColumn + 1, which lies on the plane; rows below
    // the plane are handed to the plane, which drops them.
    static_assert(2 * 30 + 1 < platform::TextColumns);
    const bool pairs = filled.text.size() == 2 && empty.text.size() == 2;
    const std::array<std::uint64_t, 2> images{empty.image(), filled.image()};
    for (LONG gy = 1; gy <= lastRow; ++gy) {
        const bool onPlane = pairs && gy + 1 < platform::TextRows;
        const platform::TextCell* cells =
            onPlane ? &m.text.cell(static_cast<int>(gy + 1), 0) : nullptr;
        for (LONG gx = 1; gx <= lastColumn; ++gx) {
            const bool isFilled = grid(gx, gy) != 0;
            // The same cells as putMark writes, without its cursor and colour updates, which
            // only the last mark's would leave behind.
            if (onPlane && ProgressMark::pairAt(cells + 2 * gx) == images[isFilled])
                continue;
            const ProgressMark& mark = isFilled ? filled : empty;
            m.text.write(gy + 1, 2 * gx, mark.text, mark.colour, false);
        }
    }
    if (lastRow >= 1 && lastColumn >= 1) {
        const ProgressMark& last = grid(lastColumn, lastRow) != 0 ? filled : empty;
        m.text.locate(lastRow + 1, 2 * lastColumn + static_cast<int>(last.text.size()));
    }
    m.text.setColour(LightGrey);
}

// Writes a node of an isobar point or line; nodes outside the arrays are skipped.
void Analysis::setNode(LONG gx, LONG gy, LONG P)
{
    if (inArrays(gx, gy))
        s.KiatuGrid(gx, gy) = P;
}

void Analysis::TouatuTenSet()
{
    const LONG sx = std::max<LONG>(s.GridStepX, 1), sy = std::max<LONG>(s.GridStepY, 1);
    const LONG last = lastEntry();
    for (LONG i = firstFisheryEntry(); i <= last; ++i) {
        if (kindOf(i) != EntryKind::Isobar)
            continue;
        const LONG gx = nearestNode(s.TitenIti(i, Col::X), sx);
        const LONG gy = nearestNode(s.TitenIti(i, Col::Y), sy);
        const LONG P = s.TitenKiatu(i, Col::Pressure);
        setNode(gx, gy, P);
        if (interior(gx, gy))
            putMark(gy + 1, 2 * gx, m_pointMark, LightGrey);
        if (i + 1 <= last && kindOf(i + 1) == EntryKind::Isobar &&
            s.TitenKiatu(i + 1, Col::Pressure) == P)
            joinIsobarPoints(gx, gy, nearestNode(s.TitenIti(i + 1, Col::X), sx),
                             nearestNode(s.TitenIti(i + 1, Col::Y), sy), P);
    }
}

// Joins two isobar nodes of one pressure by a line of nodes, both ends included. A sloped line
// is walked in x steps of 0.2 with a single-precision loop variable; its marks sit half a cell
// to the right of the nodes.
void Analysis::joinIsobarPoints(LONG gx, LONG gy, LONG gx2, LONG gy2, LONG P)
{
    if (gx == gx2) {
        // Rows beyond -1..30 touch neither the arrays nor the text plane.
        for (LONG y = std::max<LONG>(std::min(gy, gy2), -1);
             y <= std::min<LONG>(std::max(gy, gy2), 30); ++y) {
            setNode(gx, y, P);
            putMark(y + 1, 2 * gx + 1, m_pointMark, LightGrey);
        }
        return;
    }
    if (gy == gy2) {
        for (LONG x = std::max<LONG>(std::min(gx, gx2), -1);
             x <= std::min<LONG>(std::max(gx, gx2), 40); ++x) {
            setNode(x, gy, P);
            putMark(gy + 1, 2 * x + 1, m_pointMark, LightGrey);
        }
        return;
    }
    const auto far = [](LONG v) { return v > FarNode || v < -FarNode; };
    if (far(gx) || far(gy) || far(gx2) || far(gy2))
        return;
    const SINGLE slope = static_cast<SINGLE>(gy - gy2) / static_cast<SINGLE>(gx - gx2);
    const SINGLE c = static_cast<SINGLE>(gy2) - slope * static_cast<SINGLE>(gx2);
    const auto xLast = static_cast<SINGLE>(std::max(gx, gx2));
    for (SINGLE x = static_cast<SINGLE>(std::min(gx, gx2)); x <= xLast; x += 0.2f) {
        const SINGLE y = slope * x + c;
        setNode(platform::nearestLong(x), platform::nearestLong(y), P);
        const LONG row = platform::nearestLong(y + 1.0f);
        const LONG column = platform::nearestLong(2.0f * x + 1.0f);
        if (row >= 0 && row < platform::TextRows && column >= 0 && column < platform::TextColumns)
            putMark(row, column, m_pointMark, LightGrey);
    }
}

void Analysis::TyuusinWa(INTEGER n)
{
    ringPass(n, RingMode::EmptyOnly);
}

void Analysis::TyuusinWa2(INTEGER n)
{
    ringPass(n, RingMode::Every);
}

namespace {

// The centre node of the centre at pixel (x, y) with grid steps (sx, sy): for EmptyOnly the
// node whose averaging cell holds the point, for Every the nearest node.
std::pair<std::int64_t, std::int64_t> centreNode(LONG x, LONG y, LONG sx, LONG sy, bool nearest)
{
    const double shift = nearest ? 0.5 : 1.0;
    return {platform::floorToInt(static_cast<double>(x) / sx + shift),
            platform::floorToInt(static_cast<double>(y) / sy + shift)};
}

// The mean of the ring's samples that lie on interior nodes holding a value, each sample
// counted as often as an angle hits its node; nothing when no sample counts.
std::optional<LONG> ringMean(const RingSamples& nodes, const ConstGridView<LONG>& grid)
{
    double sum = 0, count = 0;
    for (const auto& [x, y] : nodes)
        if (interior(x, y) && grid(x, y) != 0) {
            sum += grid(x, y);
            count += 1;
        }
    if (count == 0)
        return std::nullopt;
    return platform::nearestLong(sum / count);
}

// Every empty node takes what the rings wrote for it into WorkGrid.
void fillEmptyFromWork(ProgramState& s)
{
    const ConstGridView<LONG> work(s.WorkGrid);
    const GridView<LONG> grid(s.KiatuGrid);
    for (LONG gx = 0; gx <= 25; ++gx)
        for (LONG gy = 0; gy <= 25; ++gy)
            if (grid(gx, gy) == 0)
                grid(gx, gy) = work(gx, gy);
}

} // namespace

// The label of a pressure centre entry, or nothing for any other entry.
const std::string* Analysis::centreLabel(LONG k) const
{
    switch (kindOf(k)) {
    case EntryKind::High:
        return &m_labelHigh;
    case EntryKind::Low:
        return &m_labelLow;
    case EntryKind::Typhoon:
        return &m_labelTyphoon;
    default:
        return nullptr;
    }
}

// The label at the centre node's cell of the progress map, when the node is interior: on row
// cy + 1 for EmptyOnly, on row nearest(cy + 0.5) for Every.
void Analysis::markCentre(std::int64_t cx, std::int64_t cy, const std::string& label, RingMode mode)
{
    if (!interior(cx, cy))
        return;
    const auto row = mode == RingMode::EmptyOnly
                         ? cy + 1
                         : platform::roundHalfEven(static_cast<double>(cy) + 0.5);
    putMark(static_cast<int>(row), static_cast<int>(2 * cx), label, Red);
}

// The mean into WorkGrid at the ring's interior nodes, with the ring mark: for EmptyOnly only
// at nodes without a value of their own.
void Analysis::writeRing(const RingSamples& nodes, LONG mean, RingMode mode)
{
    const GridView<LONG> work(s.WorkGrid);
    // A sample on the node of the sample before it would write the same again.
    std::pair<long, long> previous{-2, -2};
    for (const auto& node : nodes) {
        const auto [x, y] = node;
        if (node == previous)
            continue;
        previous = node;
        if (!interior(x, y) || (mode == RingMode::EmptyOnly && s.KiatuGrid(x, y) != 0))
            continue;
        work(x, y) = mean;
        putMark(static_cast<int>(y + 1), static_cast<int>(2 * x), m_ringMark, Red);
    }
}

// Around each centre, the rings of radius 1..n take the mean of their filled nodes. The
// samples of a ring sit at 31 angles; taking the largest integer not above the sample
// coordinates shifts every ring up and to the left and samples the centre node itself. The
// rings read KiatuGrid and write WorkGrid, which fills the empty nodes at the end.
void Analysis::ringPass(INTEGER n, RingMode mode)
{
    const LONG sx = std::max<LONG>(s.GridStepX, 1), sy = std::max<LONG>(s.GridStepY, 1);
    const ConstGridView<LONG> grid(s.KiatuGrid);
    for (LONG k = firstFisheryEntry(); k <= lastEntry(); ++k) {
        const std::string* label = centreLabel(k);
        if (!label)
            continue;
        const auto [cx, cy] = centreNode(s.TitenIti(k, Col::X), s.TitenIti(k, Col::Y), sx, sy,
                                         mode == RingMode::Every);
        markCentre(cx, cy, *label, mode);
        for (LONG R = 1; R <= n; ++R) {
            const RingSamples nodes =
                ringSampleNodes(static_cast<long>(cx), static_cast<long>(cy), R);
            if (const std::optional<LONG> mean = ringMean(nodes, grid))
                writeRing(nodes, *mean, mode);
        }
    }
    fillEmptyFromWork(s);
}

} // namespace nimro10

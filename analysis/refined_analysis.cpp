// The refined analysis: centre profiles, quality control and three passes of successive
// corrections with Gaussian weights (see RefinedAnalysis.h for the method as a whole).
//
// Positions are map pixels, whole numbers; node (gx, gy) lies at (16 gx, 16 gy), so every
// distance along an axis is a whole number of pixels and each weight exp(-(dx^2 + dy^2) / L^2)
// is the product of two entries of a table by axis distance.

#include "analysis/GridView.h"
#include "analysis/RefinedAnalysis.h"
#include "platform/runtime/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace nimro10 {

namespace {

constexpr int Step = 16;
constexpr int Nodes = 26;

// Lengths L of the three passes, pixels (a node step is 16 pixels, about 200 km).
constexpr std::array<double, 3> PassLength = {80.0, 40.0, 20.0};
// Beyond this many L along an axis a weight is below e^-9 and is left out.
constexpr double PassCut = 3.0;
// A later pass divides by the sum of its weights plus this, so that its correction fades out
// where no report is near: one report at distance L corrects a node by 88 % of its difference.
constexpr float Fade = 0.05f;

// The softness S of the range (hundredths of hPa); the range's weights are the second pass's.
constexpr double RangeSoftness = 75.0;
constexpr std::size_t RangeTable = 1;

// Candidate widths R of a centre profile exp(-r^2 / (2 R^2)), pixels, and the default width by
// kind where too few reports lie around a centre to choose one.
constexpr std::array<double, 7> ProfileWidth = {20.0, 28.0, 40.0, 56.0, 80.0, 110.0, 150.0};
constexpr std::size_t DefaultHigh = 4, DefaultLow = 3, DefaultTyphoon = 2;
// Reports within this distance of a centre choose its width; at least this many are needed.
constexpr int FitRadius = 160;
constexpr int FitReports = 3;
// A profile is at most this fraction of the distance to the nearest other centre wide.
constexpr double ProfileShare = 1.0 / 3.0;

// The broad field that gives a centre its depth.
constexpr double BroadLength = 100.0;

// Quality control: the plane's weights, the neighbourhood, the minimum of neighbours and the
// tolerance T (hundredths of hPa) on top of three times the neighbours' scatter.
constexpr double ControlLength = 40.0;
constexpr int ControlRadius = 80;
constexpr int ControlNeighbours = 5;
constexpr double ControlTolerance = 400.0;
// Beyond this multiple of the tolerance a report counts as the plane's value.
constexpr double ControlReplace = 2.0;
// The least sum of the neighbours' weights (a neighbour at the report's own place weighs 1, one
// at 40 pixels 0.37): a plane through neighbours that are all further away says too little
// about the report's own place to judge it.
constexpr double ControlCloseness = 2.0;

constexpr double NoReports = 101300.0;
constexpr std::int32_t LowestValue = 80100, HighestValue = 119900;

struct Point {
    int x, y;
    double p;
    AnalysisReport::Kind kind;
    std::size_t report;
};

bool isCentre(AnalysisReport::Kind kind)
{
    return kind == AnalysisReport::Kind::High || kind == AnalysisReport::Kind::Low ||
           kind == AnalysisReport::Kind::Typhoon;
}

template <std::size_t N> void fillGaussian(std::array<float, N>& table, double scale)
{
    for (std::size_t d = 0; d < N; ++d) {
        const double r = static_cast<double>(d) / scale;
        table[d] = static_cast<float>(std::exp(-r * r));
    }
}

template <std::size_t N> float at(const std::array<float, N>& table, int a, int b)
{
    const auto d = static_cast<std::size_t>(std::abs(a - b));
    return d < N ? table[d] : 0.0f;
}

template <std::size_t N>
double weight(const std::array<float, N>& table, const Point& a, int x, int y)
{
    return static_cast<double>(at(table, a.x, x)) * static_cast<double>(at(table, a.y, y));
}

int distanceSquared(const Point& a, const Point& b)
{
    const int dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

template <std::size_t Size> using Plane = std::array<std::array<float, Size>, Size>; // [gx][gy]
using Field = Plane<static_cast<std::size_t>(Nodes)>;
// The broad field and the first pass, whose weights reach far, are summed on every second
// node only (out to x and y = 416) and taken between those nodes for the others: their fields
// change little over 32 pixels, and it quarters the work.
constexpr std::size_t CoarseNodes = 14;
constexpr int CoarseStep = 2 * Step;
using Coarse = Plane<CoarseNodes>;

// Adds w v and w at every node of a plane with the given node spacing, for the points that
// are used, with the weights of the table; a point further than cut pixels from a node along
// either axis is left out of it.
template <std::size_t Size, int Spacing, std::size_t N>
void accumulate(const std::vector<Point>& points, const std::vector<float>& values,
                const std::vector<bool>& use, const std::array<float, N>& table, int cut,
                Plane<Size>& sum, Plane<Size>& sumWeights)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!use[i])
            continue;
        const Point& b = points[i];
        constexpr int Count = static_cast<int>(Size);
        const float v = values[i];
        const int first = std::max(0, (b.x - cut + Spacing - 1) / Spacing);
        const int last = std::min(Count - 1, (b.x + cut) / Spacing);
        const auto top =
            static_cast<std::size_t>(std::clamp((b.y - cut + Spacing - 1) / Spacing, 0, Count));
        const auto bottom =
            static_cast<std::size_t>(std::clamp((b.y + cut) / Spacing + 1, 0, Count));
        std::array<float, Size> wy{};
        for (std::size_t gy = top; gy < bottom; ++gy)
            wy[gy] = at(table, b.y, static_cast<int>(gy) * Spacing);
        for (int gx = first; gx <= last; ++gx) {
            const float wx = at(table, b.x, gx * Spacing);
            auto& s = sum[static_cast<std::size_t>(gx)];
            auto& w = sumWeights[static_cast<std::size_t>(gx)];
            for (std::size_t gy = top; gy < bottom; ++gy) {
                const float u = wx * wy[gy];
                w[gy] += u;
                s[gy] += u * v;
            }
        }
    }
}

// sum / (sumWeights + fade) at every node; a node without any weight gets 0.
template <std::size_t Size>
Plane<Size> mean(const Plane<Size>& sum, const Plane<Size>& sumWeights, float fade)
{
    Plane<Size> m{};
    for (std::size_t gx = 0; gx < Size; ++gx)
        for (std::size_t gy = 0; gy < Size; ++gy) {
            const float w = sumWeights[gx][gy] + fade;
            m[gx][gy] = w > 0 ? sum[gx][gy] / w : 0.0f;
        }
    return m;
}

// Every node from the nodes of the coarse plane, bilinear.
Field fine(const Coarse& c)
{
    Field f{};
    for (std::size_t gx = 0; gx < Nodes; ++gx)
        for (std::size_t gy = 0; gy < Nodes; ++gy) {
            const std::size_t x = gx / 2, y = gy / 2;
            const float fx = gx % 2 ? 0.5f : 0.0f, fy = gy % 2 ? 0.5f : 0.0f;
            const float top = c[x][y] + fx * (c[x + 1][y] - c[x][y]);
            const float bottom = c[x][y + 1] + fx * (c[x + 1][y + 1] - c[x][y + 1]);
            f[gx][gy] = top + fy * (bottom - top);
        }
    return f;
}

// The weighted mean sum(w v) / (sum(w) + fade) at every node.
template <std::size_t N>
Field spread(const std::vector<Point>& points, const std::vector<float>& values,
             const std::vector<bool>& use, const std::array<float, N>& table, int cut, float fade,
             bool coarse)
{
    if (coarse) {
        Coarse sum{}, sumWeights{};
        accumulate<CoarseNodes, CoarseStep>(points, values, use, table, cut, sum, sumWeights);
        return fine(mean(sum, sumWeights, fade));
    }
    Field sum{}, sumWeights{};
    accumulate<static_cast<std::size_t>(Nodes), Step>(points, values, use, table, cut, sum,
                                                      sumWeights);
    return mean(sum, sumWeights, fade);
}

// The same mean at one position, for a point off the grid.
template <std::size_t N>
double meanAt(const std::vector<Point>& points, const std::vector<float>& values,
              const std::vector<bool>& use, const std::array<float, N>& table, float fade, int x,
              int y)
{
    double sum = 0, sumWeights = 0;
    for (std::size_t j = 0; j < points.size(); ++j) {
        if (!use[j])
            continue;
        const double w = weight(table, points[j], x, y);
        sumWeights += w;
        sum += w * static_cast<double>(values[j]);
    }
    sumWeights += static_cast<double>(fade);
    return sumWeights > 0 ? sum / sumWeights : 0.0;
}

constexpr int GridEnd = (Nodes - 1) * Step;

bool onGrid(const Point& p)
{
    return p.x >= 0 && p.x <= GridEnd && p.y >= 0 && p.y <= GridEnd;
}

// A field between its nodes, bilinear. Pre: onGrid(p).
double between(const Field& f, const Point& p)
{
    const int gx = std::min(p.x / Step, Nodes - 2), gy = std::min(p.y / Step, Nodes - 2);
    const double fx = static_cast<double>(p.x - gx * Step) / Step;
    const double fy = static_cast<double>(p.y - gy * Step) / Step;
    const auto x = static_cast<std::size_t>(gx), y = static_cast<std::size_t>(gy);
    const double top = f[x][y] + fx * (f[x + 1][y] - f[x][y]);
    const double bottom = f[x][y + 1] + fx * (f[x + 1][y + 1] - f[x][y + 1]);
    return top + fy * (bottom - top);
}

} // namespace

RefinedAnalysis::RefinedAnalysis()
{
    for (std::size_t p = 0; p < m_pass.size(); ++p)
        fillGaussian(m_pass[p], PassLength[p]);
    for (std::size_t k = 0; k < m_width.size(); ++k)
        fillGaussian(m_width[k], ProfileWidth[k] * std::sqrt(2.0));
    fillGaussian(m_broad, BroadLength);
    fillGaussian(m_control, ControlLength);
}

void RefinedAnalysis::analyse(const std::vector<AnalysisReport>& reports, Grid& grid) const
{
    m_rejected.assign(reports.size(), false);
    std::vector<Point> points;
    points.reserve(reports.size());
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const AnalysisReport& r = reports[i];
        // A report at (0, 0) has no position; one far off the map adds nothing; a pressure
        // beyond any weather (above 100000 hPa, or not a number) is no report.
        if (!(r.pressure > 0 && r.pressure < 1e7) || (r.x_px == 0 && r.y_px == 0) ||
            std::abs(r.x_px - 200) > 600 || std::abs(r.y_px - 200) > 600)
            continue;
        points.push_back({r.x_px, r.y_px, r.pressure, r.kind, i});
    }
    if (points.empty()) {
        for (auto& column : grid)
            column.fill(static_cast<std::int32_t>(NoReports));
        return;
    }

    std::vector<const Point*> centres;
    for (const Point& p : points)
        if (isCentre(p.kind))
            centres.push_back(&p);

    // The broad field of the plain reports and isobar points: at the nodes, and between them
    // for a point on the grid.
    std::vector<bool> plain(points.size());
    std::vector<float> pressures(points.size());
    for (std::size_t j = 0; j < points.size(); ++j)
        pressures[j] = static_cast<float>(points[j].p);
    Field broadField{};
    Coarse broadSum{}, broadWeights{};
    bool anyPlain = false;
    for (std::size_t j = 0; j < points.size(); ++j) {
        plain[j] = !isCentre(points[j].kind);
        anyPlain = anyPlain || plain[j];
    }
    if (anyPlain) {
        accumulate<CoarseNodes, CoarseStep>(points, pressures, plain, m_broad, Reach, broadSum,
                                            broadWeights);
        broadField = fine(mean(broadSum, broadWeights, 0.0f));
    }
    const auto broad = [&](const Point& a) {
        if (!anyPlain)
            return NoReports;
        return onGrid(a) ? between(broadField, a)
                         : meanAt(points, pressures, plain, m_broad, 0.0f, a.x, a.y);
    };

    // Centre profiles: the depth and the width of each.
    struct Profile {
        int x, y;
        double depth;
        double twoWidthSquared; // 2 R^2
    };
    std::vector<Profile> profiles;
    std::vector<double> broadAt(points.size());
    const auto fitProfiles = [&] {
        profiles.clear();
        if (centres.empty())
            return;
        for (std::size_t j = 0; j < points.size(); ++j)
            broadAt[j] = plain[j] ? broad(points[j]) : 0.0;
        for (const Point* c : centres) {
            double depth = c->p - broad(*c);
            depth =
                c->kind == AnalysisReport::Kind::High ? std::max(depth, 0.0) : std::min(depth, 0.0);
            double nearest = 1e9;
            for (const Point* o : centres)
                if (o->x != c->x || o->y != c->y)
                    nearest =
                        std::min(nearest, std::sqrt(static_cast<double>(distanceSquared(*o, *c))));
            std::size_t widest = 0;
            while (widest + 1 < ProfileWidth.size() &&
                   ProfileWidth[widest + 1] <= nearest * ProfileShare)
                ++widest;
            std::size_t width = c->kind == AnalysisReport::Kind::High  ? DefaultHigh
                                : c->kind == AnalysisReport::Kind::Low ? DefaultLow
                                                                       : DefaultTyphoon;
            width = std::min(width, widest);
            std::vector<std::pair<const Point*, double>> around;
            for (std::size_t j = 0; j < points.size(); ++j) {
                const Point& b = points[j];
                if (!isCentre(b.kind) && distanceSquared(b, *c) < FitRadius * FitRadius)
                    around.emplace_back(&b, b.p - broadAt[j]);
            }
            // The width with the least sum of absolute misfits, which one wrong report
            // cannot sway as far as it would sway a sum of squares.
            // Between the candidates the width follows the parabola through the misfits of
            // the best one and its two neighbours, so that it changes smoothly with the data.
            double index = static_cast<double>(width);
            if (static_cast<int>(around.size()) >= FitReports && depth != 0) {
                std::array<double, ProfileWidth.size()> misfits{};
                for (std::size_t k = 0; k <= widest; ++k) {
                    for (const auto& [b, difference] : around)
                        misfits[k] +=
                            std::abs(difference - depth * weight(m_width[k], *b, c->x, c->y));
                    if (misfits[k] < misfits[width] || k == 0)
                        width = k;
                }
                index = static_cast<double>(width);
                if (width > 0 && width < widest) {
                    const double before = misfits[width - 1], here = misfits[width],
                                 after = misfits[width + 1];
                    const double curve = before - 2 * here + after;
                    if (curve > 0)
                        index += std::clamp(0.5 * (before - after) / curve, -0.5, 0.5);
                }
            }
            const auto low = static_cast<std::size_t>(index);
            const double r =
                low + 1 < ProfileWidth.size()
                    ? ProfileWidth[low] * std::pow(ProfileWidth[low + 1] / ProfileWidth[low],
                                                   index - static_cast<double>(low))
                    : ProfileWidth[low];
            profiles.push_back({c->x, c->y, depth, 2 * r * r});
        }
    };
    const auto profileAt = [&](int x, int y) {
        double sum = 0;
        for (const Profile& f : profiles) {
            const double dx = x - f.x, dy = y - f.y;
            const double q = (dx * dx + dy * dy) / f.twoWidthSquared;
            // Beyond e^-40 a profile adds nothing a pressure in hundredths can show.
            if (q < 40)
                sum += f.depth * std::exp(-q);
        }
        return sum;
    };
    // The profiles at every node, each the product of its factors along the two axes.
    const auto profileField = [&] {
        std::array<std::array<double, Nodes>, Nodes> sum{};
        for (const Profile& f : profiles) {
            std::array<double, Nodes> wx{}, wy{};
            for (std::size_t g = 0; g < Nodes; ++g) {
                const double dx = static_cast<double>(g) * Step - f.x;
                const double dy = static_cast<double>(g) * Step - f.y;
                wx[g] = f.depth * std::exp(-dx * dx / f.twoWidthSquared);
                wy[g] = std::exp(-dy * dy / f.twoWidthSquared);
            }
            for (std::size_t gx = 0; gx < Nodes; ++gx)
                for (std::size_t gy = 0; gy < Nodes; ++gy)
                    sum[gx][gy] += wx[gx] * wy[gy];
        }
        return sum;
    };

    // 2. Quality control of what the profiles leave, against a weighted plane through the
    // neighbours; the profiles are then fitted again to the reports as they now count.
    fitProfiles();
    std::vector<double> rest(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        rest[i] = points[i].p - profileAt(points[i].x, points[i].y);
    std::vector<double> shift(points.size(), 0.0);
    // The plain reports and isobar points in order of x, to find each one's neighbours.
    std::vector<std::size_t> byX;
    for (std::size_t j = 0; j < points.size(); ++j)
        if (!isCentre(points[j].kind))
            byX.push_back(j);
    std::sort(byX.begin(), byX.end(),
              [&](std::size_t a, std::size_t b) { return points[a].x < points[b].x; });
    struct Neighbour {
        double w, dx, dy, v;
    };
    std::vector<Neighbour> near;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& a = points[i];
        if (isCentre(a.kind))
            continue;
        near.clear();
        auto k = std::lower_bound(byX.begin(), byX.end(), a.x - ControlRadius + 1,
                                  [&](std::size_t j, int x) { return points[j].x < x; });
        for (; k != byX.end() && points[*k].x < a.x + ControlRadius; ++k) {
            const Point& b = points[*k];
            if (*k != i && distanceSquared(a, b) < ControlRadius * ControlRadius)
                near.push_back({weight(m_control, a, b.x, b.y), static_cast<double>(b.x - a.x),
                                static_cast<double>(b.y - a.y), rest[*k]});
        }
        double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0, sp = 0, spx = 0, spy = 0;
        for (const Neighbour& b : near) {
            sw += b.w;
            sx += b.w * b.dx;
            sy += b.w * b.dy;
            sxx += b.w * b.dx * b.dx;
            sxy += b.w * b.dx * b.dy;
            syy += b.w * b.dy * b.dy;
            sp += b.w * b.v;
            spx += b.w * b.v * b.dx;
            spy += b.w * b.v * b.dy;
        }
        if (static_cast<int>(near.size()) < ControlNeighbours || sw < ControlCloseness)
            continue;
        // The normal equations of v = c0 + c1 dx + c2 dy by Cramer's rule; a degenerate
        // neighbourhood (all in a line) falls back to the weighted mean.
        const double det =
            sw * (sxx * syy - sxy * sxy) - sx * (sx * syy - sxy * sy) + sy * (sx * sxy - sxx * sy);
        double c0 = sp / sw, c1 = 0, c2 = 0;
        if (std::abs(det) > 1e-5 * sw * sw * sw) {
            c0 = (sp * (sxx * syy - sxy * sxy) - sx * (spx * syy - sxy * spy) +
                  sy * (spx * sxy - sxx * spy)) /
                 det;
            c1 = (sw * (spx * syy - sxy * spy) - sp * (sx * syy - sxy * sy) +
                  sy * (sx * spy - spx * sy)) /
                 det;
            c2 = (sw * (sxx * spy - spx * sxy) - sx * (sx * spy - spx * sy) +
                  sp * (sx * sxy - sxx * sy)) /
                 det;
        }
        double scatter = 0;
        for (const Neighbour& b : near) {
            const double e = b.v - (c0 + c1 * b.dx + c2 * b.dy);
            scatter += b.w * e * e;
        }
        scatter = std::sqrt(scatter / sw);
        // Within the tolerance T a report counts as it is; beyond it its difference from the
        // plane shrinks, from T down to nothing at 2 T; beyond that, where the report counts as
        // the plane's value: a report far out is replaced by what its neighbours say, and one
        // near the tolerance is only pulled in a little, so that the analysis does not jump
        // when a report crosses the tolerance.
        const double deviation = rest[i] - c0, tolerance = ControlTolerance + 3.0 * scatter;
        const double size = std::abs(deviation);
        if (size > tolerance) {
            const double full = ControlReplace * tolerance;
            const double kept = size >= full ? 0.0 : tolerance * (full - size) / (full - tolerance);
            shift[i] = std::copysign(kept, deviation) - deviation;
            m_rejected[a.report] = size >= full;
        }
    }
    if (std::any_of(shift.begin(), shift.end(), [](double v) { return v != 0; })) {
        // The broad field moves by the shifted reports' share only; its weights stay.
        std::vector<bool> shifted(points.size());
        std::vector<float> shifts(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            points[i].p += shift[i];
            pressures[i] = static_cast<float>(points[i].p);
            shifted[i] = shift[i] != 0;
            shifts[i] = static_cast<float>(shift[i]);
        }
        Coarse unused{};
        accumulate<CoarseNodes, CoarseStep>(points, shifts, shifted, m_broad, Reach, broadSum,
                                            unused);
        broadField = fine(mean(broadSum, broadWeights, 0.0f));
        fitProfiles();
    }
    const std::vector<Point>& used = points;

    // 3. Successive corrections of what the profiles leave, at the nodes and at the reports.
    const std::size_t n = used.size();
    std::vector<double> left(n), atReport(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        left[i] = used[i].p - profileAt(used[i].x, used[i].y);
    Field field{};
    std::vector<float> difference(n);
    const std::vector<bool> all(n, true);
    for (std::size_t pass = 0; pass < m_pass.size(); ++pass) {
        const Table& table = m_pass[pass];
        const float fade = pass == 0 ? 0.0f : Fade;
        for (std::size_t i = 0; i < n; ++i)
            difference[i] = static_cast<float>(left[i] - atReport[i]);
        const int cut = pass == 0 ? Reach : static_cast<int>(PassCut * PassLength[pass]);
        const Field correction = spread(used, difference, all, table, cut, fade, pass == 0);
        for (std::size_t gx = 0; gx < Nodes; ++gx)
            for (std::size_t gy = 0; gy < Nodes; ++gy)
                field[gx][gy] += correction[gx][gy];
        // The correction at the reports: between the nodes on the grid, summed off it.
        if (pass + 1 < m_pass.size())
            for (std::size_t i = 0; i < n; ++i)
                atReport[i] += onGrid(used[i]) ? between(correction, used[i])
                                               : meanAt(used, difference, all, table, fade,
                                                        used[i].x, used[i].y);
    }

    // The corrections make no new extreme: each node's correction stays within the range of
    // what the profiles leave at the reports around it, so that a wrong report moves no node
    // further than its own error, and no correction overshoots between the reports.
    // The range is a soft one, so that it changes smoothly from node to node: the weighted
    // means of exp(+-(v - m) / S) over the reports' values v (m their mean), taken back
    // through the logarithm, lie a little inside the largest and the smallest value of the
    // reports that weigh most at the node.
    Field lowest{}, highest{};
    {
        double middle = 0;
        for (std::size_t i = 0; i < n; ++i)
            middle += left[i];
        middle /= static_cast<double>(n);
        std::vector<float> up(n), down(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double e = std::clamp((left[i] - middle) / RangeSoftness, -80.0, 80.0);
            up[i] = static_cast<float>(std::exp(e));
            down[i] = static_cast<float>(std::exp(-e));
        }
        const Table& table = m_pass[RangeTable];
        const int cut = static_cast<int>(PassCut * PassLength[RangeTable]);
        Field sumUp{}, sumDown{}, sumWeights{};
        for (std::size_t i = 0; i < n; ++i) {
            const Point& b = used[i];
            std::array<float, Nodes> wy{};
            for (int gy = 0; gy < Nodes; ++gy)
                wy[static_cast<std::size_t>(gy)] = at(table, b.y, gy * Step);
            const int first = std::max(0, (b.x - cut + Step - 1) / Step);
            const int last = std::min(Nodes - 1, (b.x + cut) / Step);
            const auto top =
                static_cast<std::size_t>(std::clamp((b.y - cut + Step - 1) / Step, 0, Nodes));
            const auto bottom =
                static_cast<std::size_t>(std::clamp((b.y + cut) / Step + 1, 0, Nodes));
            const float upper = up[i], lower = down[i];
            for (int gx = first; gx <= last; ++gx) {
                const float wx = at(table, b.x, gx * Step);
                const auto x = static_cast<std::size_t>(gx);
                for (std::size_t gy = top; gy < bottom; ++gy) {
                    const float u = wx * wy[gy];
                    sumWeights[x][gy] += u;
                    sumUp[x][gy] += u * upper;
                    sumDown[x][gy] += u * lower;
                }
            }
        }
        const auto softness = static_cast<float>(RangeSoftness), base = static_cast<float>(middle);
        for (std::size_t gx = 0; gx < Nodes; ++gx)
            for (std::size_t gy = 0; gy < Nodes; ++gy) {
                const float w = sumWeights[gx][gy];
                if (!(w > 1e-30f) || !(sumUp[gx][gy] > 0) || !(sumDown[gx][gy] > 0)) {
                    lowest[gx][gy] = 1.0f;
                    highest[gx][gy] = 0.0f;
                    continue;
                }
                highest[gx][gy] = base + softness * std::log(sumUp[gx][gy] / w);
                lowest[gx][gy] = base - softness * std::log(sumDown[gx][gy] / w);
            }
    }

    // 4. The grid.
    const auto shapes = profileField();
    for (std::size_t gx = 0; gx < Nodes; ++gx)
        for (std::size_t gy = 0; gy < Nodes; ++gy) {
            if (lowest[gx][gy] <= highest[gx][gy])
                field[gx][gy] = std::clamp(field[gx][gy], lowest[gx][gy], highest[gx][gy]);
            const double v = static_cast<double>(field[gx][gy]) + shapes[gx][gy];
            grid[gx][gy] = std::clamp(platform::nearestSmall(v), LowestValue, HighestValue);
        }
}

} // namespace nimro10

#include "tools/synthetic_weather.h"

#include "data/builtin_tables.h"
#include "platform/Machine.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace nimro10::synthetic {

namespace {

constexpr double Pi = 3.14159265358979;

// A small generator of its own, so that the situations are the same on every library.
class Random {
  public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    double uniform(double low, double high)
    {
        m_state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return low + (high - low) * static_cast<double>(z >> 11) / 9007199254740992.0;
    }
    int pick(int count) { return std::min(count - 1, static_cast<int>(uniform(0, count))); }

  private:
    std::uint64_t m_state;
};

// Positions at sea where ships report, whole degrees east and north.
const std::vector<std::pair<int, int>>& shipPositions()
{
    static const std::vector<std::pair<int, int>> positions = {
        {120, 25}, {122, 28}, {124, 30}, {125, 33}, {128, 30}, {128, 25}, {130, 22}, {133, 28},
        {135, 25}, {135, 30}, {137, 32}, {139, 29}, {140, 25}, {142, 32}, {143, 37}, {145, 28},
        {145, 40}, {148, 35}, {150, 30}, {150, 42}, {152, 38}, {155, 35}, {155, 45}, {158, 40},
        {160, 30}, {158, 47}, {135, 40}, {133, 38}, {137, 42}, {140, 45}, {146, 46}, {150, 25},
        {155, 25}, {127, 36}, {130, 40}, {138, 37}, {124, 37}, {132, 34}, {142, 22}, {147, 31},
    };
    return positions;
}

std::vector<std::pair<int, int>> someShips(Random& random, int count)
{
    std::vector<std::pair<int, int>> pool = shipPositions();
    std::vector<std::pair<int, int>> ships;
    while (static_cast<int>(ships.size()) < count && !pool.empty()) {
        const auto k = static_cast<std::size_t>(random.pick(static_cast<int>(pool.size())));
        ships.push_back(pool[k]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return ships;
}

System gaussian(System::Report report, double lon, double lat, double depth, double radius)
{
    System s;
    s.shape = System::Shape::Gaussian;
    s.report = report;
    s.lon = lon;
    s.lat = lat;
    s.depth_hpa = depth;
    s.radius_px = radius;
    return s;
}

System vortex(System::Report report, double lon, double lat, double depth, double radius)
{
    System s = gaussian(report, lon, lat, depth, radius);
    s.shape = System::Shape::Vortex;
    return s;
}

System trough(double lon, double lat, double depth, double radius, double angle, double length)
{
    System s = gaussian(System::Report::None, lon, lat, depth, radius);
    s.shape = System::Shape::Trough;
    s.angle_deg = angle;
    s.elongation = length;
    return s;
}

double contribution(const System& s, const Pixel& centre, double x, double y)
{
    const double dx = x - centre.x, dy = y - centre.y;
    switch (s.shape) {
    case System::Shape::Gaussian:
        return s.depth_hpa * std::exp(-(dx * dx + dy * dy) / (2 * s.radius_px * s.radius_px));
    case System::Shape::Vortex: {
        // A typhoon's profile: the depth over the square root of 1 + (r / r0)^2.
        const double q = (dx * dx + dy * dy) / (s.radius_px * s.radius_px);
        return s.depth_hpa / std::sqrt(1 + q);
    }
    case System::Shape::Trough: {
        const double a = s.angle_deg * Pi / 180;
        const double along = dx * std::cos(a) + dy * std::sin(a);
        const double across = -dx * std::sin(a) + dy * std::cos(a);
        const double w = s.radius_px, l = s.radius_px * s.elongation;
        return s.depth_hpa *
               std::exp(-(across * across) / (2 * w * w) - (along * along) / (2 * l * l));
    }
    }
    return 0;
}

// The true centre of a system: the extreme of the whole field near the system's own centre.
Pixel trueCentre(const Situation& situation, const Analysis& projection, const System& s)
{
    const Pixel c = project(projection, s.lon, s.lat);
    Pixel best = c;
    double bestValue = truth(situation, projection, c.x, c.y);
    const double sign = s.depth_hpa < 0 ? 1 : -1;
    for (double dx = -30; dx <= 30; dx += 0.5)
        for (double dy = -30; dy <= 30; dy += 0.5) {
            const double v = truth(situation, projection, c.x + dx, c.y + dy);
            if (sign * v < sign * bestValue) {
                bestValue = v;
                best = {c.x + dx, c.y + dy};
            }
        }
    return best;
}

// The position (degrees east, north) that the projection puts nearest to a pixel, to a
// hundredth of a degree, searched around a first guess.
std::pair<double, double> unproject(const Analysis& projection, const Pixel& p, double lon,
                                    double lat)
{
    for (double step : {0.5, 0.1, 0.02, 0.005}) {
        double bestLon = lon, bestLat = lat, best = 1e18;
        for (int i = -12; i <= 12; ++i)
            for (int j = -12; j <= 12; ++j) {
                const Pixel q = project(projection, lon + i * step, lat + j * step);
                const double d = std::hypot(q.x - p.x, q.y - p.y);
                if (d < best) {
                    best = d;
                    bestLon = lon + i * step;
                    bestLat = lat + j * step;
                }
            }
        lon = bestLon;
        lat = bestLat;
    }
    return {lon, lat};
}

// Kilometres per map pixel at a latitude: each 5-degree band of the projection spans a fixed
// number of pixels from south to north.
double kmPerPixel(double lat)
{
    const double span = lat >= 55   ? 34
                        : lat >= 50 ? 38
                        : lat >= 45 ? 40
                        : lat >= 40 ? 42
                        : lat >= 35 ? 44
                        : lat >= 30 ? 46
                        : lat >= 25 ? 48
                                    : 50;
    return 5 * 111.2 / span;
}

struct Rig {
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    std::unique_ptr<platform::Machine> machine = std::make_unique<platform::Machine>();
    std::unique_ptr<Analysis> analysis;
    Rig()
    {
        initialiseState(*state);
        analysis = std::make_unique<Analysis>(*state, *machine);
    }
};

using NodeGrid = std::vector<double>; // 26 x 26, [gx * 26 + gy], hPa

NodeGrid gridOf(const ProgramState& s)
{
    NodeGrid g(26 * 26);
    for (LONG gx = 0; gx <= 25; ++gx)
        for (LONG gy = 0; gy <= 25; ++gy)
            g[static_cast<std::size_t>(gx * 26 + gy)] = s.KiatuGrid(gx, gy) / 100.0;
    return g;
}

double at(const NodeGrid& g, int gx, int gy)
{
    return g[static_cast<std::size_t>(gx * 26 + gy)];
}

double rms(const std::vector<double>& errors)
{
    if (errors.empty())
        return -1;
    double sum = 0;
    for (double e : errors)
        sum += e * e;
    return std::sqrt(sum / static_cast<double>(errors.size()));
}

// The analysed centre nearest to a true one: a node that is an extreme among its eight
// neighbours within 80 pixels, refined between the nodes by a parabola along each axis.
double centreDistance_km(const NodeGrid& g, const Pixel& centre, bool low, double lat)
{
    const double sign = low ? 1 : -1;
    double best = 9999;
    for (int gx = 1; gx <= 24; ++gx)
        for (int gy = 1; gy <= 24; ++gy) {
            const double v = sign * at(g, gx, gy);
            bool extreme = true;
            for (int dx = -1; dx <= 1 && extreme; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if ((dx || dy) && sign * at(g, gx + dx, gy + dy) < v)
                        extreme = false;
            if (!extreme)
                continue;
            const auto offset = [](double before, double here, double after) {
                const double curve = before - 2 * here + after;
                return curve > 0 ? std::clamp((before - after) / (2 * curve), -0.5, 0.5) : 0.0;
            };
            const double ox = offset(sign * at(g, gx - 1, gy), v, sign * at(g, gx + 1, gy));
            const double oy = offset(sign * at(g, gx, gy - 1), v, sign * at(g, gx, gy + 1));
            const double x = (gx + ox) * 16, y = (gy + oy) * 16;
            const double d = std::hypot(x - centre.x, y - centre.y);
            if (d <= 80)
                best = std::min(best, d * kmPerPixel(lat));
        }
    return best;
}

} // namespace

Pixel project(const Analysis& projection, double lon, double lat)
{
    SINGLE r = 0;
    projection.IdoHankei(static_cast<SINGLE>(lat), r);
    const double a = (lon - 135) / 180;
    return {std::sin(a * 2.8274326) * r + 263, std::cos(a * 3.141592) * r - 237};
}

double truth(const Situation& situation, const Analysis& projection, double x, double y)
{
    double p = situation.base_hpa + situation.east_hpa_per_100px * (x - 200) / 100 +
               situation.south_hpa_per_100px * (y - 200) / 100;
    for (const System& s : situation.systems)
        p += contribution(s, project(projection, s.lon, s.lat), x, y);
    return p;
}

std::vector<Situation> situations()
{
    using R = System::Report;
    Random random(20261221);
    std::vector<Situation> list;
    const auto add = [&list](Situation s) {
        for (const System& system : s.systems)
            if (system.report != R::None)
                s.fisheryCentres = true;
        list.push_back(std::move(s));
    };
    for (int v = 0; v < 4; ++v) {
        Situation s;
        s.name = "monsoon " + std::to_string(v + 1);
        s.base_hpa = random.uniform(1006, 1012);
        s.east_hpa_per_100px = random.uniform(-3, -1);
        s.systems = {gaussian(R::High, random.uniform(108, 118), random.uniform(40, 48),
                              random.uniform(22, 32), random.uniform(110, 150)),
                     gaussian(R::Low, random.uniform(146, 156), random.uniform(42, 50),
                              random.uniform(-34, -22), random.uniform(55, 85))};
        if (v % 2 == 1)
            s.systems.push_back(gaussian(R::Low, random.uniform(140, 146), random.uniform(36, 40),
                                         random.uniform(-12, -6), random.uniform(30, 45)));
        s.ships = someShips(random, 14 + v * 2);
        s.isobarLevels_hpa = {1020, 996};
        add(s);
    }
    for (int v = 0; v < 4; ++v) {
        Situation s;
        s.name = "typhoon at sea " + std::to_string(v + 1);
        s.base_hpa = random.uniform(1006, 1010);
        s.south_hpa_per_100px = random.uniform(-1, 1);
        s.systems = {gaussian(R::High, random.uniform(150, 165), random.uniform(28, 36),
                              random.uniform(10, 16), random.uniform(120, 170)),
                     vortex(R::Typhoon, random.uniform(126, 140), random.uniform(19, 28),
                            random.uniform(-70, -40), random.uniform(6, 12))};
        s.ships = someShips(random, 12 + v * 3);
        s.isobarLevels_hpa = {1012};
        add(s);
    }
    for (int v = 0; v < 4; ++v) {
        Situation s;
        s.name = "typhoon over land " + std::to_string(v + 1);
        s.base_hpa = random.uniform(1006, 1010);
        s.east_hpa_per_100px = random.uniform(0, 2);
        s.systems = {gaussian(R::High, random.uniform(150, 165), random.uniform(28, 34),
                              random.uniform(8, 14), random.uniform(120, 170)),
                     vortex(R::Typhoon, random.uniform(131, 140), random.uniform(32, 37),
                            random.uniform(-50, -28), random.uniform(7, 13))};
        s.ships = someShips(random, 10 + v * 3);
        s.isobarLevels_hpa = {1008};
        add(s);
    }
    for (int v = 0; v < 4; ++v) {
        Situation s;
        s.name = "front " + std::to_string(v + 1);
        s.base_hpa = random.uniform(1008, 1014);
        s.south_hpa_per_100px = random.uniform(-2, 0);
        s.systems = {trough(random.uniform(132, 142), random.uniform(31, 36),
                            random.uniform(-10, -5), random.uniform(18, 26),
                            random.uniform(-30, -10), random.uniform(4, 6)),
                     gaussian(R::High, random.uniform(125, 135), random.uniform(40, 45),
                              random.uniform(8, 14), random.uniform(70, 100)),
                     gaussian(R::Low, random.uniform(143, 150), random.uniform(36, 40),
                              random.uniform(-14, -8), random.uniform(35, 50))};
        s.ships = someShips(random, 16 + v * 2);
        s.isobarLevels_hpa = {1012, 1020};
        add(s);
    }
    for (int v = 0; v < 4; ++v) {
        Situation s;
        s.name = "two lows " + std::to_string(v + 1);
        s.base_hpa = random.uniform(1010, 1016);
        s.systems = {gaussian(R::Low, random.uniform(132, 138), random.uniform(38, 43),
                              random.uniform(-20, -10), random.uniform(35, 55)),
                     gaussian(R::Low, random.uniform(138, 145), random.uniform(31, 35),
                              random.uniform(-18, -8), random.uniform(30, 50)),
                     gaussian(R::High, random.uniform(118, 125), random.uniform(33, 40),
                              random.uniform(6, 12), random.uniform(80, 120))};
        s.ships = someShips(random, 14 + v * 2);
        s.isobarLevels_hpa = {1004};
        add(s);
    }
    for (int v = 0; v < 4; ++v) {
        Situation s;
        s.name = "sparse reports " + std::to_string(v + 1);
        s.base_hpa = random.uniform(1008, 1014);
        s.east_hpa_per_100px = random.uniform(-2, 2);
        if (v % 2 == 0)
            s.systems = {gaussian(R::None, random.uniform(110, 120), random.uniform(40, 46),
                                  random.uniform(15, 25), random.uniform(110, 150)),
                         gaussian(R::None, random.uniform(145, 152), random.uniform(40, 46),
                                  random.uniform(-25, -15), random.uniform(55, 80))};
        else
            s.systems = {vortex(R::None, random.uniform(128, 136), random.uniform(26, 31),
                                random.uniform(-45, -30), random.uniform(8, 12))};
        for (int row = 0; row < StationCount; ++row)
            if (random.uniform(0, 1) < 0.55)
                s.silentStations.push_back(row);
        s.ships = someShips(random, 4 + v);
        add(s);
    }
    for (int v = 0; v < 3; ++v) {
        Situation s;
        s.name = "migratory high " + std::to_string(v + 1);
        s.base_hpa = random.uniform(1008, 1012);
        s.systems = {gaussian(R::High, random.uniform(133, 140), random.uniform(35, 40),
                              random.uniform(10, 16), random.uniform(60, 90)),
                     gaussian(R::Low, random.uniform(118, 124), random.uniform(40, 46),
                              random.uniform(-16, -8), random.uniform(45, 65)),
                     gaussian(R::Low, random.uniform(150, 158), random.uniform(42, 48),
                              random.uniform(-20, -10), random.uniform(50, 70))};
        s.ships = someShips(random, 12 + v * 3);
        s.isobarLevels_hpa = {1016};
        add(s);
    }
    for (int v = 0; v < 2; ++v) {
        Situation s;
        s.name = "broad trend " + std::to_string(v + 1);
        s.base_hpa = random.uniform(1010, 1016);
        s.east_hpa_per_100px = random.uniform(-3, 3);
        s.south_hpa_per_100px = random.uniform(-3, 3);
        s.ships = someShips(random, 10 + v * 6);
        add(s);
    }
    return list;
}

bool loadReports(const Situation& situation, const Analysis& projection, ProgramState& state)
{
    const auto whole = [](double v) { return static_cast<float>(std::nearbyint(v)); };
    for (int row = 0; row < state.TenkiSuu; ++row) {
        const double x = state.TenkiIti(row, Col::X), y = state.TenkiIti(row, Col::Y);
        const bool silent =
            std::find(situation.silentStations.begin(), situation.silentStations.end(), row) !=
            situation.silentStations.end();
        state.TenkiData(row, Col::Pressure) =
            (x == 0 && y == 0) || silent ? 0.0f : whole(truth(situation, projection, x, y));
    }

    struct Entry {
        std::string kind;
        int lon, lat;
        float hpa;
    };
    std::vector<Entry> fishery;
    for (const System& s : situation.systems) {
        if (s.report == System::Report::None)
            continue;
        const char* kind = s.report == System::Report::High  ? "高気圧"
                           : s.report == System::Report::Low ? "低気圧"
                                                             : "台風";
        // The report gives the centre of the whole field, at whole degrees.
        const Pixel c = trueCentre(situation, projection, s);
        const auto [lon, lat] = unproject(projection, c, s.lon, s.lat);
        fishery.push_back({platform::sjis(kind), static_cast<int>(std::lround(lon)),
                           static_cast<int>(std::lround(lat)),
                           whole(truth(situation, projection, c.x, c.y))});
    }
    // Each isobar: where it crosses every fourth meridian, from the south, at whole degrees.
    for (double level : situation.isobarLevels_hpa) {
        for (int lon = 122; lon <= 158; lon += 4) {
            double before = 0;
            for (double lat = 18; lat <= 52; lat += 0.05) {
                const Pixel p = project(projection, lon, lat);
                const double v = truth(situation, projection, p.x, p.y) - level;
                if (lat > 18 && (v > 0) != (before > 0)) {
                    fishery.push_back({platform::sjis("等圧線"), lon,
                                       static_cast<int>(std::lround(lat)),
                                       static_cast<float>(level)});
                    break;
                }
                before = v;
            }
        }
    }
    const int room = MergedListSize - (state.TenkiSuu + 1);
    const int fisheryRows = std::min(static_cast<int>(fishery.size()), room);
    const int shipRows = std::min(static_cast<int>(situation.ships.size()), room - fisheryRows);
    state.SenpakuSuu = static_cast<INTEGER>(shipRows);
    for (int i = 0; i < shipRows; ++i) {
        const auto [lon, lat] = situation.ships[static_cast<std::size_t>(i)];
        const Pixel p = project(projection, lon, lat);
        state.SenpakuIti(i, Col::Longitude) = static_cast<float>(lon);
        state.SenpakuIti(i, Col::Latitude) = static_cast<float>(lat);
        state.SenpakuData(i, Col::Pressure) = whole(truth(situation, projection, p.x, p.y));
    }
    state.GyogyouSuu = static_cast<INTEGER>(fisheryRows);
    for (int i = 0; i < fisheryRows; ++i) {
        const Entry& e = fishery[static_cast<std::size_t>(i)];
        state.GyogyouSyurui(i) = e.kind;
        state.GyogyouIti(i, Col::Longitude) = static_cast<float>(e.lon);
        state.GyogyouIti(i, Col::Latitude) = static_cast<float>(e.lat);
        state.GyogyouData(i, Col::Pressure) = e.hpa;
    }
    return fisheryRows == static_cast<int>(fishery.size());
}

Measures measure(const Situation& situation, AnalysisMethod method)
{
    Rig rig;
    ProgramState& s = *rig.state;
    Analysis& analysis = *rig.analysis;
    analysis.setMethod(method);
    loadReports(situation, analysis, s);
    analysis.computeGrid();
    const NodeGrid grid = gridOf(s);

    Measures m;
    m.everyNodeFilled = std::all_of(grid.begin(), grid.end(), [](double v) { return v > 0; });

    // Where the stations and ships reported, as the merged list placed them.
    std::vector<Pixel> reported;
    for (LONG k = 0; k <= s.TenkiSuu + s.SenpakuSuu; ++k)
        if (s.TitenKiatu(k, Col::Pressure) > 0 &&
            (s.TitenIti(k, Col::X) != 0 || s.TitenIti(k, Col::Y) != 0))
            reported.push_back({static_cast<double>(s.TitenIti(k, Col::X)),
                                static_cast<double>(s.TitenIti(k, Col::Y))});
    std::vector<double> inside, all, far;
    for (int gx = 1; gx <= 24; ++gx)
        for (int gy = 1; gy <= 24; ++gy) {
            const double x = gx * 16, y = gy * 16;
            const double e = at(grid, gx, gy) - truth(situation, analysis, x, y);
            int near = 0;
            double nearest = 1e9;
            for (const Pixel& p : reported) {
                const double d = std::hypot(p.x - x, p.y - y);
                near += d <= 48 ? 1 : 0;
                nearest = std::min(nearest, d);
            }
            all.push_back(e);
            if (near >= 3)
                inside.push_back(e);
            if (nearest >= 80)
                far.push_back(e);
        }
    m.insideRms = rms(inside);
    m.allRms = rms(all);
    if (situation.fisheryCentres)
        m.farSeaRms = rms(far);

    for (const System& system : situation.systems) {
        if (system.shape == System::Shape::Trough)
            continue;
        const Pixel c = trueCentre(situation, analysis, system);
        if (c.x < 24 || c.x > 376 || c.y < 24 || c.y > 376)
            continue;
        m.centreDistances_km.push_back(
            centreDistance_km(grid, c, system.depth_hpa < 0, system.lat));
    }

    // One station 10 hPa off: 父島, then a few others spread over the table.
    std::vector<LONG> rows;
    for (LONG k = 0; k < s.TenkiSuu; ++k)
        if (s.TitenName(k) == platform::sjis("父島"))
            rows.push_back(k);
    for (LONG k : {0, 13, 27, 40})
        rows.push_back(k);
    for (LONG row : rows) {
        loadReports(situation, analysis, s);
        if (s.TenkiData(row, Col::Pressure) <= 0)
            continue;
        s.TenkiData(row, Col::Pressure) += 10;
        analysis.computeGrid();
        const NodeGrid changed = gridOf(s);
        for (std::size_t i = 0; i < grid.size(); ++i) {
            m.worstChange_hpa = std::max(m.worstChange_hpa, std::abs(changed[i] - grid[i]));
        }
    }
    return m;
}

} // namespace nimro10::synthetic

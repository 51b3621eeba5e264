#include "data/broadcast_check.h"

#include "data/broadcast_text.h"
#include "data/broadcast_words.h"
#include "data/builtin_tables.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <cmath>

namespace nimro10 {

using namespace broadcast;

namespace {

bool same(double a, double b)
{
    return std::fabs(a - b) < 1e-3;
}

int code(SINGLE v)
{
    return static_cast<int>(platform::roundHalfEven(v));
}

// The values of one entry that differ, gathered into one line.
class Differences {
  public:
    void number(const char* what, double broadcast, double typed, bool zeroIsNone = false)
    {
        if (!same(broadcast, typed))
            add(what, word(broadcast, zeroIsNone), word(typed, zeroIsNone));
    }
    void add(const char* what, const std::string& broadcast, const std::string& typed)
    {
        m_text += (m_text.empty() ? "" : "、") + std::string(what) + " 放送 " + broadcast +
                  " / 入力 " + typed;
    }
    bool any() const { return !m_text.empty(); }
    std::string line(const std::string& name) const { return name + ": " + m_text; }

  private:
    static std::string word(double v, bool zeroIsNone)
    {
        return zeroIsNone && v == 0 ? "なし" : numberWord(v);
    }
    std::string m_text;
};

struct Row {
    std::string kind; // fishery kind (Shift-JIS); empty for ships
    double latitude = 0;
    double longitude = 0;
    double direction = 0;
    double force = 0;
    double weather = 0;
    double pressure = 0;
};

void compareWind(Differences& d, double bDirection, double bForce, double tDirection, double tForce)
{
    d.number("風力", bForce, tForce);
    if (bForce > 0 && tForce > 0 &&
        code(static_cast<SINGLE>(bDirection)) != code(static_cast<SINGLE>(tDirection)))
        d.add("風向", directionNameUtf8(code(static_cast<SINGLE>(bDirection))),
              directionNameUtf8(code(static_cast<SINGLE>(tDirection))));
}

void compareWeather(Differences& d, double broadcast, double typed)
{
    if (code(static_cast<SINGLE>(broadcast)) != code(static_cast<SINGLE>(typed)))
        d.add("天気", weatherNameUtf8(code(static_cast<SINGLE>(broadcast))),
              weatherNameUtf8(code(static_cast<SINGLE>(typed))));
}

void checkStations(const ProgramState& s, const Broadcast& b, BroadcastCheck& out)
{
    for (int i = 0; i < StationCount; ++i) {
        const BroadcastStation& e = b.stations[static_cast<std::size_t>(i)];
        const bool typedRow = i < s.TenkiSuu;
        const auto typed = [&](int c) { return typedRow ? s.TenkiData(i, c) : 0.0f; };
        Differences d;
        compareWind(d, e.direction, e.force, typed(1), typed(2));
        const bool eValues = e.force != 0 || e.pressure != 0 || e.temperature != 0;
        const bool tValues = typed(2) != 0 || typed(4) != 0 || typed(5) != 0;
        if (eValues && tValues)
            compareWeather(d, e.weather, typed(3));
        if (i != StationCount - 1)
            d.number("気圧", e.pressure, typed(4), true);
        d.number("気温", e.temperature, typed(5));
        if (d.any()) {
            out.lines.push_back(d.line(stationNames()[static_cast<std::size_t>(i)].utf8));
            out.stations.push_back(i);
        }
    }
}

std::string entryName(const Row& r)
{
    const std::string kind = r.kind.empty() ? "船舶" : platform::sjisToUtf8(r.kind);
    return kind + " " + positionWords(r.latitude, r.longitude);
}

// Pairs the broadcast's rows with the typed ones: same kind and position first, then the
// rest in order; what is left over on either side is missing or extra.
void checkRows(const std::vector<Row>& expected, const std::vector<Row>& typed, BroadcastCheck& out)
{
    std::vector<int> partner(expected.size(), -1);
    std::vector<bool> taken(typed.size(), false);
    for (std::size_t i = 0; i < expected.size(); ++i)
        for (std::size_t j = 0; j < typed.size(); ++j)
            if (!taken[j] && expected[i].kind == typed[j].kind &&
                same(expected[i].latitude, typed[j].latitude) &&
                same(expected[i].longitude, typed[j].longitude)) {
                partner[i] = static_cast<int>(j);
                taken[j] = true;
                break;
            }
    std::size_t next = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (partner[i] >= 0)
            continue;
        while (next < typed.size() && taken[next])
            ++next;
        if (next < typed.size()) {
            partner[i] = static_cast<int>(next);
            taken[next] = true;
        }
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Row& e = expected[i];
        if (partner[i] < 0) {
            out.lines.push_back(entryName(e) + ": 放送にあり、入力にない");
            out.positions.emplace_back(static_cast<SINGLE>(e.longitude),
                                       static_cast<SINGLE>(e.latitude));
            continue;
        }
        const Row& t = typed[static_cast<std::size_t>(partner[i])];
        Differences d;
        if (e.kind != t.kind)
            d.add("種類", platform::sjisToUtf8(e.kind), platform::sjisToUtf8(t.kind));
        if (!same(e.latitude, t.latitude) || !same(e.longitude, t.longitude))
            d.add("位置", positionWords(e.latitude, e.longitude),
                  positionWords(t.latitude, t.longitude));
        if (e.kind.empty()) {
            compareWind(d, e.direction, e.force, t.direction, t.force);
            if ((e.force != 0 || e.pressure != 0) && (t.force != 0 || t.pressure != 0))
                compareWeather(d, e.weather, t.weather);
        }
        d.number("気圧", e.pressure, t.pressure, true);
        if (d.any()) {
            out.lines.push_back(d.line(entryName(e)));
            out.positions.emplace_back(static_cast<SINGLE>(e.longitude),
                                       static_cast<SINGLE>(e.latitude));
        }
    }
    for (std::size_t j = 0; j < typed.size(); ++j)
        if (!taken[j]) {
            out.lines.push_back(entryName(typed[j]) + ": 入力にあり、放送にない");
            out.positions.emplace_back(static_cast<SINGLE>(typed[j].longitude),
                                       static_cast<SINGLE>(typed[j].latitude));
        }
}

int rowsInUse(const platform::ItemList& list)
{
    return std::clamp(list.count(), 0, MaxRows);
}

} // namespace

Status checkBroadcastText(const ProgramState& s, std::string_view bytes, BroadcastCheck& out)
{
    out = BroadcastCheck{};
    Broadcast b;
    std::string error;
    if (!readBroadcast(bytes, b, error))
        return Status::failure(error);
    const int ships = rowsInUse(s.shipList);
    const int fishery = rowsInUse(s.fisheryList);
    fitBroadcastRows(b, (b.hasStations ? StationCount : s.TenkiSuu) + (b.hasShips ? 0 : ships) +
                            (b.hasFishery ? 0 : fishery));
    if (b.hasStations)
        checkStations(s, b, out);
    if (b.hasShips) {
        std::vector<Row> expected;
        for (const BroadcastShip& e : b.ships)
            expected.push_back(
                {{}, e.latitude, e.longitude, e.direction, e.force, e.weather, e.pressure});
        std::vector<Row> typed;
        for (int i = 0; i < ships; ++i)
            typed.push_back({{},
                             s.SenpakuIti(i, Col::Latitude),
                             s.SenpakuIti(i, Col::Longitude),
                             s.SenpakuData(i, Col::WindDirection),
                             s.SenpakuData(i, Col::WindForce),
                             s.SenpakuData(i, Col::Weather),
                             s.SenpakuData(i, Col::Pressure)});
        checkRows(expected, typed, out);
    }
    if (b.hasFishery) {
        std::vector<Row> expected;
        for (const BroadcastFishery& e : b.fishery)
            expected.push_back({e.kind, e.latitude, e.longitude, 0, 0, 0, e.pressure});
        std::vector<Row> typed;
        for (int i = 0; i < fishery; ++i)
            typed.push_back({s.GyogyouSyurui(i), s.GyogyouIti(i, Col::Latitude),
                             s.GyogyouIti(i, Col::Longitude), 0, 0, 0,
                             s.GyogyouData(i, Col::Pressure)});
        checkRows(expected, typed, out);
    }
    return Status::success();
}

std::string broadcastCheckText(const BroadcastCheck& check, int maxLines)
{
    if (check.lines.empty())
        return platform::sjis("放送原稿とすべて一致しています。");
    std::string text;
    for (const std::string& line : check.lines)
        text += (text.empty() ? "" : "\r\n") + platform::utf8ToSjisLossy(line);
    return firstLines(text, maxLines);
}

std::string broadcastCheckTitle()
{
    return platform::sjis("放送原稿との照合");
}

} // namespace nimro10

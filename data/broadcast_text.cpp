#include "data/broadcast_text.h"

#include "data/broadcast_words.h"
#include "data/builtin_tables.h"
#include "data/observation_file.h"
#include "platform/runtime/NumberText.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <optional>
#include <span>

namespace nimro10 {

using platform::sjis;

namespace {

using namespace broadcast;

constexpr std::size_t npos = std::string_view::npos;

// ---- Values of one station or ship record -------------------------------------------------
//
// The values come in a fixed order (wind, force, weather, pressure, temperature); each may be
// given as missing (風向・風力不明, 天気不明, 気圧不明, 気温不明). A value that comes again, or
// out of order, ends the record: it belongs to the next one.

enum class Stage { None, Wind, Force, Weather, Pressure, Temperature };

struct Values {
    Stage stage = Stage::None;
    bool noReport = false; // 入電なし
    int direction = 0;
    double force = 0;
    int weather = -1; // -1: not given
    std::string weatherWord;
    double pressure = 0;
    double temperature = 0;
};

constexpr std::u32string_view NoReportWords[] = {U"入電がありません",
                                                 U"入電ありません",
                                                 U"入電していません",
                                                 U"入電がない",
                                                 U"入電なし",
                                                 U"入電無し",
                                                 U"欠測"};
constexpr std::u32string_view WindUnknownWords[] = {
    U"風向・風力不明", U"風向風力不明", U"風向、風力不明", U"風向,風力不明", U"風力不明"};
constexpr std::u32string_view PressureUnits[] = {
    U"ヘクトパスカル", U"へクトパスカル", U"ミリバール", U"hpa", U"ミリ", U"mb"};
constexpr std::u32string_view MinusWords[] = {U"マイナス", U"氷点下", U"零下", U"-", U"ー"};

std::size_t matchAny(const Text& t, std::size_t p, std::span<const std::u32string_view> words)
{
    for (const auto w : words)
        if (const std::size_t e = matchAt(t, p, w); e != npos)
            return e;
    return npos;
}

// A direction word at p (the longest), or npos.
std::size_t matchDirection(const Text& t, std::size_t p, int& index)
{
    for (const auto& [word, i] : directionWords())
        if (const std::size_t e = matchAt(t, p, word); e != npos) {
            index = i;
            return e;
        }
    return npos;
}

std::size_t matchWeather(const Text& t, std::size_t p, const WeatherWord*& found)
{
    for (const WeatherWord& w : weatherWords())
        if (const std::size_t e = matchAt(t, p, w.word); e != npos) {
            found = &w;
            return e;
        }
    return npos;
}

// A pressure number with its unit at p: one or two digits are 10xx.
std::size_t matchPressure(const Text& t, std::size_t p, double& hpa)
{
    const auto n = readNumber(t, p);
    if (!n)
        return npos;
    const std::size_t e = matchAny(t, skipSeparators(t, n->end), PressureUnits);
    if (e == npos)
        return npos;
    hpa = wholePressure(n->value);
    return e;
}

std::size_t matchTemperature(const Text& t, std::size_t p, double& degrees)
{
    double sign = 1;
    if (const std::size_t e = matchAny(t, p, MinusWords); e != npos) {
        sign = -1;
        p = e;
    }
    const auto n = readNumber(t, p);
    if (!n)
        return npos;
    const std::size_t e = matchAt(t, n->end, U"度");
    if (e == npos)
        return npos;
    degrees = sign * n->value;
    return e;
}

bool isDigitAt(const Text& t, std::size_t q)
{
    return isNumeral(t[q]);
}

// Past a value's label at p ("天気は、"), or p when none stands there.
std::size_t afterLabel(const Text& t, std::size_t p, std::u32string_view label)
{
    std::size_t e = matchAt(t, p, label);
    if (e == npos)
        return p;
    if (const std::size_t particle = matchAt(t, e, U"は"); particle != npos)
        e = particle;
    return skipSeparators(t, e);
}

// The next value at p for a record at `stage`; returns its end, or npos when p holds none.
std::size_t nextValue(const Text& t, std::size_t p, Values& v)
{
    std::size_t e = npos;
    if (v.stage < Stage::Wind) {
        if ((e = matchAny(t, p, WindUnknownWords)) != npos) {
            v.stage = Stage::Force;
            return e;
        }
        // A calm, or the direction alone missing: a force may follow ("静穏　風力　０").
        if ((e = matchAt(t, p, U"静穏")) != npos || (e = matchAt(t, p, U"風向不明")) != npos) {
            v.stage = Stage::Wind;
            return e;
        }
        if ((e = matchDirection(t, afterLabel(t, p, U"風向"), v.direction)) != npos) {
            v.stage = Stage::Wind;
            const std::size_t wind = matchAt(t, e, U"の風");
            return wind != npos ? wind : e;
        }
    }
    // "風向不明　風力不明": the force said missing after the direction.
    if (v.stage < Stage::Force && (e = matchAt(t, p, U"風力不明")) != npos) {
        v.stage = Stage::Force;
        return e;
    }
    if (v.stage < Stage::Force && (e = matchAt(t, p, U"風力")) != npos) {
        if (const std::size_t particle = matchAt(t, e, U"は"); particle != npos)
            e = particle;
        const auto n = readNumber(t, skipSeparators(t, e));
        if (!n)
            return npos;
        v.force = n->value;
        v.stage = Stage::Force;
        return n->end;
    }
    if (v.stage < Stage::Weather) {
        const WeatherWord* w = nullptr;
        // "天気はれ": the particle may be the weather's first kana.
        const std::size_t label = matchAt(t, p, U"天気");
        if ((e = matchWeather(t, p, w)) == npos && label != npos)
            e = matchWeather(t, label, w);
        if (e == npos) {
            p = afterLabel(t, p, U"天気");
            e = matchWeather(t, p, w);
        }
        if (e != npos) {
            v.weather = w->kind;
            v.weatherWord = toUtf8(Text(w->word));
            v.stage = Stage::Weather;
            return e;
        }
        // A word the list lacks, standing where the weather stands: read as 不明.
        for (std::size_t q = p + 1; q < t.size() && q <= p + 8; ++q) {
            double hpa = 0;
            if (matchPressure(t, skipSeparators(t, q), hpa) != npos ||
                matchAt(t, q, U"気圧") != npos) {
                v.weather = 10;
                v.weatherWord = toUtf8(withoutLineEnds(t.substr(p, q - p)));
                v.stage = Stage::Weather;
                return q;
            }
            if (isDigitAt(t, q) || t[q] == U'、' || t[q] == U',')
                break;
        }
    }
    if (v.stage < Stage::Pressure) {
        if ((e = matchAt(t, p, U"気圧不明")) != npos) {
            v.stage = Stage::Pressure;
            return e;
        }
        if ((e = matchPressure(t, afterLabel(t, p, U"気圧"), v.pressure)) != npos) {
            v.stage = Stage::Pressure;
            return e;
        }
        // A pressure written without its unit, the temperature after it.
        double degrees = 0;
        if (const auto n = readNumber(t, p);
            n && n->end < t.size() && (t[n->end] == U'、' || t[n->end] == U',') &&
            matchTemperature(t, skipSeparators(t, n->end), degrees) != npos) {
            v.pressure = wholePressure(n->value);
            v.stage = Stage::Pressure;
            return n->end;
        }
    }
    if (v.stage < Stage::Temperature) {
        if ((e = matchAt(t, p, U"気温不明")) != npos) {
            v.stage = Stage::Temperature;
            return e;
        }
        if ((e = matchTemperature(t, afterLabel(t, p, U"気温"), v.temperature)) != npos) {
            v.stage = Stage::Temperature;
            return e;
        }
    }
    return npos;
}

// Reads the values of one record from p up to `end`. With `skipOther`, text that is no value
// is passed over (the labels and place names of a ship block); otherwise it ends the record.
std::size_t readValues(const Text& t, std::size_t p, std::size_t end, Values& v, bool skipOther,
                       Stage last)
{
    while (p < end && v.stage < last) {
        std::size_t q = skipSeparators(t, p);
        // "風力１で天気はくもり": a particle between two values.
        if (v.stage != Stage::None && q < end && t[q] == U'で')
            q = skipSeparators(t, q + 1);
        if (q >= end)
            return q;
        if (const std::size_t e = matchAny(t, q, NoReportWords); e != npos && !skipOther) {
            v.noReport = true;
            return e;
        }
        const std::size_t e = nextValue(t, q, v);
        if (e != npos && e <= end) {
            p = e;
            continue;
        }
        if (!skipOther)
            return q;
        p = q + 1;
    }
    return p;
}

// True when a record of the station part starts at q: a wind, a force or a missing report.
bool recordStartsAt(const Text& t, std::size_t q)
{
    if (matchAny(t, q, NoReportWords) != npos || matchAt(t, q, U"風向") != npos ||
        matchAt(t, q, U"風力") != npos || matchAt(t, q, U"静穏") != npos)
        return true;
    int direction = 0;
    std::size_t e = matchDirection(t, q, direction);
    if (e == npos)
        return false;
    if (const std::size_t wind = matchAt(t, e, U"の風"); wind != npos)
        e = wind;
    return matchAt(t, skipSeparators(t, e), U"風力") != npos;
}

// ---- Reading the three parts ---------------------------------------------------------------

class Reader {
  public:
    explicit Reader(Broadcast& b) : m_b(b), m_names(stationNames()) {}

    void readStations(const Text& t, std::size_t begin, std::size_t end);
    void readShips(const Text& flat);
    void readFishery(const Text& flat);

  private:
    void placeStation(const Text& chunk, const Values& v);
    bool placeEachStation(const Text& chunk, const Values& v);
    void placeShip(const Point& point, const Values& v);
    void noteWeather(const Values& v);
    SINGLE weatherCode(const Values& v) const
    {
        return static_cast<SINGLE>(v.weather < 0 ? 10 : v.weather);
    }
    bool inRange(double value, double lowest, double highest) const
    {
        return value >= lowest && value <= highest;
    }
    SINGLE checked(double value, double lowest, double highest, bool zeroAllowed,
                   const std::string& what);
    void readCentres(const Text& s, const std::vector<Point>& points);
    void readIsobar(const Text& s, const std::vector<Point>& points);
    void readFronts(const Text& s, const std::vector<Point>& allPoints);
    void addFishery(int kind, double latitude, double longitude, double pressure);

    Broadcast& m_b;
    const std::vector<StationName>& m_names;
    std::optional<Point> m_lastCentre;
    std::optional<Point> m_lastFrontEnd;
    std::vector<std::size_t> m_centreBegins;            // of the sentence being read
    std::optional<std::size_t> m_centreWithoutPressure; // its row, from the sentence before
};

SINGLE Reader::checked(double value, double lowest, double highest, bool zeroAllowed,
                       const std::string& what)
{
    if (inRange(value, lowest, highest) || (zeroAllowed && value == 0))
        return static_cast<SINGLE>(value);
    m_b.unplaced.push_back(what + " " + numberWord(value) + "（入力できる範囲の外）");
    return 0;
}

void Reader::noteWeather(const Values& v)
{
    if (v.weather < 0)
        return;
    const std::string kind = weatherNameUtf8(v.weather);
    if (v.weatherWord != kind)
        ++m_b.mappedWords[v.weatherWord + " → " + kind];
}

void Reader::readStations(const Text& t, std::size_t begin, std::size_t end)
{
    std::size_t p = begin;
    while (p < end) {
        std::size_t q = p;
        while (q < end && !recordStartsAt(t, q))
            ++q;
        if (q >= end)
            return;
        // A name ending in a direction's first character ("台北" before "北東") gives that
        // character to the longer direction: when the text before names no station, the record
        // may start a character or two later (a line end may stand between).
        if (!matchStation(m_names, t.substr(p, q - p)))
            for (std::size_t later = q + 1; later <= q + 3 && later < end; ++later)
                if (recordStartsAt(t, later) && matchStation(m_names, t.substr(p, later - p))) {
                    q = later;
                    break;
                }
        Values v;
        const std::size_t after = readValues(t, q, end, v, false, Stage::Temperature);
        const Text chunk = t.substr(p, q - p);
        // A ship read out among the stations gives its position in the sentence of its values
        // (prose before the stations may name positions too).
        const std::size_t sentence = chunk.rfind(U'。');
        const std::vector<Point> points =
            readPoints(withoutLineEnds(sentence == npos ? chunk : chunk.substr(sentence + 1)));
        if (!points.empty() && !v.noReport)
            placeShip(points.back(), v);
        else if ((v.noReport && !placeEachStation(chunk, v)) ||
                 (!v.noReport && v.stage >= Stage::Force))
            placeStation(chunk, v);
        p = std::max(after, q + 1);
    }
}

// "ポロナイスク・ウラジオストクは、いずれも入電ありません": one record for several stations.
// False, placing nothing, unless the words before the record are two or more station names.
bool Reader::placeEachStation(const Text& chunk, const Values& v)
{
    const std::size_t sentence = chunk.rfind(U'。');
    Text names = withoutLineEnds(sentence == npos ? chunk : chunk.substr(sentence + 1));
    while (!names.empty() && (names.back() == U'、' || names.back() == U','))
        names.pop_back();
    for (const std::u32string_view tail : {U"いずれも", U"ともに", U"とも"})
        if (names.ends_with(tail)) {
            names.resize(names.size() - tail.size());
            break;
        }
    std::vector<Text> each;
    for (std::size_t from = 0;;) {
        const std::size_t dot = names.find(U'・', from);
        each.push_back(names.substr(from, dot == npos ? npos : dot - from));
        if (dot == npos)
            break;
        from = dot + 1;
    }
    if (each.size() < 2 || std::any_of(each.begin(), each.end(), [&](const Text& name) {
            return !matchStation(m_names, name);
        }))
        return false;
    for (const Text& name : each)
        placeStation(name, v);
    return true;
}

void Reader::placeStation(const Text& chunk, const Values& v)
{
    const std::optional<int> index = matchStation(m_names, chunk);
    if (!index) {
        const Text name = lastWords(chunk);
        if (!name.empty())
            m_b.unplaced.push_back("地点表にない地点: " + toUtf8(name));
        else
            m_b.unplaced.push_back("地点名の読めない報告: " +
                                   toUtf8(withoutLineEnds(chunk).substr(0, 20)));
        return;
    }
    ++m_b.stationRecords;
    m_b.hasStations = true;
    const std::string name = m_names[static_cast<std::size_t>(*index)].utf8;
    BroadcastStation& row = m_b.stations[static_cast<std::size_t>(*index)];
    if (row.present)
        m_b.unplaced.push_back(name + ": 二度目の報告（後の値を入力）");
    row = BroadcastStation{};
    row.present = true;
    if (v.noReport)
        return;
    noteWeather(v);
    row.direction = static_cast<SINGLE>(v.direction);
    row.force = checked(v.force, 0, 12, false, name + "の風力");
    row.pressure = checked(v.pressure, 900, 1100, true, name + "の気圧");
    row.temperature = checked(v.temperature, -40.5, 40.5, false, name + "の気温");
    // The observation file has no place for the pressure on the summit.
    if (*index == StationCount - 1 && row.pressure != 0) {
        m_b.unplaced.push_back(name + "の気圧 " + numberWord(row.pressure) +
                               "（地図にない地点のため入力しない）");
        row.pressure = 0;
    }
    // As the station form: a station with no force, pressure or temperature has no weather.
    const bool hasValues = row.force != 0 || row.pressure != 0 || row.temperature != 0;
    row.weather = hasValues ? weatherCode(v) : 0;
}

void Reader::readShips(const Text& flat)
{
    std::vector<std::size_t> starts;
    for (std::size_t p = flat.find(U"北緯"); p != npos; p = flat.find(U"北緯", p + 2))
        starts.push_back(p);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : flat.size();
        const auto point = readPoint(flat, starts[k]);
        if (!point || point->end > end)
            continue;
        Values v;
        readValues(flat, point->end, end, v, true, Stage::Pressure);
        placeShip(*point, v);
    }
}

void Reader::placeShip(const Point& point, const Values& v)
{
    m_b.hasShips = true;
    const std::string where = "船舶 " + positionWords(point.latitude, point.longitude);
    if (!inRange(point.latitude, 14, 60) || !inRange(point.longitude, 100, 168)) {
        m_b.unplaced.push_back(where + "（地図の範囲の外）");
        return;
    }
    noteWeather(v);
    BroadcastShip ship;
    ship.latitude = static_cast<SINGLE>(point.latitude);
    ship.longitude = static_cast<SINGLE>(point.longitude);
    ship.direction = static_cast<SINGLE>(v.direction);
    ship.force = checked(v.force, 0, 12, false, where + "の風力");
    ship.weather = weatherCode(v);
    ship.pressure = checked(v.pressure, 900, 1100, true, where + "の気圧");
    m_b.ships.push_back(ship);
}

void Reader::addFishery(int kind, double latitude, double longitude, double pressure)
{
    const std::string name = fisheryKindUtf8(kind);
    const std::string where = name + " " + positionWords(latitude, longitude);
    if (!inRange(latitude, 14, 60) || !inRange(longitude, 100, 168)) {
        m_b.unplaced.push_back(where + "（地図の範囲の外）");
        return;
    }
    BroadcastFishery row;
    row.kind = fisheryKindSjis(kind);
    row.latitude = static_cast<SINGLE>(latitude);
    row.longitude = static_cast<SINGLE>(longitude);
    row.pressure = checked(pressure, 900, 1100, true, where + "の気圧");
    m_b.fishery.push_back(row);
}

// A centre: "北緯…、東経…には、９６８ｈＰａの低気圧があって" (or "…の低気圧が北緯…にあって").
void Reader::readCentres(const Text& s, const std::vector<Point>& points)
{
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Point& pt = points[k];
        std::size_t e = pt.end;
        if (const std::size_t near = matchAt(s, e, U"付近"); near != npos)
            e = near;
        Text clause;
        if (const std::size_t ni = matchAt(s, e, U"には"); ni != npos) {
            const std::size_t stop = std::min(s.find(U"があ", ni), s.find(U"を中心", ni));
            clause = s.substr(ni, stop == npos ? npos : stop - ni);
        } else if (matchAt(s, e, U"にあ") != npos) {
            const std::size_t from = k == 0 ? 0 : points[k - 1].end;
            clause = s.substr(from, pt.begin - from);
        } else if (const std::size_t ni1 = matchAt(s, e, U"に"); ni1 != npos) {
            const std::size_t stop = std::min(s.find(U"があ", ni1), s.find(U"を中心", ni1));
            clause = s.substr(ni1, stop == npos ? npos : stop - ni1);
            double hpa = 0;
            if (matchPressure(clause, skipSeparators(clause, 0), hpa) == npos)
                continue;
        } else {
            continue;
        }
        const std::optional<CentreWord> centre = findCentreWord(clause);
        if (!centre)
            continue;
        double hpa = 0;
        for (std::size_t q = 0; q < clause.size(); ++q)
            if (matchPressure(clause, q, hpa) != npos)
                break;
        // "…の低気圧があって、中心気圧は９６８ｈＰａ": the pressure after the centre's name.
        const std::size_t after = matchAt(s, e, U"には") != npos ? e : pt.end;
        const std::size_t upTo = k + 1 < points.size() ? points[k + 1].begin : s.size();
        if (const std::size_t named = s.find(U"中心気圧", after); hpa == 0 && named < upTo)
            for (std::size_t q = named; q < upTo; ++q)
                if (matchPressure(s, q, hpa) != npos)
                    break;
        // "高気圧の中心は北緯…にあって、１０３０ｈＰａです": the pressure right after it.
        for (const std::u32string_view there : {U"にあって", U"にあり"})
            if (const std::size_t at = matchAt(s, e, there); hpa == 0 && at != npos)
                matchPressure(s, skipSeparators(s, at), hpa);
        if (centre->word != fisheryKindUtf8(centre->kind))
            ++m_b.mappedWords[centre->word + " → " + fisheryKindUtf8(centre->kind)];
        const std::size_t rows = m_b.fishery.size();
        addFishery(centre->kind, pt.latitude, pt.longitude, hpa);
        if (hpa == 0 && m_b.fishery.size() > rows)
            m_centreWithoutPressure = rows;
        m_lastCentre = pt;
        m_centreBegins.push_back(pt.begin);
    }
}

// An isobar: "１０１２ｈＰａの等圧線は、北緯３０度、東経１２０度、（３２、１２８）…を通って";
// a sentence may name several, each with its pressure before it and its points after it.
void Reader::readIsobar(const Text& s, const std::vector<Point>& points)
{
    std::vector<std::size_t> isobars;
    for (std::size_t at = s.find(U"等圧線"); at != npos; at = s.find(U"等圧線", at + 3))
        isobars.push_back(at);
    std::size_t from = 0;
    for (std::size_t k = 0; k < isobars.size(); ++k) {
        const std::size_t at = isobars[k];
        const std::size_t to = k + 1 < isobars.size() ? isobars[k + 1] : s.size();
        double hpa = 0;
        std::size_t named = at; // where its pressure is given
        for (std::size_t q = from; q < at; ++q) {
            double found = 0;
            if ((q == 0 || !isDigitAt(s, q - 1)) && matchPressure(s, q, found) != npos) {
                hpa = found;
                named = q;
            }
        }
        for (std::size_t q = at + 3; hpa == 0 && q < std::min(at + 6, to); ++q)
            matchPressure(s, q, hpa);
        if (hpa == 0)
            m_b.unplaced.push_back("気圧の読めない等圧線");
        std::vector<Point> own;
        for (const Point& pt : points)
            if (pt.begin > at && pt.begin < to)
                own.push_back(pt);
        // "北緯…、（…）を通る１０１２ｈＰａの等圧線": the points before its pressure.
        if (own.empty())
            for (const Point& pt : points)
                if (pt.begin >= from && pt.end <= named)
                    own.push_back(pt);
        for (const Point& pt : own)
            addFishery(FisheryKind::Isobar, pt.latitude, pt.longitude, hpa);
        from = at + 3;
    }
}

// Fronts: "低気圧の中心から寒冷前線が北緯４０度、東経１４８度、（３６、１４４）…を通って"; the
// points may also come before the front's name ("…を通って寒冷前線がのびています"). A front
// said to leave the centre starts at the centre last read; one that starts "そこから" (or at
// the end of the occluded front) starts where the previous front ended.
void Reader::readFronts(const Text& s, const std::vector<Point>& allPoints)
{
    const std::vector<FrontWord> fronts = findFrontWords(s);
    if (fronts.empty())
        return;
    std::vector<Point> points;
    for (const Point& pt : allPoints)
        if (std::find(m_centreBegins.begin(), m_centreBegins.end(), pt.begin) ==
            m_centreBegins.end())
            points.push_back(pt);
    // A front that names no start starts where the one before it in the sentence did
    // ("中心から温暖前線が…、寒冷前線が…", "そこから温暖前線が…、寒冷前線が…").
    std::optional<Point> sentenceStart;
    const bool pointsBefore = !points.empty() && points.front().begin < fronts.front().begin &&
                              points.back().begin < fronts.back().begin;
    std::size_t previousEnd = 0;
    for (std::size_t j = 0; j < fronts.size(); ++j) {
        const FrontWord& f = fronts[j];
        std::size_t from = pointsBefore ? previousEnd : f.end;
        std::size_t to =
            pointsBefore ? f.begin : (j + 1 < fronts.size() ? fronts[j + 1].begin : s.size());
        std::vector<Point> own;
        for (const Point& pt : points)
            if (pt.begin >= from && pt.begin < to)
                own.push_back(pt);
        const std::size_t leadFrom = pointsBefore ? previousEnd : (j == 0 ? 0 : fronts[j - 1].end);
        const std::size_t leadTo = pointsBefore ? (own.empty() ? f.begin : own.front().begin)
                                                : (own.empty() ? to : own.front().begin);
        const Text lead = s.substr(leadFrom, leadTo - leadFrom);
        const bool fromThere = lead.find(U"そこから") != npos || lead.find(U"先端から") != npos ||
                               lead.find(U"閉塞点から") != npos;
        if (fromThere)
            sentenceStart = m_lastFrontEnd;
        else if (lead.find(U"中心から") != npos)
            sentenceStart = m_lastCentre;
        if (sentenceStart)
            own.insert(own.begin(), *sentenceStart);
        if (const std::string word = toUtf8(s.substr(f.begin, f.end - f.begin));
            word != fisheryKindUtf8(f.kind))
            ++m_b.mappedWords[word + " → " + fisheryKindUtf8(f.kind)];
        for (const Point& pt : own)
            addFishery(f.kind, pt.latitude, pt.longitude, 0);
        if (!own.empty())
            m_lastFrontEnd = own.back();
        previousEnd = f.end;
    }
}

void Reader::readFishery(const Text& flat)
{
    for (const Text& s : sentences(flat)) {
        m_centreBegins.clear();
        const std::vector<Point> points = readPoints(s);
        // "台風第１４号は、北緯…にあって、…進んでいます。中心気圧は９５５ｈＰａ、…": the
        // pressure of a centre in the sentence after it.
        if (const std::size_t named = s.find(U"中心気圧");
            m_centreWithoutPressure && named != npos &&
            (points.empty() || named < points.front().begin)) {
            double hpa = 0;
            for (std::size_t q = named; q < s.size() && hpa == 0; ++q)
                matchPressure(s, q, hpa);
            BroadcastFishery& row = m_b.fishery[*m_centreWithoutPressure];
            row.pressure = checked(hpa, 900, 1100, true,
                                   platform::sjisToUtf8(row.kind) + " " +
                                       positionWords(row.latitude, row.longitude) + "の気圧");
        }
        m_centreWithoutPressure.reset();
        readCentres(s, points);
        // Forecast circles and warning areas carry positions the forms have no row for.
        if (s.find(U"を中心とする") != npos || s.find(U"円内") != npos ||
            s.find(U"囲まれ") != npos || s.find(U"の各点") != npos)
            continue;
        if (s.find(U"等圧線") != npos)
            readIsobar(s, points);
        else
            readFronts(s, points);
    }
}

// Where the station part, the ship part and the fishery part begin.
struct Parts {
    std::size_t ships = npos;
    std::size_t fishery = npos;
};

// True when the text after a heading reads as the part it announces, not as an outline of the
// whole broadcast given before the stations: a position or an isobar comes before any
// station's force or missing report (or nothing of either follows).
bool announcesItsPart(const Text& t, std::size_t from)
{
    const std::size_t station =
        std::min(findAcrossLines(t, U"風力", from), findAcrossLines(t, U"入電", from));
    const std::size_t position =
        std::min(findAcrossLines(t, U"北緯", from), findAcrossLines(t, U"等圧線", from));
    return position == npos ? station == npos : position < station;
}

Parts findParts(const Text& t)
{
    Parts parts;
    for (const auto marker : {U"船舶の報告", U"船舶からの報告"})
        for (std::size_t at = findAcrossLines(t, marker, 0); at != npos;
             at = findAcrossLines(t, marker, at + 1))
            if (announcesItsPart(t, at)) {
                parts.ships = std::min(parts.ships, at);
                break;
            }
    for (std::size_t at = findAcrossLines(t, U"漁業気象", 0); at != npos;
         at = findAcrossLines(t, U"漁業気象", at + 1)) {
        const std::size_t e = matchAt(t, at, U"漁業気象");
        if (matchAt(t, e, U"通報") != npos || !announcesItsPart(t, e))
            continue;
        parts.fishery = e;
        break;
    }
    if (parts.ships != npos && parts.fishery != npos && parts.ships > parts.fishery)
        parts.ships = npos;
    return parts;
}

BroadcastForm formOf(const Text& t)
{
    if (t.find(U"ヘクトパスカル") != npos)
        return BroadcastForm::Transcript;
    if (t.find(U"mb") != npos)
        return BroadcastForm::Tabular;
    return BroadcastForm::Manuscript;
}

std::string formWords(BroadcastForm form)
{
    switch (form) {
    case BroadcastForm::Tabular:
        return "表の形の放送原稿";
    case BroadcastForm::Transcript:
        return "読み上げの書き取り";
    case BroadcastForm::Manuscript:
        break;
    }
    return "気象庁の放送原稿";
}

} // namespace

bool readBroadcast(std::string_view bytes, Broadcast& out, std::string& error)
{
    // The labels of a ship block read alike wherever the block stands (also without the line
    // that announces the ships).
    const Text t = shipLabelsAsSeparators(compact(fold(decodeText(bytes))));
    out = Broadcast{};
    error = sjis("気象通報の原稿や書き取りとして読めるところがありません。");
    if (t.rfind(U"各地の天気,", 0) == 0)
        return false;
    out.form = formOf(t);
    out.date = findDate(withoutLineEnds(t));
    const Parts parts = findParts(t);
    Reader reader(out);
    const std::size_t stationsEnd = std::min({parts.ships, parts.fishery, t.size()});
    reader.readStations(t, 0, stationsEnd);
    if (parts.ships != npos)
        reader.readShips(shipLabelsAsSeparators(withoutLineEnds(
            t.substr(parts.ships, std::min(parts.fishery, t.size()) - parts.ships))));
    if (parts.fishery != npos)
        reader.readFishery(withoutLineEnds(t.substr(parts.fishery)));
    out.hasShips = out.hasShips || parts.ships != npos;
    out.hasFishery = parts.fishery != npos;
    if (!out.hasStations && out.ships.empty() && out.fishery.empty())
        return false;
    error.clear();
    return true;
}

namespace {

// True when the text begins as every observation file does, with its first section's count
// line ("各地の天気, 54"), in Shift-JIS or in UTF-8 with or without its byte order mark: no
// broadcast text begins so, and such a file need not be read twice.
bool beginsAsObservationFile(std::string_view bytes)
{
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    if (bytes.substr(0, Bom.size()) == Bom)
        bytes.remove_prefix(Bom.size());
    for (const std::string& title : {platform::sjis("各地の天気"), std::string("各地の天気")}) {
        if (bytes.substr(0, title.size()) != title)
            continue;
        std::string_view rest = bytes.substr(title.size());
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        return !rest.empty() && rest.front() == ',';
    }
    return false;
}

} // namespace

void fitBroadcastRows(Broadcast& b, int stationRows)
{
    const auto total = [&] {
        return stationRows + 1 + static_cast<int>(b.ships.size() + b.fishery.size());
    };
    while (total() > MergedListSize) {
        const auto isobar =
            std::find_if(b.fishery.rbegin(), b.fishery.rend(), [](const BroadcastFishery& f) {
                return f.kind == fisheryKindSjis(FisheryKind::Isobar);
            });
        std::string what;
        if (isobar != b.fishery.rend()) {
            what = platform::sjisToUtf8(isobar->kind) + " " +
                   positionWords(isobar->latitude, isobar->longitude);
            b.fishery.erase(std::next(isobar).base());
        } else if (!b.fishery.empty()) {
            what = platform::sjisToUtf8(b.fishery.back().kind) + " " +
                   positionWords(b.fishery.back().latitude, b.fishery.back().longitude);
            b.fishery.pop_back();
        } else {
            what = "船舶 " + positionWords(b.ships.back().latitude, b.ships.back().longitude);
            b.ships.pop_back();
        }
        b.unplaced.push_back(what + "（１０１件に入りきらない）");
    }
}

std::string broadcastReportTitle()
{
    return sjis("放送原稿の読みこみ");
}

std::string firstLines(std::string_view text, int maxLines)
{
    std::vector<std::string_view> lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find("\r\n", from);
        lines.push_back(text.substr(from, end == npos ? npos : end - from));
        if (end == npos)
            break;
        from = end + 2;
    }
    const int count = static_cast<int>(lines.size());
    if (count <= maxLines)
        return std::string(text);
    const int shown = std::max(maxLines - 1, 0);
    std::string out;
    for (int i = 0; i < shown; ++i)
        out += std::string(lines[static_cast<std::size_t>(i)]) + "\r\n";
    return out + sjis("ほか " + std::to_string(count - shown) + " 行");
}

std::string broadcastReport(const Broadcast& b)
{
    std::vector<std::string> lines;
    lines.push_back("読んだもの: " + formWords(b.form) +
                    (b.date.empty() ? "" : "（" + b.date + "）"));
    const std::string kept = "なし（今までのまま）";
    lines.push_back("各地の天気: " +
                    (b.hasStations ? std::to_string(b.stationRecords) + " 地点" : kept));
    lines.push_back("船舶の報告: " + (b.hasShips ? std::to_string(b.ships.size()) + " 件" : kept));
    lines.push_back("漁業気象: " +
                    (b.hasFishery ? std::to_string(b.fishery.size()) + " 行" : kept));
    std::string mapped;
    for (const auto& [words, count] : b.mappedWords)
        mapped += (mapped.empty() ? "" : "、") + words + " (" + std::to_string(count) + ")";
    lines.push_back("読みかえた言葉: " + (mapped.empty() ? std::string("なし") : mapped));
    lines.push_back("置けなかったもの: " + (b.unplaced.empty()
                                                ? std::string("なし")
                                                : std::to_string(b.unplaced.size()) + " 件"));
    for (const std::string& entry : b.unplaced)
        lines.push_back("　" + entry);
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\r\n") + platform::utf8ToSjisLossy(line);
    return text;
}

namespace {

// Puts the rows of a broadcast read into the state, as an observation file load would.
Status loadBroadcast(ProgramState& state, Broadcast& b, std::string& report)
{
    ProgramState scratch = state;
    if (Status st = prepareObservationSave(scratch); !st)
        return st;
    if (b.hasStations) {
        ProgramState table;
        initialiseState(table);
        scratch.TenkiSuu = StationCount;
        for (int i = 0; i < StationCount; ++i) {
            const BroadcastStation& row = b.stations[static_cast<std::size_t>(i)];
            scratch.TitenName(i) = table.TitenName(i);
            scratch.TenkiData(i, Col::WindDirection) = row.direction;
            scratch.TenkiData(i, Col::WindForce) = row.force;
            scratch.TenkiData(i, Col::Weather) = row.weather;
            scratch.TenkiData(i, Col::Pressure) = row.pressure;
            scratch.TenkiData(i, Col::Temperature) = row.temperature;
        }
    }
    fitBroadcastRows(b, scratch.TenkiSuu + (b.hasShips ? 0 : scratch.SenpakuSuu) +
                            (b.hasFishery ? 0 : scratch.GyogyouSuu));
    if (b.hasShips) {
        scratch.SenpakuSuu = static_cast<INTEGER>(b.ships.size());
        for (int i = 0; i < scratch.SenpakuSuu; ++i) {
            const BroadcastShip& row = b.ships[static_cast<std::size_t>(i)];
            scratch.SenpakuIti(i, Col::Longitude) = row.longitude;
            scratch.SenpakuIti(i, Col::Latitude) = row.latitude;
            scratch.SenpakuData(i, Col::WindDirection) = row.direction;
            scratch.SenpakuData(i, Col::WindForce) = row.force;
            scratch.SenpakuData(i, Col::Weather) = row.weather;
            scratch.SenpakuData(i, Col::Pressure) = row.pressure;
        }
    }
    if (b.hasFishery) {
        scratch.GyogyouSuu = static_cast<INTEGER>(b.fishery.size());
        for (int i = 0; i < scratch.GyogyouSuu; ++i) {
            const BroadcastFishery& row = b.fishery[static_cast<std::size_t>(i)];
            scratch.GyogyouSyurui(i) = row.kind;
            scratch.GyogyouIti(i, Col::Longitude) = row.longitude;
            scratch.GyogyouIti(i, Col::Latitude) = row.latitude;
            scratch.GyogyouData(i, Col::Pressure) = row.pressure;
        }
    }
    // The rows go through the observation file's own reader, so that everything after the
    // load (lists, grid, a later save) is as after loading the same rows from a file.
    if (Status st = loadObservationText(state, observationFileText(scratch)); !st)
        return st;
    report = broadcastReport(b);
    return Status::success();
}

} // namespace

Status loadBroadcastText(ProgramState& state, std::string_view bytes, std::string& report)
{
    Broadcast b;
    std::string error;
    if (!readBroadcast(bytes, b, error))
        return Status::failure(error);
    return loadBroadcast(state, b, report);
}

std::optional<Status> loadIfBroadcast(ProgramState& state, std::string_view bytes,
                                      std::string& report)
{
    Broadcast b;
    std::string error;
    if (beginsAsObservationFile(bytes) || !readBroadcast(bytes, b, error))
        return std::nullopt;
    return loadBroadcast(state, b, report);
}

} // namespace nimro10

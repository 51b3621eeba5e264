// The merged point list and the conic map projection.
//
// Notation: entries 0..TenkiSuu are the stations (entry TenkiSuu is an unused placeholder), then
// the ships, then the fishery rows. Positions are map pixels (x right, y down); pressures are
// hundredths of hPa, 0 meaning not reported. Ship and fishery positions are typed as degrees of
// east longitude and north latitude, brought to whole degrees and projected.

#include "analysis/Analysis.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <cmath>

namespace nimro10 {

namespace {

// Pressure in hundredths: the single-precision report value times the scale, rounded to the
// nearest whole hundredth (halves to even). The product of a float and a small integer is exact
// in double.
LONG hundredths(SINGLE hpa, LONG scale)
{
    return platform::nearestLong(static_cast<double>(hpa) * static_cast<double>(scale));
}

// Radius slope and addend of each five-degree band, from the band at 10 degrees upwards.
struct Band {
    SINGLE slope;
    SINGLE addend;
};
constexpr std::array<Band, 10> Bands = {{{10.0f, 50},
                                         {10.0f, 50},
                                         {10.0f, 50},
                                         {9.6f, 48},
                                         {9.2f, 46},
                                         {8.8f, 44},
                                         {8.4f, 42},
                                         {8.0f, 40},
                                         {7.6f, 38},
                                         {6.8f, 34}}};

} // namespace

bool mergedListFits(const ProgramState& state)
{
    if (state.TenkiSuu < 0 || state.SenpakuSuu < 0 || state.GyogyouSuu < 0)
        return false;
    return state.TenkiSuu + 1 + state.SenpakuSuu + state.GyogyouSuu <= MergedListSize;
}

int countStationPressures(const ProgramState& state)
{
    int count = 0;
    const int rows = std::clamp<int>(state.TenkiSuu, 0, MaxRows);
    for (int i = 0; i < rows; ++i)
        if (state.TenkiData(i, Col::Pressure) > 0)
            ++count;
    return count;
}

// Builds the list. Entries that would lie beyond index 100 are not added, so the list never
// runs past its arrays even when the caller did not check mergedListFits first.
void Analysis::TitenSet()
{
    const LONG last = MergedListSize - 1;
    const LONG N = std::clamp<LONG>(s.TenkiSuu, 0, last);
    const LONG S = std::clamp<LONG>(s.SenpakuSuu, 0, std::min<LONG>(MaxRows, last - N));
    const LONG F = std::clamp<LONG>(s.GyogyouSuu, 0, std::min<LONG>(MaxRows, last - N - S));
    for (LONG i = 0; i <= N; ++i) {
        s.TitenIti(i, Col::X) = platform::nearestLong(s.TenkiIti(i, Col::X));
        s.TitenIti(i, Col::Y) = platform::nearestLong(s.TenkiIti(i, Col::Y));
        s.TitenKiatu(i, Col::Pressure) = hundredths(s.TenkiData(i, Col::Pressure), s.KiatuScale);
    }
    // Ships and fishery rows enter in whole degrees, which ItiHenkan then turns into map
    // pixels in place (Col::Longitude is Col::X, Col::Latitude is Col::Y).
    // The placeholder and the ships carry no kind name, so no stale centre survives there.
    s.TitenName(N) = std::string();
    for (LONG i = 0; i < S; ++i) {
        const LONG k = N + 1 + i;
        s.TitenIti(k, Col::Longitude) = platform::nearestLong(s.SenpakuIti(i, Col::Longitude));
        s.TitenIti(k, Col::Latitude) = platform::nearestLong(s.SenpakuIti(i, Col::Latitude));
        s.TitenKiatu(k, Col::Pressure) = hundredths(s.SenpakuData(i, Col::Pressure), s.KiatuScale);
        s.TitenName(k) = std::string();
    }
    ItiHenkan(N + 1, N + S);
    for (LONG i = 0; i < F; ++i) {
        const LONG k = N + S + 1 + i;
        s.TitenIti(k, Col::Longitude) = platform::nearestLong(s.GyogyouIti(i, Col::Longitude));
        s.TitenIti(k, Col::Latitude) = platform::nearestLong(s.GyogyouIti(i, Col::Latitude));
        s.TitenName(k) = s.GyogyouSyurui(i);
        s.TitenKiatu(k, Col::Pressure) = hundredths(s.GyogyouData(i, Col::Pressure), s.KiatuScale);
    }
    s.TitenLast = N + S + F;
    ItiHenkan(N + S + 1, s.TitenLast);
    for (LONG gy = 0; gy <= 25; ++gy)
        for (LONG gx = 0; gx <= 25; ++gx) {
            s.KiatuGrid(gx, gy) = 0;
            s.WorkGrid(gx, gy) = 0;
        }
}

// Projects entries first..last in place, all in single precision: the pole lies at pixel
// (263, -237); x uses nine tenths of the longitude difference from 135 degrees east.
void Analysis::ItiHenkan(LONG first, LONG last)
{
    for (LONG k = std::max<LONG>(first, 0); k <= std::min<LONG>(last, MergedListSize - 1); ++k) {
        const auto lon = static_cast<SINGLE>(s.TitenIti(k, Col::X));
        const auto lat = static_cast<SINGLE>(s.TitenIti(k, Col::Y));
        SINGLE r = 0;
        IdoHankei(lat, r);
        if (r == 0) {
            s.TitenIti(k, Col::X) = 0;
            s.TitenIti(k, Col::Y) = 0;
            continue;
        }
        const SINGLE x = std::sin((lon - 135.0f) / 180.0f * 2.8274326f) * r + 263.0f;
        const SINGLE y = std::cos((lon - 135.0f) / 180.0f * 3.141592f) * r - 237.0f;
        s.TitenIti(k, Col::X) = platform::nearestLong(x);
        s.TitenIti(k, Col::Y) = platform::nearestLong(y);
    }
}

// The radius grows southward in straight five-degree bands; consecutive bands do not meet
// exactly: a band starts a few pixels south of where the band below it ends (339 at 45
// degrees, 337 just below), the short band from 55 to 56 degrees as well (267 at 55, 265 just
// below), so that no latitude lands far south of a lower one. All in single precision.
// Latitudes outside 10..56 degrees give 0.
void Analysis::IdoHankei(SINGLE lat, SINGLE& r) const
{
    r = 0;
    if (!(lat >= 10.0f && lat <= 56.0f))
        return;
    SINGLE V = 233;
    constexpr std::array<std::pair<SINGLE, SINGLE>, 9> Steps = {
        {{55, 32}, {50, 34}, {45, 38}, {40, 40}, {35, 42}, {30, 44}, {25, 46}, {20, 48}, {15, 50}}};
    for (const auto& [limit, add] : Steps)
        if (lat < limit)
            V += add;
    const auto b = static_cast<SINGLE>(platform::floorToInt(lat / 5.0f) * 5);
    const SINGLE d = lat - b;
    const auto band =
        static_cast<std::size_t>(std::clamp<long>(static_cast<long>(b) / 5 - 2, 0, 9));
    r = V - d * Bands[band].slope + Bands[band].addend;
}

} // namespace nimro10

#pragma once

#include "data/ProgramState.h"
#include "data/builtin_tables.h"
#include "data/row_texts.h"
#include "platform/dosfs/FileSystem.h"
#include "platform/text/Sjis.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace nimro10::test {

// Bytes shown readably on a failure: UTF-8, every blank as "·", CR LF as "¶\n".
inline std::string visible(const std::string& sjisText)
{
    std::string out;
    for (char c : platform::sjisToUtf8(sjisText)) {
        if (c == ' ')
            out += "·";
        else if (c == '\r')
            out += "¶";
        else
            out += c;
    }
    return out;
}

inline std::string readFixture(const std::string& name)
{
    std::ifstream in(std::string(NIMRO_TEST_DIR) + "/data/fixtures/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The state right after start-up, with the station list the station form builds at its load
// (one bare name per station, row 0 selected).
inline ProgramState startedState()
{
    ProgramState s;
    initialiseState(s);
    for (int i = 0; i < s.TenkiSuu; ++i)
        s.stationList.add(s.TitenName(i));
    s.stationList.select(0);
    return s;
}

// Adds a ship row and its list line as the ship form would.
inline void addShip(ProgramState& s, float lat, float lon, float dir, float force, float weather,
                    float pressure)
{
    const int i = s.shipList.count();
    s.SenpakuIti(i, 1) = lat;
    s.SenpakuIti(i, 0) = lon;
    s.SenpakuData(i, 1) = dir;
    s.SenpakuData(i, 2) = force;
    s.SenpakuData(i, 3) = weather;
    s.SenpakuData(i, 4) = pressure;
    s.shipList.add(shipListLine(s, i));
    s.SenpakuSuu = static_cast<INTEGER>(s.shipList.count());
}

// Adds a fishery row (kind in UTF-8) and its list line.
inline void addFishery(ProgramState& s, const char* kind, float lat, float lon, float pressure)
{
    const int i = s.fisheryList.count();
    s.GyogyouSyurui(i) = platform::sjis(kind);
    s.GyogyouIti(i, 1) = lat;
    s.GyogyouIti(i, 0) = lon;
    s.GyogyouData(i, 4) = pressure;
    s.fisheryList.add(fisheryListLine(s, i));
    s.GyogyouSuu = static_cast<INTEGER>(s.fisheryList.count());
}

// A Shift-JIS file as today's editors save it in UTF-8: as it is, with the byte order mark,
// with the mark and a DOS end-of-file mark, with LF line ends.
inline std::vector<std::pair<const char*, std::string>> utf8Copies(const std::string& sjisBytes)
{
    const std::string utf8 = platform::sjisToUtf8(sjisBytes);
    std::string lf;
    for (const char c : utf8)
        if (c != '\r')
            lf += c;
    return {
        {"UTF-8", utf8},
        {"UTF-8, mark", "\xEF\xBB\xBF" + utf8},
        {"UTF-8, Ctrl-Z", "\xEF\xBB\xBF" + utf8 + "\x1A"},
        {"UTF-8, LF", lf},
    };
}

// A load of `bytes` over `start`: with no message it must succeed; with one it must be
// refused with exactly that message (UTF-8) and leave the data as they were.
template <class Load>
void expectLoadOutcome(ProgramState start, const std::string& bytes, const char* message, Load load)
{
    const ProgramState before = start;
    const platform::dosfs::Status st = load(start, bytes);
    if (!message) {
        EXPECT_TRUE(st) << platform::sjisToUtf8(st.message);
        return;
    }
    EXPECT_EQ(platform::sjisToUtf8(st.message), message);
    EXPECT_TRUE(sameData(start, before)) << message;
}

} // namespace nimro10::test

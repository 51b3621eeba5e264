#include "data/row_texts.h"

#include "data/builtin_tables.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Sjis.h"

namespace nimro10 {

using platform::leftAligned;
using platform::numberText;
using platform::rightAligned;

std::string calmDirectionText()
{
    return platform::sjis("　　　");
}

std::string codeName(const std::vector<std::string>& names, SINGLE code)
{
    const std::int64_t index = platform::roundHalfEven(code);
    if (index < 0 || index >= static_cast<std::int64_t>(names.size()))
        return {};
    return names[static_cast<std::size_t>(index)];
}

namespace {

// A number column after another column: right-aligned in n bytes, and never run into the column
// before it (a temperature of -5.5 in 3 bytes after a pressure of 1100) — a text that fills or
// overflows its column gets a blank before it unless it starts with one.
std::string nextColumn(std::string_view text, std::size_t n)
{
    if (text.size() >= n && !text.starts_with(' '))
        return " " + std::string(text);
    return rightAligned(text, n);
}

} // namespace

std::string stationRowText(std::string_view name, std::string_view direction,
                           std::string_view force, std::string_view weather,
                           std::string_view pressure, std::string_view temperature)
{
    return leftAligned(name, 8) + leftAligned(direction, 6) + nextColumn(force, 3) + " " +
           leftAligned(weather, 6) + nextColumn(pressure, 5) + nextColumn(temperature, 3);
}

std::string shipRowText(std::string_view latitude, std::string_view longitude,
                        std::string_view direction, std::string_view force,
                        std::string_view weather, std::string_view pressure)
{
    return rightAligned(latitude, 4) + nextColumn(longitude, 4) + leftAligned(direction, 6) +
           nextColumn(force, 3) + " " + leftAligned(weather, 6) + nextColumn(pressure, 5);
}

std::string fisheryRowText(std::string_view latitude, std::string_view longitude,
                           std::string_view pressure, std::string_view kind,
                           LongitudeColumn longitudeColumn)
{
    return rightAligned(latitude, 4) +
           nextColumn(longitude, static_cast<std::size_t>(longitudeColumn)) +
           nextColumn(pressure, 5) + " " + std::string(kind);
}

namespace {

// The direction column of a list line: three full-width blanks when the wind is calm.
std::string listDirection(SINGLE code, SINGLE force)
{
    return force == 0 ? calmDirectionText() : codeName(directionNames(), code);
}

// The direction field of a file line: empty when the wind is calm.
std::string fileDirection(SINGLE code, SINGLE force)
{
    return force == 0 ? std::string() : codeName(directionNames(), code);
}

} // namespace

std::string stationListLine(const ProgramState& state, int i)
{
    const auto& d = state.TenkiData;
    return stationRowText(state.TitenName(i), listDirection(d(i, 1), d(i, 2)), numberText(d(i, 2)),
                          codeName(weatherNames(), d(i, 3)), numberText(d(i, 4)),
                          numberText(d(i, 5)));
}

std::string shipListLine(const ProgramState& state, int i)
{
    const auto& d = state.SenpakuData;
    return shipRowText(numberText(state.SenpakuIti(i, Col::Latitude)),
                       numberText(state.SenpakuIti(i, Col::Longitude)),
                       listDirection(d(i, 1), d(i, 2)), numberText(d(i, 2)),
                       codeName(weatherNames(), d(i, 3)), numberText(d(i, 4)));
}

std::string fisheryListLine(const ProgramState& state, int i)
{
    const SINGLE pressure = state.GyogyouData(i, Col::Pressure);
    return fisheryRowText(numberText(state.GyogyouIti(i, Col::Latitude)),
                          numberText(state.GyogyouIti(i, Col::Longitude)),
                          pressure == 0 ? std::string() : numberText(pressure),
                          state.GyogyouSyurui(i), LongitudeColumn::Built);
}

std::string stationFileLine(const ProgramState& state, int i)
{
    const auto& d = state.TenkiData;
    const bool noValues = d(i, 2) == 0 && d(i, 4) == 0 && d(i, 5) == 0;
    const std::string weather =
        noValues ? platform::sjis("不明") : codeName(weatherNames(), d(i, 3));
    const bool offMap = state.TitenName(i) == platform::sjis("富士山");
    return leftAligned(state.TitenName(i), 10) + "," +
           leftAligned(fileDirection(d(i, 1), d(i, 2)), 6) + "," +
           rightAligned(numberText(d(i, 2)), 3) + " ," + leftAligned(weather, 6) + "," +
           rightAligned(offMap ? std::string() : numberText(d(i, 4)), 5) + " ," +
           rightAligned(numberText(d(i, 5)), 4);
}

std::string shipFileLine(const ProgramState& state, int i)
{
    const auto& d = state.SenpakuData;
    const bool noValues = d(i, 2) == 0 && d(i, 4) == 0;
    const std::string weather =
        noValues ? platform::sjis("不明") : codeName(weatherNames(), d(i, 3));
    return rightAligned(numberText(state.SenpakuIti(i, Col::Latitude)), 4) + " ," +
           rightAligned(numberText(state.SenpakuIti(i, Col::Longitude)), 4) + " ," +
           leftAligned(fileDirection(d(i, 1), d(i, 2)), 6) + "," +
           rightAligned(numberText(d(i, 2)), 3) + " ," + leftAligned(weather, 6) + "," +
           rightAligned(numberText(d(i, 4)), 5);
}

std::string fisheryFileLine(const ProgramState& state, int i)
{
    return leftAligned(state.GyogyouSyurui(i), 8) + "," +
           rightAligned(numberText(state.GyogyouIti(i, Col::Latitude)), 4) + " ," +
           rightAligned(numberText(state.GyogyouIti(i, Col::Longitude)), 4) + " ," +
           rightAligned(numberText(state.GyogyouData(i, Col::Pressure)), 5);
}

void putListLine(platform::ItemList& list, int i, std::string line)
{
    if (i < list.count())
        list.replace(i, std::move(line));
    else
        list.add(std::move(line));
}

} // namespace nimro10

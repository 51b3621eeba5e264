#include "data/report_rows.h"

#include "data/row_texts.h"
#include "platform/text/Sjis.h"

#include <algorithm>

namespace nimro10 {

namespace {

// The number of rows in use: the count, or the list's lines when it holds more (an isobar
// file load sets the counts without touching the lists), within the row bound.
int rowsInUse(INTEGER count, const platform::ItemList& list)
{
    return std::clamp(std::max<int>(count, list.count()), 0, MaxRows);
}

} // namespace

void eraseData(ProgramState& s)
{
    const int stations = std::clamp<int>(s.TenkiSuu, 0, MaxRows);
    for (int i = 0; i < stations; ++i) {
        for (int c = 1; c <= 5; ++c)
            s.TenkiData(i, c) = 0;
        putListLine(s.stationList, i, s.TitenName(i));
    }
    for (int i = rowsInUse(s.SenpakuSuu, s.shipList) - 1; i >= 0; --i) {
        if (i < s.shipList.count())
            s.shipList.remove(i);
        for (int c = 1; c <= 4; ++c)
            s.SenpakuData(i, c) = 0;
    }
    for (int i = rowsInUse(s.GyogyouSuu, s.fisheryList) - 1; i >= 0; --i) {
        if (i < s.fisheryList.count())
            s.fisheryList.remove(i);
        s.GyogyouData(i, Col::Pressure) = 0;
    }
    while (s.shipList.count() > 0)
        s.shipList.remove(s.shipList.count() - 1);
    while (s.fisheryList.count() > 0)
        s.fisheryList.remove(s.fisheryList.count() - 1);
    // The derived entries go too: with the counts left standing, the erased report's fishery
    // kinds and positions would come back as centres, fronts and ship circles on the next map.
    s.SenpakuSuu = 0;
    s.GyogyouSuu = 0;
    s.TitenLast = s.TenkiSuu;
    for (int k = std::clamp<int>(s.TenkiSuu, 0, MergedListSize); k < MergedListSize; ++k)
        s.TitenName(k).clear();
    s.KansokubiText.clear();
    for (LONG gx = 0; gx <= s.GridMaxX; ++gx)
        for (LONG gy = 0; gy <= s.GridMaxY; ++gy) {
            s.WorkGrid(gx, gy) = 0;
            s.KiatuGrid(gx, gy) = 0;
        }
}

bool mayAddRow(const ProgramState& s, ReportKind kind)
{
    const int own = kind == ReportKind::Ship ? s.shipList.count() : s.fisheryList.count();
    const int merged = s.TenkiSuu + 1 + s.shipList.count() + s.fisheryList.count();
    return own < MaxRows && merged + 1 <= MergedListSize;
}

std::string rowLimitMessage()
{
    return platform::sjis(
        "これ以上は入力できません（各地の天気、船舶、漁業気象の合計は１０１件まで）。");
}

} // namespace nimro10

#include "data/ProgramState.h"

namespace nimro10 {

namespace {

bool sameList(const platform::ItemList& a, const platform::ItemList& b)
{
    return a.items() == b.items() && a.selected() == b.selected();
}

bool sameRows(const ProgramState& a, const ProgramState& b)
{
    return a.TenkiSuu == b.TenkiSuu && a.TenkiData == b.TenkiData && a.SenpakuSuu == b.SenpakuSuu &&
           a.SenpakuData == b.SenpakuData && a.SenpakuIti == b.SenpakuIti &&
           a.GyogyouSuu == b.GyogyouSuu && a.GyogyouSyurui == b.GyogyouSyurui &&
           a.GyogyouIti == b.GyogyouIti && a.GyogyouData == b.GyogyouData;
}

bool sameTablesAndGrid(const ProgramState& a, const ProgramState& b)
{
    return a.TitenName == b.TitenName && a.TenkiIti == b.TenkiIti && a.TizuTen == b.TizuTen &&
           a.TitenIti == b.TitenIti && a.TitenKiatu == b.TitenKiatu && a.TitenLast == b.TitenLast &&
           a.KiatuGrid == b.KiatuGrid && a.WorkGrid == b.WorkGrid && a.CenterMark == b.CenterMark &&
           a.KoutenX == b.KoutenX && a.KoutenY == b.KoutenY && a.HoukouKyori == b.HoukouKyori &&
           a.GridMaxX == b.GridMaxX && a.GridMaxY == b.GridMaxY && a.GridStepX == b.GridStepX &&
           a.GridStepY == b.GridStepY;
}

bool sameSettings(const ProgramState& a, const ProgramState& b)
{
    return a.KiatuScale == b.KiatuScale && a.TouatuKankaku == b.TouatuKankaku &&
           a.TouatuHosei == b.TouatuHosei && a.MonoMode == b.MonoMode && a.WorkText == b.WorkText &&
           a.KansokubiText == b.KansokubiText && a.GazouName == b.GazouName;
}

} // namespace

bool sameData(const ProgramState& a, const ProgramState& b)
{
    return sameRows(a, b) && sameTablesAndGrid(a, b) && sameSettings(a, b) &&
           sameList(a.stationList, b.stationList) && sameList(a.shipList, b.shipList) &&
           sameList(a.fisheryList, b.fisheryList);
}

} // namespace nimro10

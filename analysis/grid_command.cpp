// The schedule of passes that turns the merged point list into a filled, smoothed grid, and the
// small helpers the passes share.
//
// Notation: node (gx, gy), 0..25 each, lies at map pixel (16 gx, 16 gy); pressures are
// hundredths of hPa and 0 means no value. The grid is valid while the corner node (0, 0) holds
// a positive value.

#include "analysis/Analysis.h"
#include "analysis/GridView.h"
#include "analysis/ProgressMark.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <cmath>

namespace nimro10 {

Analysis::Analysis(ProgramState& state, platform::Machine& machine)
    : s(state), m(machine), m_high(platform::sjis("高気圧")), m_low(platform::sjis("低気圧")),
      m_typhoon(platform::sjis("台風")), m_isobar(platform::sjis("等圧線")),
      m_filled(platform::sjis("○")), m_empty(platform::sjis("×")),
      m_pointMark(platform::sjis("ｔ")), m_ringMark(platform::sjis("◆")),
      m_extrapolatedMark(platform::sjis("△")), m_labelHigh(platform::sjis("Ｈ")),
      m_labelLow(platform::sjis("Ｌ")), m_labelTyphoon(platform::sjis("Ｔ")),
      m_waitMessage(platform::sjis("ちょっとまってね。計算中！")),
      m_centreGlyphs(platform::sjis("高低台"))
{
}

// Fishery entries start after the stations, the placeholder and the ships.
LONG Analysis::firstFisheryEntry() const
{
    return std::max<LONG>(s.TenkiSuu + s.SenpakuSuu + 1, 0);
}

LONG Analysis::lastEntry() const
{
    return std::min<LONG>(s.TitenLast, MergedListSize - 1);
}

Analysis::EntryKind Analysis::kindOf(LONG k) const
{
    const std::string& name = s.TitenName(k);
    if (name == m_high)
        return EntryKind::High;
    if (name == m_low)
        return EntryKind::Low;
    if (name == m_typhoon)
        return EntryKind::Typhoon;
    if (name == m_isobar)
        return EntryKind::Isobar;
    return EntryKind::Other;
}

// Prints a mark in the given colour at (row, column), leaving that colour current and the
// cursor after the mark. Cells that already show the mark are not written again, which keeps
// the repeated progress maps cheap; parts off the plane are dropped by the plane.
void Analysis::putMark(int row, int column, std::string_view mark, std::uint8_t colour)
{
    m.text.setColour(colour);
    m.text.locate(row, column + static_cast<int>(mark.size()));
    if (!ProgressMark(mark, colour).shownAt(m.text, row, column))
        m.text.write(row, column, mark, colour, false);
}

void Analysis::present()
{
    m.present();
}

int Analysis::positiveNodes() const
{
    const ConstGridView<LONG> grid(s.KiatuGrid);
    int count = 0;
    for (LONG gx = 0; gx <= 25; ++gx)
        for (LONG gy = 0; gy <= 25; ++gy)
            if (grid(gx, gy) > 0)
                ++count;
    return count;
}

GridOutcome Analysis::computeGrid()
{
    if (m_method == AnalysisMethod::Refined)
        return computeRefinedGrid();
    // A grid the passes cannot finish draws nothing: the text plane gets back what it showed
    // before the progress map.
    const platform::TextPlane shownBefore = m.text;
    TitenSet();
    GridHeikin();
    GridHyouzi();
    present();
    TouatuTenSet();
    GridHokan();
    GridHyouzi();
    present();
    TyuusinWa(4);
    present();
    for (int i = 0; i < 4; ++i)
        GridHokan();
    TyuusinWa(8);
    GridHyouzi();
    present();
    GridHokan();
    // The fill group repeats until enough nodes are filled, and also ends when a repetition
    // adds no node: sparse reports may leave nodes that no pass can ever reach.
    LONG flag = 0;
    for (;;) {
        const int before = positiveNodes();
        GridGaisou(flag);
        GridHokan();
        GridHyouzi();
        present();
        if (flag == -1 || positiveNodes() <= before)
            break;
    }
    GridHeikatu();
    TyuusinWa2(3);
    for (int i = 0; i < 3; ++i)
        GridHeikatu();
    present();
    if (s.KiatuGrid(0, 0) > 0)
        return GridOutcome::Computed;
    m.text = shownBefore;
    present();
    return GridOutcome::TooFewReports;
}

} // namespace nimro10

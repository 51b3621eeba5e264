#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/VScrollBar.h"
#include "tests/platform/ui/UiScript.h"

#include <gtest/gtest.h>

using namespace uitest;
using platform::sjis;
using platform::ui::Border;
using platform::ui::ComboBox;
using platform::ui::ComboKind;
using platform::ui::Form;
using platform::ui::ListBox;
using platform::ui::Rect;
using platform::ui::VScrollBar;

namespace {

// A borderless form at the screen's top-left, so client cells are screen cells.
struct ListRig : Rig {
    Form form{loop, "Lists", "", Rect{0, 0, 25, 80}, Border::None, 7};
    ComboBox& combo = form.add<ComboBox>("Huukou", Rect{0, 0, 19, 12}, 0);
    ListBox& list = form.add<ListBox>("lstFiles", Rect{0, 20, 6, 20}, 1);
    VScrollBar& bar = form.add<VScrollBar>("KiatuVS", Rect{0, 50, 14, 3}, 2, 900, 1070);
    int comboClicks = 0;
    std::vector<int> barValues;

    ListRig()
    {
        for (const char* d : {"北", "北北東", "北東", "東北東", "東"})
            combo.addItem(sjis(d));
        combo.onClick = [this] { ++comboClicks; };
        bar.setValue(1013);
        bar.setLargeChange(10);
        bar.onChange = [this] { barValues.push_back(bar.value()); };
        form.show();
    }
};

TEST(ComboBox, SelectingPutsTheTextInTheEditLineAndTypingMatchesEntries)
{
    ListRig rig;
    // List rows start at row 3 inside the frame.
    rig.script(click(5, 3));
    rig.drain();
    EXPECT_EQ(rig.combo.selectedIndex(), 2);
    EXPECT_EQ(rig.combo.text(), sjis("北東"));
    EXPECT_EQ(rig.row(1).find("│北東 "), 0u);
    rig.script({key(Key::Down), key(Key::Down), key(Key::Up)});
    rig.drain();
    EXPECT_EQ(rig.combo.selectedIndex(), 3);
    EXPECT_EQ(rig.comboClicks, 4);
    rig.script({key(Key::End), typed("x")});
    rig.drain();
    EXPECT_EQ(rig.combo.selectedIndex(), -1);
    rig.script({key(Key::Backspace)});
    rig.drain();
    EXPECT_EQ(rig.combo.selectedIndex(), 3);
}

TEST(ComboBox, ProgramSelectionOfABoundListShowsInTheEditLine)
{
    ListRig rig;
    platform::ItemList rows;
    rows.add(sjis("稚内"));
    rows.add(sjis("旭川"));
    rig.combo.bind(rows);
    rows.select(1);
    EXPECT_EQ(rig.combo.text(), sjis("旭川"));
    rig.combo.setText(sjis("札幌"));
    EXPECT_EQ(rows.selected(), -1);
    EXPECT_EQ(rig.combo.text(), sjis("札幌")); // typed text stays while the list is unchanged
}

// A row list rewritten by the program (a row entered again, rows deleted, data erased) must
// not leave the edit line showing a row that is gone or changed.
TEST(ComboBox, EditLineFollowsProgramChangesOfABoundList)
{
    ListRig rig;
    platform::ItemList rows;
    rows.add(sjis("稚内"));
    rig.combo.bind(rows);
    rows.select(0);
    EXPECT_EQ(rig.combo.text(), sjis("稚内"));
    rows.replace(0, sjis("稚内  北"));
    EXPECT_EQ(rig.combo.text(), sjis("稚内  北"));
    rows.remove(0);
    rows.select(-1);
    EXPECT_EQ(rig.combo.text(), "");
}

TEST(ListBox, KeysAndPressesSelectAndTheListScrollsToTheSelection)
{
    ListRig rig;
    for (int i = 0; i < 10; ++i)
        rig.list.addItem("item" + std::to_string(i));
    rig.list.setFocus();
    rig.script({key(Key::Down), key(Key::End)});
    rig.drain();
    EXPECT_EQ(rig.list.selectedIndex(), 9);
    // Four rows inside the frame: items 6..9 are shown, with the scroll mark on the top row.
    EXPECT_NE(rig.row(1).find("item6"), std::string::npos);
    const platform::TextCell& mark = rig.machine.text.cell(1, 38);
    EXPECT_EQ(mark.kind, platform::CellKind::Line);
    EXPECT_EQ(mark.byte, static_cast<std::uint8_t>(platform::LineGlyph::UpTriangle));
    rig.script(click(2, 25));
    rig.drain();
    EXPECT_EQ(rig.list.selectedIndex(), 7);
    rig.list.removeItem(9);
    rig.list.removeItem(42);
    EXPECT_EQ(rig.list.itemCount(), 9);
}

// A list told to show the end of long items marks the cut with "<" and never starts inside a
// two-byte character; items that fit are shown as they are.
TEST(ListBox, LongItemsCanShowTheirEnd)
{
    ListRig rig;
    rig.list.setLongItems(platform::ui::LongItems::ShowEnd);
    const std::string longItem = "ABCDEFGH" + sjis("天気") + "12345678901234";
    rig.list.addItem(longItem);
    rig.list.addItem("SHORT.CNT");
    rig.loop.repaint();
    EXPECT_NE(rig.row(1).find("│<気12345678901234 │"), std::string::npos) << rig.row(1);
    EXPECT_NE(rig.row(2).find("│SHORT.CNT         │"), std::string::npos) << rig.row(2);
    EXPECT_EQ(rig.list.itemText(0), longItem);
}

TEST(VScrollBar, ArrowsTrackAndDragChangeTheValueWithTheMinimumAtTheTop)
{
    using Kind = platform::MouseEvent::Kind;
    ListRig rig;
    rig.script({click(13, 51), click(0, 51)});
    rig.drain();
    EXPECT_EQ(rig.barValues, (std::vector<int>{1014, 1013}));
    rig.barValues.clear();
    // Track rows 1..12; 1013 of 900..1070 puts the thumb on row 8 (track row 7).
    rig.script({click(2, 51), click(12, 51)});
    rig.drain();
    EXPECT_EQ(rig.barValues, (std::vector<int>{1003, 1013}));
    rig.barValues.clear();
    rig.script({{mouseAt(Kind::Press, 8, 51)},
                {mouseAt(Kind::Motion, 12, 51)},
                {mouseAt(Kind::Motion, 30, 51)},
                {mouseAt(Kind::Release, 30, 51)},
                {mouseAt(Kind::Motion, 1, 51)}});
    rig.drain();
    EXPECT_EQ(rig.barValues, (std::vector<int>{1070}));
    rig.bar.setValue(2000);
    EXPECT_EQ(rig.bar.value(), 1070);
}

} // namespace

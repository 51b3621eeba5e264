#include "platform/ui/Form.h"
#include "tests/platform/ui/UiScript.h"

#include <gtest/gtest.h>

using namespace uitest;
using platform::sjis;
using platform::ui::Border;
using platform::ui::Form;
using platform::ui::Rect;

namespace {

// A main window with two menus: the first holds two commands around a separator and an entry
// with a one-item submenu; the second top entry is a command of its own.
struct MenuRig : Rig {
    Form main{loop, "Main", "Main", Rect{0, 0, 25, 80}, Border::None, 0};
    std::vector<std::string> clicked;

    MenuRig()
    {
        auto& file = main.menu().add("cntFile", sjis("ファイル"));
        file.onClick = [this] { clicked.push_back("cntFile"); };
        file.add("cntLoad", sjis("読みこみ")).onClick = [this] { clicked.push_back("cntLoad"); };
        file.addSeparator("cntS1");
        file.add("cntSave", sjis("保存")).onClick = [this] { clicked.push_back("cntSave"); };
        auto& erase = file.add("cntNew", sjis("データを消す"));
        erase.add("cntNew2", sjis("消えますよｏｋ？")).onClick = [this] {
            clicked.push_back("cntNew2");
        };
        main.menu().add("cntHelp", sjis("説明")).onClick = [this] { clicked.push_back("cntHelp"); };
        main.show();
    }
};

TEST(Menu, ClickingATopEntryOnlyOpensItsMenu)
{
    MenuRig rig;
    rig.script(click(0, 2));
    rig.drain();
    EXPECT_TRUE(rig.clicked.empty());
    EXPECT_TRUE(rig.main.menu().isOpen());
    // The drop-down lists the entries under the bar.
    EXPECT_NE(rig.row(2).find("読みこみ"), std::string::npos);
}

TEST(Menu, MouseChoosesAnEntryAndASubmenuItem)
{
    MenuRig rig;
    // Drop-down rows: frame at 1, entries from row 2: 読みこみ, separator, 保存, データを消す.
    rig.script({click(0, 2), click(4, 3), click(0, 2), click(5, 3)});
    rig.drain();
    ASSERT_EQ(rig.clicked, (std::vector<std::string>{"cntSave"}));
    EXPECT_TRUE(rig.main.menu().isOpen()); // the submenu is open, nothing chosen yet
    const auto submenuRow = rig.row(5);
    const auto at = submenuRow.find("消えますよ");
    ASSERT_NE(at, std::string::npos);
    rig.script(click(5, 30));
    rig.drain();
    EXPECT_EQ(rig.clicked, (std::vector<std::string>{"cntSave", "cntNew2"}));
    EXPECT_FALSE(rig.main.menu().isOpen());
}

TEST(Menu, ClickOnSeparatorOrOutsideChoosesNothing)
{
    MenuRig rig;
    rig.script({click(0, 2), click(3, 3), click(20, 70)});
    rig.drain();
    EXPECT_TRUE(rig.clicked.empty());
    EXPECT_FALSE(rig.main.menu().isOpen());
}

TEST(Menu, KeyboardGrphCursorAndReturnChooseEntries)
{
    MenuRig rig;
    // GRPH, Down (読みこみ), Down (skips the separator to 保存), Return.
    rig.script({key(Key::Grph), key(Key::Down), key(Key::Down), key(Key::Return)});
    // GRPH, Up (last entry, データを消す), Right opens the submenu, Return chooses its item.
    rig.script({key(Key::Grph), key(Key::Up), key(Key::Right), key(Key::Return)});
    // GRPH, Right to the command entry, Return.
    rig.script({key(Key::Grph), key(Key::Right), key(Key::Return)});
    // GRPH, Esc closes without choosing.
    rig.script({key(Key::Grph), key(Key::Down), key(Key::Escape)});
    rig.drain();
    EXPECT_EQ(rig.clicked, (std::vector<std::string>{"cntSave", "cntNew2", "cntHelp"}));
    EXPECT_FALSE(rig.main.menu().isOpen());
}

TEST(Menu, EntriesAreFoundByNameWithoutRegardToCase)
{
    MenuRig rig;
    EXPECT_EQ(&rig.main.menu().item("CNTNEW2"), rig.main.menu().find("cntNew2"));
    EXPECT_THROW(rig.main.menu().item("cntNone"), std::out_of_range);
}

} // namespace

namespace {

// The correction window lies over the whole screen, transparent, and reads presses on the map.
// A press on the menu bar over it opens the menu, as everywhere else, and never reaches the map;
// a press below the bar, or on its row right of the last entry, where the map shows, does.
TEST(Menu, PressOnTheBarOverAMapWindowOpensTheMenuAndLeavesTheMap)
{
    MenuRig rig;
    Form map{rig.loop, "Teisei", "", Rect{0, 0, 25, 80}, Border::None, 0};
    std::vector<std::pair<int, int>> presses;
    map.onMouseDown = [&](const platform::ui::FormMouse& m) {
        presses.emplace_back(m.column, m.row);
    };
    map.show();
    rig.script({click(0, 2)});
    rig.drain();
    EXPECT_TRUE(presses.empty());
    EXPECT_TRUE(rig.main.menu().isOpen());
    EXPECT_TRUE(rig.clicked.empty());
    rig.script({platform::KeyEvent{platform::Key::Escape, 0, platform::ModNone}});
    rig.script({click(0, 60), click(5, 10)});
    rig.drain();
    EXPECT_FALSE(rig.main.menu().isOpen());
    EXPECT_EQ(presses, (std::vector<std::pair<int, int>>{{60, 0}, {10, 5}}));
    EXPECT_TRUE(rig.clicked.empty());
}

} // namespace

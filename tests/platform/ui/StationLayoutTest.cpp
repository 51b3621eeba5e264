#include "platform/text/TextDump.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/VScrollBar.h"
#include "tests/platform/ui/UiScript.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace uitest;
using platform::sjis;
using namespace platform::ui;

namespace {

// A form laid out as the station weather form: framed below the menu row, 24 rows high, with
// its controls at their cells, a few rows in its list and the first field focused.
void buildStationForm(Form& f)
{
    f.add<TextBox>("kansokubi", Rect{0, 0, 3, 30}, "", 8);
    f.add<CommandButton>("Tugi", Rect{0, 39, 3, 17}, sjis("データ入力"), 5);
    f.add<CommandButton>("Setumei", Rect{0, 60, 3, 9}, sjis("説明"), 10);
    f.add<CommandButton>("Modoru", Rect{0, 70, 3, 8}, sjis("もどる"), 11);
    auto& rows = f.add<ComboBox>("KansokuData", Rect{3, 0, 19, 37}, 12);
    for (const char* name : {"稚内", "旭川", "網走", "札幌"})
        rows.addItem(sjis(name));
    rows.setSelectedIndex(0);
    auto& huukou = f.add<ComboBox>("Huukou", Rect{3, 37, 19, 10}, 0);
    for (const char* d : {"北", "北北東", "北東", "東北東", "東", "東南東", "南東", "南南西"})
        huukou.addItem(sjis(d));
    huukou.setSelectedIndex(7);
    f.add<Label>("Label1", Rect{3, 48, 1, 5}, sjis("風力"));
    f.add<TextBox>("Huuryoku", Rect{4, 48, 3, 5}, "0", 1);
    f.add<VScrollBar>("HuuryokuVS", Rect{7, 49, 14, 3}, 9, 0, 12);
    auto& tenki = f.add<ComboBox>("Tenki", Rect{3, 53, 19, 10}, 2);
    for (const char* t : {"快晴", "晴れ", "曇り"})
        tenki.addItem(sjis(t));
    tenki.setSelectedIndex(0);
    f.add<TextBox>("Kiatu", Rect{4, 64, 3, 7}, "1013", 3);
    f.add<Label>("Label2", Rect{3, 65, 1, 5}, sjis("気圧"));
    f.add<VScrollBar>("KiatuVS", Rect{7, 66, 14, 3}, 6, 900, 1070).setValue(1013);
    f.add<TextBox>("Ondo", Rect{4, 71, 3, 6}, "20", 4);
    f.add<Label>("Label3", Rect{3, 72, 1, 5}, sjis("気温"));
    f.add<VScrollBar>("OndoVS", Rect{7, 73, 14, 3}, 7, -40, 40).setValue(20);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(StationLayout, FormDrawnFromTheControlTableMatchesTheTextDump)
{
    Rig rig;
    Form main(rig.loop, "Nimro10", "Nimro10", Rect{0, 0, 25, 80}, Border::None, 0);
    for (const char* caption : {"ファイル", "データ入力", "天気図", "気象衛星画像", "終了"})
        main.menu().add(caption, sjis(caption)).add("item", "item");
    main.menu().add("cntHelp", sjis("説明する？"));
    Form form(rig.loop, "Tenki_Nyuuryoku", sjis("気象データの入力"), Rect{1, 0, 24, 80});
    buildStationForm(form);
    main.show();
    form.show();
    rig.loop.repaint();

    const std::string dump =
        platform::dumpText(rig.machine.text) + "\n" + platform::dumpAttributes(rig.machine.text);
    const std::string path = std::string(NIMRO_TEST_DIR) + "/platform/ui/station_form.dump";
    if (std::getenv("NIMRO_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << dump;
        GTEST_SKIP() << "rewrote " << path;
    }
    EXPECT_EQ(dump, readFile(path)) << "actual dump:\n" << dump;
}

} // namespace

// The row tables hold 101 rows of each kind and the merged point list 101 entries in all
// (the stations, one placeholder, the ships and the fishery rows). Whatever the user types or
// loads, nothing goes past them: the row or the command is refused with a message.
#include "analysis/Analysis.h"
#include "data/report_rows.h"
#include "platform/text/Sjis.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "tests/reliability/ReliabilityRig.h"

#include <gtest/gtest.h>
#include <string>

namespace reliability {
namespace {

using platform::sjis;

// An observation file with this many station lines and no ships or fishery rows.
std::string observationFile(int stations)
{
    std::string text = sjis("各地の天気, ") + std::to_string(stations) + " \r\n";
    text += sjis(" 地 名　　　風向　風力　天気　 気圧　気温") + "\r\n";
    for (int i = 0; i < stations; ++i)
        text += sjis("石垣島    ,      ,  0 ,不明  , 1012 ,  25") + "\r\n";
    text += "\r\n" + sjis("船舶の報告, 0 ") + "\r\n";
    text += sjis(" 北緯 東経   風向   風力  天気　気圧") + "\r\n";
    text += "\r\n" + sjis("漁業気象, 0 ") + "\r\n";
    text += sjis("  種 類 　北緯　東経　 気圧");
    return text;
}

// An isobar file of a flat 1012 hPa grid and this many lows.
std::string isobarFile(int entries)
{
    std::string text;
    for (int gy = 0; gy < 26; ++gy)
        for (int gx = 0; gx < 26; ++gx)
            text += std::string(" 101200 ") + (gx < 25 ? "," : "\r\n");
    text += " " + std::to_string(entries) + " \r\n";
    for (int i = 0; i < entries; ++i)
        text += sjis("低気圧, 200 , 200 ") + "\r\n";
    return text;
}

void loadStations(Rig& r, int stations)
{
    r.disk.addFile("DATA/ROWS.DAT", observationFile(stations));
    r.answer("DATA/ROWS.DAT");
    r.main().cntLoad_Click();
}

platform::ui::Form& openForm(Rig& r, bool ship)
{
    if (ship)
        r.main().cntSenpaku_Click();
    else
        r.main().cntGyogyou_Click();
    return ship ? r.app->shipForm() : r.app->fisheryForm();
}

int rowsOf(Rig& r, bool ship)
{
    return ship ? r.state().shipList.count() : r.state().fisheryList.count();
}

// Pressing the enter button again and again fills the table up to the merged list's limit;
// every press beyond it (the 102nd row among them) is refused with the limit message and
// changes nothing.
TEST(RowBounds, EnteringRowsBeyondTheLimitIsRefusedWithAMessage)
{
    struct Case {
        int stations;
        bool ship;
        int accepted;
    };
    const Case cases[] = {
        {54, true, 46},
        {54, false, 46},
        {0, true, 100},
        {0, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.stations << " stations, " << (c.ship ? "ship" : "fishery") << " form");
        Rig r;
        if (c.stations != 54)
            loadStations(r, c.stations);
        platform::ui::Form& form = openForm(r, c.ship);
        const int shown = r.messageCount();
        for (int press = 0; press < c.accepted; ++press)
            form.button("Tugi").click();
        ASSERT_EQ(rowsOf(r, c.ship), c.accepted);
        ASSERT_EQ(r.messageCount(), shown);
        const nimro10::ProgramState full = r.state();
        for (int press = 0; press < 102 - c.accepted; ++press)
            form.button("Tugi").click();
        EXPECT_EQ(r.messageCount(), shown + 102 - c.accepted);
        EXPECT_EQ(r.lastMessage(), nimro10::rowLimitMessage());
        EXPECT_TRUE(nimro10::sameData(full, r.state()));
        form.button("Modoru").click();
        EXPECT_EQ(c.ship ? r.state().SenpakuSuu : r.state().GyogyouSuu, c.accepted);
    }
}

// Report sets whose merged list would run past its 101 entries: an isobar file with too many
// entries, ships typed in over the entries of a loaded isobar file, and a save that would
// take back the station lines of the list over a short station section. Each is refused with
// a message and leaves the data as they were.
TEST(MergedListBounds, ReportSetBeyondTheMergedListIsRefused)
{
    struct Case {
        const char* what;
        void (*prepare)(Rig&);
        void (*command)(Rig&);
    };
    const Case cases[] = {
        {"isobar file with 47 entries after 54 stations",
         [](Rig& r) { r.disk.addFile("DATA/MANY.CNT", isobarFile(47)); },
         [](Rig& r) {
             r.answer("DATA/MANY.CNT");
             r.main().cntTLoad_Click();
         }},
        {"46 ships typed over 46 isobar file entries",
         [](Rig& r) {
             r.disk.addFile("DATA/FULL.CNT", isobarFile(46));
             r.answer("DATA/FULL.CNT");
             r.main().cntTLoad_Click();
             platform::ui::Form& ships = openForm(r, true);
             for (int i = 0; i < 46; ++i)
                 ships.button("Tugi").click();
             ships.button("Modoru").click();
             r.prompts.clearMessages();
         },
         [](Rig& r) { r.main().cntTouatu2_Click(); }},
        {"saving 100 ships typed after a file of no stations",
         [](Rig& r) {
             loadStations(r, 0);
             platform::ui::Form& ships = openForm(r, true);
             for (int i = 0; i < 100; ++i)
                 ships.button("Tugi").click();
             ships.button("Modoru").click();
             r.prompts.clearMessages();
         },
         [](Rig& r) {
             r.answer("DATA/SHIPS.DAT");
             r.main().cntSave_Click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        c.prepare(r);
        r.prompts.clearMessages();
        const nimro10::ProgramState before = r.state();
        c.command(r);
        ASSERT_EQ(r.messageCount(), 1);
        EXPECT_EQ(r.prompts.messages().back().title, sjis("注　意"));
        EXPECT_TRUE(nimro10::sameData(before, r.state()));
        EXPECT_LE(r.state().TitenLast, nimro10::MergedListSize - 1);
        EXPECT_EQ(r.disk.file("DATA/SHIPS.DAT"), nullptr);
    }
}

} // namespace
} // namespace reliability

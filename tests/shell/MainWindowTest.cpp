#include "platform/graphics/Palette.h"
#include "platform/text/Sjis.h"
#include "platform/text/TextDump.h"
#include "shell/help_pages.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/Golden.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::sjis;
using platform::ui::Answer;
using platform::ui::Buttons;
using shell_test::TestApp;

// A start-up value off by one (the interval in hPa instead of hundredths, a row count left
// from the table) changes every later map.
TEST(MainWindow, StartUpStateHoldsTheStartValues)
{
    TestApp t;
    const auto& s = t.state();
    struct Case {
        const char* what;
        double actual;
        double expected;
    };
    const Case cases[] = {
        {                  "GridMaxX",double(s.GridMaxX),25                                                                     },
        {                  "GridMaxY",            double(s.GridMaxY),  25},
        {                 "GridStepX",           double(s.GridStepX),  16},
        {                 "GridStepY",           double(s.GridStepY),  16},
        {                  "TenkiSuu",            double(s.TenkiSuu),  54},
        {                 "TitenLast",           double(s.TitenLast),   0},
        {                "KiatuScale",          double(s.KiatuScale), 100},
        {             "TouatuKankaku",       double(s.TouatuKankaku), 200},
        {               "TouatuHosei",         double(s.TouatuHosei), 100},
        {                  "MonoMode",            double(s.MonoMode),   0},
        {  "station 53 x (富士山)",          double(s.TenkiIti(53, 0)),0},
        {  "station 53 y (富士山)",          double(s.TenkiIti(53, 1)),   0},
        {        "station list lines", double(s.stationList.count()),  54                             },
        {           "ship list lines",    double(s.shipList.count()),   0},
        {        "fishery list lines", double(s.fisheryList.count()),   0                             },
        {        "grid corner (flag)",          double(s.KiatuGrid(0, 0)),0},
        {"entry forms shown at start",
         double(t.app->stationForm().visible() + t.app->shipForm().visible() +
         t.app->fisheryForm().visible()),
         0                                                        },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
    EXPECT_EQ(s.stationList.item(0).substr(0, s.TitenName(0).size()), s.TitenName(0));
    EXPECT_TRUE(t.app->stationForm().loaded());
}

// The introduction must greet once, with its exact text, and never come back with a command.
TEST(MainWindow, IntroductionIsShownOnceBeforeAnyCommand)
{
    TestApp t;
    ASSERT_EQ(t.prompts.shown.size(), 1u);
    EXPECT_EQ(t.prompts.shown[0].title, sjis("はじめに"));
    EXPECT_EQ(t.prompts.shown[0].buttons, Buttons::Ok);
    const std::string& text = t.prompts.shown[0].text;
    EXPECT_EQ(text.substr(0, 6), sjis("  この"));
    EXPECT_EQ(text.substr(text.size() - 14), sjis("して下さい。\r\n"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14);
    t.main().cntTizu_Click();
    t.app->start();
    EXPECT_EQ(t.prompts.shown.size(), 1u);
}

struct MenuCase {
    int level;
    const char* caption; // nullptr for a separator
    const char* control;
};

// The menu as the user must find it. A swapped control name runs the wrong command; a
// caption typed differently is not what the help pages talk about.
const MenuCase ExpectedMenu[] = {
    {1,                      "ファイル",     "cntFile"},
    {2, "気象観測データ読みこみ",     "cntLoad"},
    {2,       "気象観測データ保存",     "cntSave"},
    {2,       "気象観測データ削除",      "cntDel"},
    {2,                             nullptr,       "cntS1"},
    {2,    "等圧線データ読みこみ",    "cntTLoad"},
    {2,          "等圧線データ保存",    "cntTSave"},
    {2,          "等圧線データ削除",     "cntTDel"},
    {1,                   "データ入力",    "cntInput"},
    {2,                   "各地の天気",    "cntTenki"},
    {2,                   "船舶の報告",  "cntSenpaku"},
    {2,                      "漁業気象",  "cntGyogyou"},
    {2,                             nullptr,       "cntS2"},
    {2,                "データを消す",      "cntNew"},
    {3,          "消えますよｏｋ？",     "cntNew2"},
    {1,                         "天気図",     "cntLine"},
    {2,             "画面をきれいに",      "cntCls"},
    {2,                   "地図を表示",     "cntTizu"},
    {2,                "等圧線の表示",  "cntTouatu2"},
    {2,             "天気記号の表示",    "cntKigou"},
    {2,                   "風力の表示", "cntHuuryoku"},
    {2,                   "前線の表示",   "cntZensen"},
    {2,                             nullptr,       "cntS4"},
    {2,             "気圧の立体表示",   "cntRittai"},
    {2,       "等圧線の修正、保存",   "cntSyusei"},
    {2,          "等圧線の連続表示",  "cntRenzoku"},
    {1,                "気象衛星画像",      "cntHim"},
    {2,                   "雲の断面図",   "cntDanmen"},
    {2,                "モノクロ表示",     "cntMono"},
    {2,                   "カラー表示",    "cntColor"},
    {2,                             nullptr,       "cntS3"},
    {2,                "画像読みこみ", "cntHimawari"},
    {2,                   "画像の保存",    "cntGazou"},
    {2,                   "画像の削除",     "cntGDel"},
    {1,                            "終了",      "cntEnd"},
    {2,                   "終了ｏｋ？",     "entEnd2"},
    {1,                   "説明する？",     "cntHelp"},
};

void flatten(const platform::ui::MenuItem& item, int level, std::vector<MenuCase>& out,
             std::vector<std::string>& captions)
{
    for (const auto& child : item.items()) {
        captions.push_back(platform::sjisToUtf8(child->caption()));
        out.push_back({level, child->isSeparator() ? nullptr : "", child->name().c_str()});
        flatten(*child, level + 1, out, captions);
    }
}

TEST(MainWindow, MenuTreeHasTheCaptionsAndControlsInOrder)
{
    TestApp t;
    auto& form = t.main().form();
    EXPECT_EQ(form.caption(), "Nimro10");
    EXPECT_EQ(form.background(), 0);
    EXPECT_EQ(form.bounds().height, 25);
    EXPECT_EQ(form.bounds().width, 80);
    // Walk the bar through its top entries (the root is not reachable otherwise).
    std::vector<MenuCase> actual;
    std::vector<std::string> captions;
    for (const MenuCase& top : ExpectedMenu) {
        if (top.level != 1)
            continue;
        auto& item = form.menu().item(top.control);
        captions.push_back(platform::sjisToUtf8(item.caption()));
        actual.push_back({1, "", item.name().c_str()});
        flatten(item, 2, actual, captions);
    }
    ASSERT_EQ(actual.size(), std::size(ExpectedMenu));
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const MenuCase& e = ExpectedMenu[i];
        EXPECT_EQ(actual[i].level, e.level) << e.control;
        EXPECT_STREQ(actual[i].control, e.control);
        if (e.caption)
            EXPECT_EQ(captions[i], e.caption) << e.control;
        else
            EXPECT_EQ(actual[i].caption, nullptr) << e.control << " is a separator";
    }
}

// Answering No on page 2 must end the help: pages 3 and 4 would otherwise follow.
TEST(MainWindow, HelpChainEndsOnNoAtPageTwo)
{
    TestApp t;
    t.prompts.shown.clear();
    t.prompts.answers = {Answer::Yes, Answer::No};
    t.main().cntHelp_Click();
    ASSERT_EQ(t.prompts.shown.size(), 2u);
    EXPECT_EQ(t.prompts.shown[0].title, sjis("メニュー説明(1/4)"));
    EXPECT_EQ(t.prompts.shown[1].title, sjis("メニュー説明(2/4)"));
    EXPECT_EQ(t.prompts.shown[1].buttons, Buttons::YesNo);
}

TEST(MainWindow, HelpChainOfYesShowsFourPagesEndingWithOk)
{
    TestApp t;
    t.prompts.shown.clear();
    t.prompts.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
    t.main().cntHelp_Click();
    ASSERT_EQ(t.prompts.shown.size(), 4u);
    EXPECT_EQ(t.prompts.shown[3].title, sjis("メニュー説明 (4/4)"));
    EXPECT_EQ(t.prompts.shown[3].buttons, Buttons::Ok);
    for (std::size_t page = 0; page < 3; ++page)
        EXPECT_NE(t.prompts.shown[page].text.find(sjis("　　つぎの説明を表示しますか？\r\n")),
                  std::string::npos)
            << "page " << page + 1;
}

// After erasing, nothing of the loaded report may survive: not a list line, not the grid.
TEST(MainWindow, EraseDataEmptiesListsRowsAndGrid)
{
    TestApp t;
    t.loadSample("WINTER.DAT");
    ASSERT_GT(t.state().shipList.count(), 0);
    t.prompts.answers = {Answer::Yes};
    t.main().cntTouatu2_Click();
    ASSERT_GT(t.state().KiatuGrid(0, 0), 0);
    t.main().cntNew2_Click();
    const auto& s = t.state();
    EXPECT_EQ(s.shipList.count(), 0);
    EXPECT_EQ(s.fisheryList.count(), 0);
    ASSERT_EQ(s.stationList.count(), 54);
    for (int i = 0; i < 54; ++i)
        EXPECT_EQ(s.stationList.item(i), s.TitenName(i)) << "station " << i;
    EXPECT_EQ(s.TenkiData(0, 4), 0);
    EXPECT_EQ(s.KiatuGrid(12, 12), 0);
    t.prompts.shown.clear();
    t.main().cntRittai_Click();
    ASSERT_EQ(t.prompts.shown.size(), 1u);
    EXPECT_EQ(t.prompts.shown[0].title, sjis("注　意"));
}

// The 3-D view of an empty grid would draw a mesh far below the plane; it must refuse.
TEST(MainWindow, ThreeDViewRefusesWithoutGrid)
{
    TestApp t;
    t.prompts.shown.clear();
    t.main().cntRittai_Click();
    ASSERT_EQ(t.prompts.shown.size(), 1u);
    EXPECT_EQ(t.prompts.shown[0].text,
              sjis("「天気図」の「等圧線」で計算してから\r\n「立体表示」を選んでください。"));
    EXPECT_EQ(t.prompts.shown[0].buttons, Buttons::Ok);
    EXPECT_EQ(t.state().MonoMode, 0) << "nothing drawn";
}

// A second isobar command must only redraw; a grid recomputed each time would throw away the
// user's corrections. Opening an entry form makes it compute again.
TEST(MainWindow, IsobarsTwiceComputesOnceUntilAnEntryFormOpens)
{
    TestApp t;
    t.loadSample("WINTER.DAT");
    t.main().cntTouatu2_Click();
    ASSERT_GT(t.state().KiatuGrid(0, 0), 0);
    const auto computed = t.state().KiatuGrid(5, 5);
    t.state().KiatuGrid(5, 5) = 99999; // a value no computation gives
    t.main().cntTouatu2_Click();
    EXPECT_EQ(t.state().KiatuGrid(5, 5), 99999);
    t.main().cntTenki_Click();
    EXPECT_EQ(t.state().KiatuGrid(0, 0), 0);
    t.main().cntTouatu2_Click();
    EXPECT_EQ(t.state().KiatuGrid(5, 5), computed);
}

struct IsobarCheckCase {
    const char* what;
    int stationPressures;
    std::vector<Answer> answers;
    const char* expectedText; // the box shown (UTF-8)
    bool computes;
};

TEST(MainWindow, IsobarCommandChecksThePressuresFirst)
{
    const IsobarCheckCase cases[] = {
        {      "no pressure",0,            {},  "気圧が入力されていません", false                                                },
        { "19 pressures, No",
         19,  {Answer::No},
         "データの数が少ないですが\r\n等圧線を描きますか", false                             },
        {"19 pressures, Yes",
         19, {Answer::Yes},
         "データの数が少ないですが\r\n等圧線を描きますか",  true                             },
        {     "20 pressures", 20,            {},                                                    nullptr,  true},
    };
    for (const auto& c : cases) {
        TestApp t;
        for (int i = 0; i < c.stationPressures; ++i)
            t.state().TenkiData(i, 4) = static_cast<float>(1000 + i);
        t.prompts.shown.clear();
        t.prompts.answers = {c.answers.begin(), c.answers.end()};
        t.main().cntTouatu2_Click();
        if (c.expectedText) {
            ASSERT_GE(t.prompts.shown.size(), 1u) << c.what;
            EXPECT_EQ(t.prompts.shown[0].text, sjis(c.expectedText)) << c.what;
        } else {
            EXPECT_TRUE(t.prompts.shown.empty()) << c.what;
        }
        EXPECT_EQ(t.state().KiatuGrid(0, 0) > 0, c.computes) << c.what;
    }
}

// More rows than the merged list holds would write past its end.
TEST(MainWindow, IsobarCommandRefusesAnOverfullPointList)
{
    TestApp t;
    for (int i = 0; i < 54; ++i)
        t.state().TenkiData(i, 4) = 1010;
    for (int i = 0; i < 50; ++i)
        t.state().shipList.add("x");
    t.state().SenpakuSuu = 50;
    t.prompts.shown.clear();
    t.main().cntTouatu2_Click();
    ASSERT_EQ(t.prompts.shown.size(), 1u);
    EXPECT_EQ(t.prompts.shown[0].title, sjis("注　意"));
    EXPECT_EQ(t.state().KiatuGrid(0, 0), 0);
}

// Deleting offers the dialog again after each file until it is cancelled, and asks nothing.
TEST(MainWindow, DeleteCommandsRepeatUntilCancelled)
{
    const std::vector<std::pair<const char*, void (nimro10::Nimro10::*)()>> commands = {
        { "cntDel",  &nimro10::Nimro10::cntDel_Click},
        {"cntTDel", &nimro10::Nimro10::cntTDel_Click},
    };
    for (const auto& [name, command] : commands) {
        TestApp t;
        t.disk.addFile("A.DAT", "a");
        t.disk.addFile("B.CNT", "b");
        t.disk.addFile("C.DAT", "c");
        t.prompts.shown.clear();
        t.prompts.files = {"A.DAT", "b.cnt"};
        (t.main().*command)();
        EXPECT_EQ(t.disk.filePaths(), std::vector<std::string>{"C.DAT"}) << name;
        EXPECT_TRUE(t.prompts.shown.empty()) << name;
    }
}

TEST(MainWindow, MapMatchesGolden)
{
    TestApp t;
    t.main().cntTizu_Click();
    EXPECT_EQ(t.state().MonoMode, 1);
    testing_support::expectPageMatchesGolden(t.app->machine().graphics, 0, "shell/map",
                                             {0, 0, 400, 400});
}

TEST(MainWindow, MenuBarReadsAsOnScreen)
{
    TestApp t;
    t.app->loop().repaint();
    const std::string dump = platform::dumpText(t.app->machine().text);
    EXPECT_EQ(dump.substr(0, dump.find('\n')),
              " ファイル データ入力 天気図 気象衛星画像 終了 説明する？");
}

// Switching palettes must change how pixels look, never the pixels themselves.
TEST(MainWindow, PaletteSwitchingKeepsEveryPixel)
{
    TestApp t;
    t.main().cntTizu_Click();
    auto& g = t.app->machine().graphics;
    const auto pixels = [&g] {
        std::vector<platform::BitPlane> planes;
        for (int bit = 0; bit < 4; ++bit)
            planes.push_back(g.bitPlane(0, bit));
        return planes;
    };
    const auto before = pixels();
    t.main().cntMono_Click();
    EXPECT_EQ(t.state().MonoMode, -1);
    EXPECT_EQ(g.palette(), platform::GreyPalette);
    EXPECT_EQ(pixels(), before);
    t.main().cntColor_Click();
    EXPECT_EQ(t.state().MonoMode, 0);
    EXPECT_EQ(g.palette(), platform::DefaultPalette);
    EXPECT_EQ(pixels(), before);
}

} // namespace

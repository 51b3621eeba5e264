#include "forms/entry_rows.h"
#include "platform/compose/Compose.h"
#include "platform/graphics/Palette.h"
#include "platform/text/Sjis.h"
#include "platform/text/TextDump.h"
#include "shell/help_pages.h"
#include "shell/menu_tree.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/Golden.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::sjis;
using platform::ui::Answer;
using platform::ui::Buttons;
using shell_test::TestApp;

// The load event builds the entry forms' row lists from the start-up state and keeps the forms
// hidden; the start values themselves belong to the state's own tests.
TEST(MainWindow, LoadBuildsTheRowListsAndKeepsTheEntryFormsHidden)
{
    TestApp t;
    const auto& s = t.state();
    EXPECT_EQ(s.stationList.count(), 54);
    EXPECT_EQ(s.shipList.count(), 0);
    EXPECT_EQ(s.fisheryList.count(), 0);
    EXPECT_EQ(s.MonoMode, 0);
    EXPECT_EQ(s.stationList.item(0).substr(0, s.TitenName(0).size()), s.TitenName(0));
    EXPECT_TRUE(t.app->stationForm().loaded());
    EXPECT_FALSE(t.app->stationForm().visible());
    EXPECT_FALSE(t.app->shipForm().visible());
    EXPECT_FALSE(t.app->fisheryForm().visible());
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

// What went wrong at start-up with the work folder is told in the window, after the greeting,
// where a user started from the desktop sees it.
TEST(MainWindow, StartUpNoticesAreToldInTheWindowAfterTheGreeting)
{
    platform::HeadlessBackend backend;
    platform::dosfs::MemoryFileSystem disk;
    shell_test::AnsweringPrompts prompts;
    nimro10::ApplicationSetup setup;
    setup.backend = &backend;
    setup.fileSystem = &disk;
    setup.prompts = &prompts;
    setup.notices = {sjis("作業フォルダ「/h/Nimro10」が見つかりません。"), sjis("二つ目")};
    nimro10::Application app(std::move(setup));
    app.start();
    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.shown[0].title, sjis("はじめに"));
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(prompts.shown[i].title, sjis("注　意"));
        EXPECT_EQ(prompts.shown[i].buttons, Buttons::Ok);
    }
    EXPECT_EQ(prompts.shown[1].text, sjis("作業フォルダ「/h/Nimro10」が見つかりません。"));
    EXPECT_EQ(prompts.shown[2].text, sjis("二つ目"));
}

// The menu item and everything below it, one line each: two blanks of indent per level below
// the bar, the caption ("-" for a separator) and the control's name.
void dumpMenu(const platform::ui::MenuItem& item, int level, std::string& out)
{
    out += std::string(static_cast<std::size_t>(2 * (level - 1)), ' ');
    out += item.isSeparator() ? std::string("-") : platform::sjisToUtf8(item.caption());
    out += "  " + item.name() + "\n";
    for (const auto& child : item.items())
        dumpMenu(*child, level + 1, out);
}

// The menu as the user must find it. A swapped control name runs the wrong command; a
// caption typed differently is not what the help pages talk about.
TEST(MainWindow, MenuTreeHasTheCaptionsAndControlsInOrder)
{
    TestApp t;
    auto& form = t.main().form();
    EXPECT_EQ(form.caption(), "Nimro10");
    EXPECT_EQ(form.background(), 0);
    EXPECT_EQ(form.bounds().height, 25);
    EXPECT_EQ(form.bounds().width, 80);
    // The bar's entries are reached by name; the bar itself reads as on screen (below).
    std::string dump;
    for (const nimro10::MenuRow& row : nimro10::mainMenuRows())
        if (row.level == 1)
            dumpMenu(form.menu().item(row.control), 1, dump);
    testing_support::expectTextMatchesGolden(dump, "shell/menu_tree");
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

// Three stations typed in, isobars, fronts, symbols and wind drawn and the isobars saved:
// the picture and the isobar file.
struct SessionResult {
    std::array<platform::BitPlane, 4> picture; // page 0
    std::string isobarFile;
};

SessionResult threeStationsDrawnAndSaved(TestApp& t)
{
    for (const char* pressure : {"1002", "1008", "1016"}) {
        nimro10::StationFields f;
        f.force = "3";
        f.directionText = sjis("北");
        f.weatherText = sjis("晴れ");
        f.weather = 1;
        f.pressure = pressure;
        f.temperature = "10";
        nimro10::enterStationRow(t.state(), f);
    }
    t.prompts.answers = {Answer::Yes};
    t.main().cntCls_Click();
    t.main().cntTizu_Click();
    t.main().cntTouatu2_Click();
    t.main().cntZensen_Click();
    t.main().cntKigou_Click();
    t.main().cntHuuryoku_Click();
    t.prompts.files = {"X.CNT"};
    t.main().cntTSave_Click();
    SessionResult r;
    for (int bit = 0; bit < 4; ++bit)
        r.picture[static_cast<std::size_t>(bit)] = t.app->machine().graphics.bitPlane(0, bit);
    EXPECT_TRUE(t.disk.readFile("X.CNT", r.isobarFile));
    return r;
}

// After erasing a loaded report, nothing of it comes back: the next map and isobar file are
// those of a program that never saw it.
TEST(MainWindow, ErasedReportLeavesNoCentreFrontOrShipBehind)
{
    TestApp fresh;
    const SessionResult expected = threeStationsDrawnAndSaved(fresh);
    TestApp t;
    t.loadSample("WINTER.DAT");
    t.prompts.answers = {Answer::Yes};
    t.main().cntTouatu2_Click();
    t.main().cntNew2_Click();
    const SessionResult after = threeStationsDrawnAndSaved(t);
    EXPECT_TRUE(after.isobarFile == expected.isobarFile) << "the isobar file differs";
    EXPECT_TRUE(after.picture == expected.picture) << "the map differs";
    EXPECT_EQ(t.state().SenpakuSuu, 0);
    EXPECT_EQ(t.state().GyogyouSuu, 0);
}

// The isobar load hides the forms only once a file is chosen: its dialog, and a caution about
// the file, are shown over the forms, and the forms come back in every case.
TEST(MainWindow, IsobarLoadHidesTheFormsAfterItsDialog)
{
    struct Case {
        const char* what;
        const char* file; // nullptr cancels
        std::string bytes;
        std::size_t asked;
    };
    const Case cases[] = {
        {"cancelled", nullptr, "", 1},
        {"missing file", "NONE.CNT", "", 2},
        {"bad file", "BAD.CNT", "no isobars\r\n", 2},
    };
    for (const Case& c : cases) {
        TestApp t;
        if (!c.bytes.empty())
            t.disk.addFile(c.file, c.bytes);
        if (c.file)
            t.prompts.files = {c.file};
        std::vector<bool> hiddenWhenAsked;
        t.prompts.whenAsked = [&] { hiddenWhenAsked.push_back(t.app->loop().allHidden()); };
        t.main().cntTLoad_Click();
        EXPECT_EQ(hiddenWhenAsked, std::vector<bool>(c.asked, false)) << c.what;
        EXPECT_FALSE(t.app->loop().allHidden()) << c.what;
    }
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

// With the correction or the cross-section window open (armed: 気圧　＋, 南北の断面図), a press on
// the menu bar opens the menu (left button) or does nothing (right button), and never touches
// the map under it: no node is corrected, no profile drawn. A press below the bar does.
TEST(MainWindow, MenuBarOverAMapWindowNeverChangesTheMap)
{
    struct Case {
        const char* what;
        void (nimro10::Nimro10::*open)();
    };
    const Case cases[] = {
        {"correction", &nimro10::Nimro10::cntSyusei_Click},
        {"cross-section", &nimro10::Nimro10::cntDanmen_Click},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestApp t;
        t.loadSample("WINTER.DAT");
        t.main().cntTouatu2_Click();
        (t.main().*c.open)();
        t.state().WorkText = "+"; // the window's first mode button
        const auto map = [&t] {
            std::vector<long> values{static_cast<long>(t.app->machine().graphics.revision())};
            for (int y = 0; y <= 30; ++y)
                for (int x = 0; x <= 30; ++x)
                    values.push_back(t.state().KiatuGrid(x, y));
            return values;
        };
        const std::vector<long> before = map();
        const auto press = [&t](int x, int y, platform::MouseButton button) {
            platform::MouseEvent mouse;
            mouse.button = button;
            mouse.x_px = x;
            mouse.y_px = y;
            t.app->loop().dispatch(mouse);
            mouse.kind = platform::MouseEvent::Kind::Release;
            t.app->loop().dispatch(mouse);
        };
        for (const int x : {4, 20, 300, 440}) {
            press(x, 8, platform::MouseButton::Right);
            EXPECT_EQ(map(), before) << "right at " << x;
        }
        press(20, 8, platform::MouseButton::Left);
        EXPECT_EQ(map(), before);
        EXPECT_TRUE(t.app->mainWindow().form().menu().isOpen());
        t.app->loop().dispatch(platform::KeyEvent{platform::Key::Escape, 0, platform::ModNone});
        press(200, 200, platform::MouseButton::Right);
        EXPECT_NE(map(), before) << "a press on the map acts on it";
    }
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
        {"no pressure", 0, {}, "気圧が入力されていません", false},
        {"19 pressures, No",
         19,
         {Answer::No},
         "データの数が少ないですが\r\n等圧線を描きますか",
         false},
        {"19 pressures, Yes",
         19,
         {Answer::Yes},
         "データの数が少ないですが\r\n等圧線を描きますか",
         true},
        {"20 pressures", 20, {}, nullptr, true},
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

// Too few reports for a grid: the command refuses, and the screen (the map, its palette and the
// text plane) is what it was before the command, both while the refusal is shown and after.
TEST(MainWindow, IsobarRefusalLeavesThePictureAsItWas)
{
    struct Case {
        const char* what;
        std::vector<void (nimro10::Nimro10::*)()> before;
    };
    const Case cases[] = {
        {"map", {&nimro10::Nimro10::cntTizu_Click}},
        {"grey map", {&nimro10::Nimro10::cntTizu_Click, &nimro10::Nimro10::cntMono_Click}},
        {"cleared screen", {&nimro10::Nimro10::cntCls_Click}},
    };
    for (const Case& c : cases) {
        TestApp t;
        for (const auto command : c.before)
            (t.main().*command)();
        for (const int station : {0, 1, 2})
            t.state().TenkiData(station, 4) = static_cast<float>(1000 + station);
        const platform::Machine& m = t.app->machine();
        const auto picture = [&m] {
            std::vector<std::uint32_t> frame(platform::FramePixels);
            platform::composeFrame(m.graphics, m.text, frame);
            return frame;
        };
        const std::vector<std::uint32_t> before = picture();
        std::vector<std::uint32_t> whileRefused;
        t.prompts.shown.clear();
        t.prompts.answers = {Answer::Yes};
        t.prompts.whenAsked = [&] {
            if (t.prompts.shown.size() == 1) // the Yes/No box has been answered
                whileRefused = picture();
        };
        t.main().cntTouatu2_Click();
        ASSERT_EQ(t.prompts.shown.size(), 2u) << c.what;
        EXPECT_EQ(t.prompts.shown[1].text, sjis("観測データが少なすぎて、等圧線を描けません。"))
            << c.what;
        EXPECT_EQ(t.state().KiatuGrid(0, 0), 0) << c.what;
        EXPECT_TRUE(whileRefused == before) << c.what << ": the picture under the refusal";
        EXPECT_TRUE(picture() == before) << c.what << ": the picture after the refusal";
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
        {"cntDel", &nimro10::Nimro10::cntDel_Click},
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

// Closing the window must not throw away the session unasked: it asks what the exit menu
// asks, and only Yes ends the program.
TEST(MainWindow, ClosingTheWindowAsksAndNoGoesBackToTheProgram)
{
    TestApp t;
    t.prompts.shown.clear();
    t.prompts.answers = {Answer::No, Answer::Yes};
    EXPECT_NO_THROW(t.app->loop().dispatch(platform::QuitEvent{true}));
    ASSERT_EQ(t.prompts.shown.size(), 1u);
    EXPECT_EQ(t.prompts.shown[0].text, sjis("終了ｏｋ？"));
    EXPECT_EQ(t.prompts.shown[0].buttons, Buttons::YesNo);
    EXPECT_THROW(t.app->loop().dispatch(platform::QuitEvent{true}), platform::ui::QuitRequested);
    EXPECT_EQ(t.prompts.shown.size(), 2u);
    // A signal ends the program without a question.
    EXPECT_THROW(t.app->loop().dispatch(platform::QuitEvent{}), platform::ui::QuitRequested);
    EXPECT_EQ(t.prompts.shown.size(), 2u);
}

} // namespace

#include "data/builtin_tables.h"
#include "data/report_rows.h"
#include "forms/Gyogyou.h"
#include "forms/Kaiyou1.h"
#include "forms/Tenki_Nyuuryoku.h"
#include "platform/Machine.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/text/Sjis.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/VScrollBar.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using nimro10::ProgramState;
using platform::Event;
using platform::Key;
using platform::sjis;

// Answers every box with OK and records what was shown.
class ScriptedPrompts : public platform::dialogs::Prompts {
  public:
    struct Shown {
        std::string text;
        std::string title;
    };
    std::vector<Shown> shown;

    platform::ui::Answer messageBox(std::string_view text, platform::ui::Buttons,
                                    std::string_view title) override
    {
        shown.push_back({std::string(text), std::string(title)});
        return platform::ui::Answer::Ok;
    }
    std::string inputBox(std::string_view, std::string_view, std::string_view) override
    {
        return {};
    }
    void FileOpen(std::string&, std::string&, std::string_view, std::string_view, int, int, int,
                  std::int16_t& cancel) override
    {
        cancel = -1;
    }
    void FileSave(std::string&, std::string&, std::string_view, std::string_view, int, int, int,
                  std::int16_t& cancel) override
    {
        cancel = -1;
    }
};

Event key(Key k, std::uint8_t modifiers = platform::ModNone)
{
    return platform::KeyEvent{k, 0, modifiers};
}

Event typed(const std::string& utf8)
{
    return platform::TextEvent{platform::sjis(utf8)};
}

std::vector<Event> repeat(Key k, int times)
{
    return std::vector<Event>(static_cast<std::size_t>(times), key(k));
}

// One entry form of kind F, loaded and shown on a headless machine over a fresh state.
template <class F> struct Rig {
    // `prepare` sets the state up before the form's load routine runs.
    explicit Rig(const std::function<void(ProgramState&)>& prepare = {})
    {
        nimro10::initialiseState(state);
        if (prepare)
            prepare(state);
        entry.form().load();
        entry.form().show();
    }
    // Runs the events through the event loop until the script is used up.
    void run(std::initializer_list<std::vector<Event>> groups)
    {
        for (const auto& group : groups)
            for (const Event& e : group)
                backend.push(e);
        loop.run();
    }
    platform::ui::TextBox& box(const char* name) { return entry.form().textBox(name); }
    platform::ui::VScrollBar& bar(const char* name) { return entry.form().scrollBar(name); }
    void click(const char* name) { entry.form().button(name).click(); }

    platform::HeadlessBackend backend;
    platform::Machine machine{&backend};
    platform::ui::EventLoop loop{machine};
    ProgramState state;
    ScriptedPrompts prompts;
    F entry{state, loop, prompts};
};

// Leaving a numeric field without typing must give back exactly what it showed; a field that
// stayed empty or took the scroll bar's " 1013" would lose or restyle the value.
TEST(EntryForms, FocusInAndOutWithoutTypingKeepsTheValue)
{
    Rig<nimro10::Tenki_Nyuuryoku> rig;
    rig.run({repeat(Key::Tab, 3)});
    ASSERT_TRUE(rig.box("Kiatu").hasFocus());
    EXPECT_EQ(rig.box("Kiatu").text(), "");
    EXPECT_EQ(rig.state.WorkText, "1013");
    rig.run({{key(Key::Tab)}});
    EXPECT_EQ(rig.box("Kiatu").text(), "1013");
    EXPECT_EQ(rig.bar("KiatuVS").value(), 1013);
}

struct KeysCase {
    const char* field;
    int tabs; // from the first control of the station form
    const char* typed;
    const char* shown;
};

// Letters and blanks never reach a numeric field, nor does "-" except in the temperature.
TEST(EntryForms, TypedKeysAreFilteredPerField)
{
    const KeysCase cases[] = {
        {"Huuryoku", 1, "1a -2", "12"},
        {"Kiatu", 3, "-9x8.", "98"},
        {"Ondo", 4, "-5a .", "-5."},
        {"Ondo", 4, "/Ｚ3", "/3"},
    };
    for (const auto& c : cases) {
        Rig<nimro10::Tenki_Nyuuryoku> rig;
        rig.run({repeat(Key::Tab, c.tabs), {typed(c.typed)}});
        EXPECT_EQ(rig.box(c.field).text(), c.shown) << c.field << " typed " << c.typed;
    }
}

struct LeaveCase {
    const char* typed;
    const char* shown;
    int bar;
};

// The pressure shorthand and the clamp as the user meets them: type, then Tab away.
TEST(EntryForms, PressureShorthandAndClampOnLeaving)
{
    const LeaveCase cases[] = {
        {"7", " 1007", 1007}, {"81", " 981", 981},     {"13", "1013", 1013},
        {"850", " 900", 900}, {"1200", " 1100", 1070},
    };
    for (const auto& c : cases) {
        Rig<nimro10::Tenki_Nyuuryoku> rig;
        rig.run({repeat(Key::Tab, 3), {typed(c.typed), key(Key::Tab)}});
        EXPECT_EQ(rig.box("Kiatu").text(), c.shown) << c.typed;
        EXPECT_EQ(rig.bar("KiatuVS").value(), c.bar) << c.typed;
    }
}

// The whole station row with the keyboard alone: cursor keys in the combo boxes, digits in
// the fields, Tab between them and Return on the enter button.
TEST(EntryForms, StationRowTypedWithTheKeyboardAlone)
{
    Rig<nimro10::Tenki_Nyuuryoku> rig;
    rig.run({repeat(Key::Up, 7),
             {key(Key::Tab), typed("3"), key(Key::Tab), key(Key::Down)},
             {key(Key::Tab), typed("1013"), key(Key::Tab), typed("20"), key(Key::Tab)},
             {key(Key::Return)}});
    const std::string row = rig.state.stationList.item(0);
    EXPECT_EQ(row, sjis("石垣島") + "  " + sjis("北") + "      3 " + sjis("晴れ") + "   1013 20");
    EXPECT_EQ(row.size(), 32u);
    EXPECT_EQ(rig.state.TenkiData(0, 1), 0);
    EXPECT_EQ(rig.state.TenkiData(0, 2), 3);
    EXPECT_EQ(rig.state.TenkiData(0, 3), 1);
    EXPECT_EQ(rig.state.TenkiData(0, 4), 1013);
    EXPECT_EQ(rig.state.TenkiData(0, 5), 20);
    EXPECT_EQ(rig.state.stationList.selected(), 1);
}

// A key typed into a row list's edit line leaves the selection where the user put it: the
// next entry must still go to that row.
template <class F> void typingKeepsTheSelection(platform::ItemList& (*rows)(ProgramState&))
{
    Rig<F> rig;
    for (int i = rows(rig.state).count(); i < 3; ++i)
        rows(rig.state).add("row " + std::to_string(i));
    rows(rig.state).select(1);
    auto& list = rig.entry.form().comboBox("KansokuData");
    rig.loop.setFocus(&list);
    rig.run({{typed("x"), key(Key::Backspace), typed("1")}});
    EXPECT_EQ(rows(rig.state).selected(), 1);
}

TEST(EntryForms, TypingIntoARowListKeepsItsSelection)
{
    typingKeepsTheSelection<nimro10::Tenki_Nyuuryoku>(
        [](ProgramState& s) -> platform::ItemList& { return s.stationList; });
    typingKeepsTheSelection<nimro10::Kaiyou1>(
        [](ProgramState& s) -> platform::ItemList& { return s.shipList; });
    typingKeepsTheSelection<nimro10::Gyogyou>(
        [](ProgramState& s) -> platform::ItemList& { return s.fisheryList; });
}

template <class F> std::vector<std::string> tabOrder()
{
    Rig<F> rig;
    std::vector<std::string> names;
    for (const platform::ui::Control* c : rig.entry.form().tabOrder())
        names.push_back(c->name());
    return names;
}

// Tab must walk the fields in the order the report is read out.
TEST(EntryForms, TabOrderFollowsTheReport)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(tabOrder<nimro10::Tenki_Nyuuryoku>(),
              (V{"Huukou", "Huuryoku", "Tenki", "Kiatu", "Ondo", "Tugi", "KiatuVS", "OndoVS",
                 "kansokubi", "HuuryokuVS", "Setumei", "Modoru", "KansokuData"}));
    EXPECT_EQ(tabOrder<nimro10::Kaiyou1>(),
              (V{"Hokui", "Toukei", "Huukou", "Huuryoku", "Tenki", "Kiatu", "Tugi", "KiatuVS",
                 "kansokubi", "HuuryokuVS", "Setumei", "Modoru", "KansokuData", "HokuiVS",
                 "ToukeiVS", "cmdDelete"}));
    EXPECT_EQ(
        tabOrder<nimro10::Gyogyou>(),
        (V{"Hokui", "Toukei", "Kiatu", "Syurui", "Tugi", "KiatuVS", "kansokubi", "Setumei",
           "Modoru", "KansokuData", "HokuiVS", "ToukeiVS", "cmdDelete", "cmdTyuusin", "cmdSoko"}));
}

template <class F> ScriptedPrompts::Shown helpBox()
{
    Rig<F> rig;
    rig.click("Setumei");
    EXPECT_EQ(rig.prompts.shown.size(), 1u);
    return rig.prompts.shown.empty() ? ScriptedPrompts::Shown{} : rig.prompts.shown.front();
}

// The lines of a help text, each of which must end in CR LF (a missing end shows as a
// last line without one).
std::vector<std::string> helpLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         from = at + 2, at = text.find("\r\n", from))
        lines.push_back(platform::sjisToUtf8(text.substr(from, at - from)));
    if (from != text.size())
        lines.push_back("(no line end) " + platform::sjisToUtf8(text.substr(from)));
    return lines;
}

struct HelpCase {
    ScriptedPrompts::Shown shown;
    const char* title;
    std::size_t lines;
    const char* eighth;
    const char* thirteenth;
};

// Each help box carries its own form's title and lines in order, every line ending in CR LF.
TEST(EntryForms, HelpBoxesHaveTheirTitlesAndLines)
{
    const HelpCase cases[] = {
        {helpBox<nimro10::Tenki_Nyuuryoku>(), " 「各地の天気」の説明 ", 14,
         "　　風向、天気はカーソルキーで選んで［ＴＡＢ］",
         "入力してある行で「データの入力」をクリックすると変更されます。"},
        {helpBox<nimro10::Kaiyou1>(), " 「船舶、海洋ブイからの報告」の説明 ", 15,
         "　　北緯、東経、気圧は数値を入力して［ＴＡＢ］",
         "「削除」で現在カーソルがある行が消えます。"},
        {helpBox<nimro10::Gyogyou>(), "漁業気象の説明 ", 15,
         "　　北緯、東経、気圧は数値を入力して［ＴＡＢ］",
         "「中心から」は低気圧から出る前線の入力に使います。"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.shown.title, sjis(c.title));
        const auto lines = helpLines(c.shown.text);
        ASSERT_EQ(lines.size(), c.lines) << c.title;
        EXPECT_EQ(lines[0], "マウスを使うとき") << c.title;
        EXPECT_EQ(lines[4], "") << c.title;
        EXPECT_EQ(lines[7], c.eighth) << c.title;
        EXPECT_EQ(lines[11], "") << c.title;
        EXPECT_EQ(lines[12], c.thirteenth) << c.title;
    }
}

// The back button takes the count from the list, so a save after it writes every row.
TEST(EntryForms, BackSetsTheCountFromTheListAndHides)
{
    Rig<nimro10::Kaiyou1> ship;
    ship.click("Tugi");
    ship.click("Tugi");
    ship.state.SenpakuSuu = 0;
    ship.click("Modoru");
    EXPECT_EQ(ship.state.SenpakuSuu, 2);
    EXPECT_FALSE(ship.entry.form().visible());

    Rig<nimro10::Gyogyou> fishery;
    fishery.click("Tugi");
    fishery.state.GyogyouSuu = 5;
    fishery.click("Modoru");
    EXPECT_EQ(fishery.state.GyogyouSuu, 1);
}

// A row beyond the merged list's room is refused with the caution box, not written.
TEST(EntryForms, RowBeyondTheLimitShowsTheCaution)
{
    Rig<nimro10::Kaiyou1> rig;
    for (int i = 0; i < 46; ++i)
        rig.click("Tugi");
    ASSERT_EQ(rig.state.shipList.count(), 46);
    EXPECT_TRUE(rig.prompts.shown.empty());
    rig.click("Tugi");
    EXPECT_EQ(rig.state.shipList.count(), 46);
    ASSERT_EQ(rig.prompts.shown.size(), 1u);
    EXPECT_EQ(rig.prompts.shown[0].text, nimro10::rowLimitMessage());
    EXPECT_EQ(rig.prompts.shown[0].title, sjis("注　意"));
}

// The load routines put the defaults in place: what the user sees before typing anything.
TEST(EntryForms, LoadShowsTheDefaults)
{
    Rig<nimro10::Tenki_Nyuuryoku> station;
    const auto& f = station.entry.form();
    EXPECT_EQ(station.state.stationList.count(), 54);
    EXPECT_EQ(station.state.stationList.selected(), 0);
    EXPECT_EQ(f.comboBox("Huukou").text(), sjis("南南西"));
    EXPECT_EQ(f.comboBox("Tenki").text(), sjis("快晴"));
    EXPECT_EQ(f.comboBox("KansokuData").text(), sjis("石垣島"));
    EXPECT_EQ(station.box("Ondo").text(), "20");
    EXPECT_EQ(station.bar("OndoVS").value(), 20);

    Rig<nimro10::Gyogyou> fishery;
    EXPECT_EQ(fishery.entry.form().comboBox("Syurui").text(), sjis("高気圧"));
    EXPECT_EQ(fishery.box("Toukei").text(), "135");
    EXPECT_EQ(fishery.bar("HokuiVS").value(), 34);
    EXPECT_EQ(fishery.state.fisheryList.selected(), -1);
}

// Picking a row only chooses where the next entry goes: the fields keep what they show (the
// defaults here), not the picked row's values, so that the next station starts from them.
TEST(EntryForms, PickingARowLeavesTheFieldsAsTheyAre)
{
    Rig<nimro10::Tenki_Nyuuryoku> rig([](ProgramState& s) {
        s.TitenLast = s.TenkiSuu;
        for (int i = 0; i < s.TenkiSuu; ++i) {
            s.TenkiData(i, 1) = 0;
            s.TenkiData(i, 2) = 5;
            s.TenkiData(i, 3) = 2;
            s.TenkiData(i, 4) = 1022;
            s.TenkiData(i, 5) = 17;
        }
    });
    using platform::MouseEvent;
    // The list's third row lies on screen row 10.
    const int x = 20, y = 10 * 16 + 8;
    rig.run({{MouseEvent{MouseEvent::Kind::Press, platform::MouseButton::Left, x, y},
              MouseEvent{MouseEvent::Kind::Release, platform::MouseButton::Left, x, y}}});
    const auto& f = rig.entry.form();
    ASSERT_EQ(rig.state.stationList.selected(), 2);
    EXPECT_EQ(f.comboBox("KansokuData").text(), rig.state.stationList.item(2));
    EXPECT_EQ(f.comboBox("Huukou").text(), sjis("南南西"));
    EXPECT_EQ(rig.box("Huuryoku").text(), "0");
    EXPECT_EQ(f.comboBox("Tenki").text(), sjis("快晴"));
    EXPECT_EQ(rig.box("Kiatu").text(), "1013");
    EXPECT_EQ(rig.box("Ondo").text(), "20");
}

// Rows already in the tables (after a file was read) come back in the lists; a weather code
// that matched no name shows an empty weather column rather than a wrong name.
TEST(EntryForms, LoadRebuildsTheRowsFromTheTables)
{
    Rig<nimro10::Tenki_Nyuuryoku> station([](ProgramState& s) {
        s.TitenLast = s.TenkiSuu;
        s.TenkiData(0, 1) = 0;
        s.TenkiData(0, 2) = 3;
        s.TenkiData(0, 3) = 11;
        s.TenkiData(0, 4) = 1013;
        s.TenkiData(0, 5) = 20;
    });
    EXPECT_EQ(station.state.stationList.count(), 54);
    EXPECT_EQ(station.state.stationList.item(0),
              sjis("石垣島") + "  " + sjis("北") + "      3       " + " 1013 20");

    Rig<nimro10::Kaiyou1> ship([](ProgramState& s) {
        s.SenpakuSuu = 2;
        s.SenpakuIti(1, 1) = 30;
        s.SenpakuIti(1, 0) = 140;
        s.SenpakuData(1, 4) = 1000;
    });
    EXPECT_EQ(ship.state.shipList.count(), 2);
    EXPECT_EQ(ship.state.shipList.selected(), 1);
    EXPECT_EQ(ship.state.shipList.item(1),
              "  30 140" + sjis("　　　") + "  0 " + sjis("快晴") + "   1000");
}

} // namespace

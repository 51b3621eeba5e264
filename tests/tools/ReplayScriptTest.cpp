#include "platform/text/Sjis.h"
#include "tools/replay_script.h"

#include <gtest/gtest.h>

namespace {

using platform::Event;
using platform::Key;
using platform::KeyEvent;
using platform::MouseEvent;

// A script line read as the wrong event (a cell taken for a pixel, Shift dropped from Tab)
// would drive the program somewhere else than the test means.
TEST(ReplayScript, ReadsEachKindOfLine)
{
    const auto parse = nimro10::parseReplayScript("# start\n"
                                                  "key Shift+Tab\n"
                                                  "key GRPH\n"
                                                  "key a\n"
                                                  "text 石垣島 1013\r\n"
                                                  "\n"
                                                  "click 20 10 right\n"
                                                  "clickpx 100 50\n"
                                                  "screenshot out.png\n"
                                                  "  wait");
    ASSERT_EQ(parse.error, "");
    ASSERT_EQ(parse.items.size(), 10u);
    const auto& tab = std::get<KeyEvent>(std::get<Event>(parse.items[0].what));
    EXPECT_EQ(tab.key, Key::Tab);
    EXPECT_EQ(tab.modifiers, platform::ModShift);
    EXPECT_EQ(parse.items[0].line, 2);
    EXPECT_EQ(std::get<KeyEvent>(std::get<Event>(parse.items[1].what)).key, Key::Grph);
    EXPECT_EQ(std::get<platform::TextEvent>(std::get<Event>(parse.items[2].what)).sjis, "a");
    EXPECT_EQ(std::get<platform::TextEvent>(std::get<Event>(parse.items[3].what)).sjis,
              platform::sjis("石垣島 1013"));
    const auto& press = std::get<MouseEvent>(std::get<Event>(parse.items[4].what));
    EXPECT_EQ(press.kind, MouseEvent::Kind::Press);
    EXPECT_EQ(press.button, platform::MouseButton::Right);
    EXPECT_EQ(press.column(), 20);
    EXPECT_EQ(press.row(), 10);
    EXPECT_EQ(std::get<MouseEvent>(std::get<Event>(parse.items[5].what)).kind,
              MouseEvent::Kind::Release);
    EXPECT_EQ(std::get<MouseEvent>(std::get<Event>(parse.items[6].what)).x_px, 100);
    EXPECT_EQ(std::get<nimro10::ScreenshotItem>(parse.items[8].what).path, "out.png");
    EXPECT_TRUE(std::holds_alternative<nimro10::WaitItem>(parse.items[9].what));
    EXPECT_EQ(parse.items[9].line, 10);
}

// A double click is two clicks, the second press marked as the second in a row, which is what
// the back ends report for a double click.
TEST(ReplayScript, DoubleClickIsTwoClicksTheSecondMarked)
{
    const auto parse = nimro10::parseReplayScript("doubleclick 12 9");
    ASSERT_EQ(parse.error, "");
    ASSERT_EQ(parse.items.size(), 4u);
    const auto event = [&](std::size_t i) {
        return std::get<MouseEvent>(std::get<Event>(parse.items[i].what));
    };
    EXPECT_EQ(event(0).clicks, 1);
    EXPECT_EQ(event(2).kind, MouseEvent::Kind::Press);
    EXPECT_EQ(event(2).clicks, 2);
    EXPECT_EQ(event(2).column(), 12);
    EXPECT_EQ(event(3).kind, MouseEvent::Kind::Release);
}

struct BadLine {
    const char* script;
    const char* error;
};

// A script error must name its line so that the author can find it.
TEST(ReplayScript, NamesTheLineOfAnError)
{
    // clang-format off
    const BadLine cases[] = {
        {"key Tab\nkey Hyper",                         "line 2: unknown key \"Hyper\""},
        {          "click 10",                "line 1: click takes a column and a row"},
        {   "\n\nclick 80 30",                   "line 3: position outside the screen"},
        {          "jump 1 2",                      "line 1: unknown command \"jump\""},
        {   "click 1 2 thumb", "line 1: bad position or button in \"click 1 2 thumb\""},
        {          "\nwait 3",                            "line 2: wait takes nothing"},
        {"key Tab\ntext PREC\U0001F600",
         "line 2: text holds \"\U0001F600\", which Shift-JIS cannot hold"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto parse = nimro10::parseReplayScript(c.script);
        EXPECT_EQ(parse.error, c.error) << c.script;
        EXPECT_TRUE(parse.items.empty());
    }
}

} // namespace

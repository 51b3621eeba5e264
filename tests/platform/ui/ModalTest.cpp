#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/InputBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Screen.h"
#include "tests/platform/ui/UiScript.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace uitest;
using platform::sjis;
using platform::ui::Answer;
using platform::ui::Border;
using platform::ui::Buttons;
using platform::ui::CommandButton;
using platform::ui::Form;
using platform::ui::InputBox;
using platform::ui::MessageBox;
using platform::ui::Rect;
using platform::ui::ScriptExhausted;

namespace {

TEST(MessageBox, YesAndNoByKeyboardAndMouse)
{
    struct Case {
        const char* how;
        std::vector<Event> script;
        Answer expected;
    };
    const std::vector<Case> cases = {
        {"Return on the first button", {key(Key::Return)}, Answer::Yes},
        {"Tab then Return", {key(Key::Tab), key(Key::Return)}, Answer::No},
        {"Right then Space", {key(Key::Right), key(Key::Space)}, Answer::No},
        {"Esc", {key(Key::Escape)}, Answer::No},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.script(c.script);
        EXPECT_EQ(MessageBox::show(rig.loop, sjis("データの数が少ないですが\r\n等圧線を描きますか"),
                                   Buttons::YesNo, sjis("注　意")),
                  c.expected)
            << c.how;
    }
}

TEST(MessageBox, ShowsTitleAndLinesOverTheFormsAndAnswersAMouseClick)
{
    Rig rig;
    Form main(rig.loop, "Main", "", Rect{0, 0, 25, 80}, Border::None, 0);
    auto& start = main.add<CommandButton>("Start", Rect{0, 0, 3, 8}, "go", 0);
    Answer answer = Answer::Ok;
    start.onClick = [&] {
        answer =
            MessageBox::show(rig.loop, sjis("一行目\r\n二行目\r\n"), Buttons::YesNo, sjis("確認"));
    };
    main.show();
    // The box is 8 rows by 26 columns at row 8, column 27; いいえ lies at row 13, columns 41..50.
    rig.script({{key(Key::Return)}, click(13, 45)});
    rig.drain();
    EXPECT_EQ(answer, Answer::No);
    const auto& planes = rig.backend.presented;
    const auto withBox = std::find_if(planes.begin(), planes.end(), [](const auto& plane) {
        return rowText(plane, 8).find("確認") != std::string::npos;
    });
    ASSERT_NE(withBox, planes.end());
    const auto& shown = *withBox;
    EXPECT_EQ(rowText(shown, 8), "                           ┌───────── 確認 ─────────┐");
    EXPECT_EQ(rowText(shown, 9).substr(27), "│ 一行目                 │");
    EXPECT_NE(rowText(shown, 1).find("go"), std::string::npos);
    EXPECT_EQ(rig.row(8), ""); // closed
}

// A line wider than the screen goes on in the next row: every character of the message (here
// the sequence display's caution about a named pipe) is in sight.
TEST(MessageBox, ALineWiderThanTheScreenGoesOnInTheNextRow)
{
    const std::string reason = "「/tmp/seq/S2.CNT」は通常のファイルではありません（装置や名前付き"
                               "パイプは開けません）";
    Rig rig;
    Form main(rig.loop, "Main", "", Rect{0, 0, 25, 80}, Border::None, 0);
    auto& start = main.add<CommandButton>("Start", Rect{0, 0, 3, 8}, "go", 0);
    start.onClick = [&] {
        MessageBox::show(rig.loop,
                         sjis("/tmp/seq/S2.CNT\r\n" + reason + "\r\nこのファイルはとばします。"),
                         Buttons::Ok, sjis("注　意"));
    };
    main.show();
    rig.script({{key(Key::Return)}, key(Key::Return)});
    rig.drain();
    const auto& planes = rig.backend.presented;
    const auto withBox = std::find_if(planes.begin(), planes.end(), [](const auto& plane) {
        for (int r = 0; r < 25; ++r)
            if (rowText(plane, r).find("注　意") != std::string::npos)
                return true;
        return false;
    });
    ASSERT_NE(withBox, planes.end());
    std::string shown;
    for (int r = 0; r < 25; ++r) {
        std::string row = rowText(*withBox, r);
        for (const char* frame : {"│", " "}) {
            for (std::size_t at = row.find(frame); at != std::string::npos; at = row.find(frame))
                row.erase(at, std::string(frame).size());
        }
        shown += row;
    }
    std::string wanted = reason;
    wanted.erase(std::remove(wanted.begin(), wanted.end(), ' '), wanted.end());
    EXPECT_NE(shown.find(wanted), std::string::npos) << shown;
}

TEST(MessageBox, ScriptRunningOutInsideTheBoxNamesIt)
{
    Rig rig;
    try {
        MessageBox::show(rig.loop, sjis("気圧が入力されていません"), Buttons::Ok, sjis("注　意"));
        FAIL() << "the box returned without an answer";
    } catch (const ScriptExhausted& e) {
        EXPECT_NE(std::string(e.what()).find("message box \"注　意\""), std::string::npos);
    }
}

TEST(InputBox, CancelAndEscReturnEmptyAndTypingReplacesTheDefault)
{
    struct Case {
        const char* how;
        std::vector<Event> script;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Return keeps the default", {key(Key::Return)}, "2"},
        {"typing replaces the default", {typed("0.5"), key(Key::Return)}, "0.5"},
        {"Esc cancels", {typed("3"), key(Key::Escape)}, ""},
        {"Cancel button", {typed("3"), key(Key::Tab), key(Key::Tab), key(Key::Return)}, ""},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.script(c.script);
        EXPECT_EQ(InputBox::show(rig.loop, sjis("何hPaごとにしますか？\r\n（0.5から10）"),
                                 sjis("等圧線の間隔（かんかく）の設定"), "2"),
                  c.expected)
            << c.how;
    }
}

TEST(EventLoop, AThrowingHandlerIsReportedInABoxAndTheLoopGoesOn)
{
    Rig rig;
    Form main(rig.loop, "Main", "", Rect{0, 0, 25, 80}, Border::None, 0);
    auto& start = main.add<CommandButton>("Start", Rect{0, 0, 3, 8}, "go", 0);
    int clicks = 0;
    start.onClick = [&] {
        ++clicks;
        throw std::runtime_error("disk full");
    };
    main.show();
    // Return clicks, Return answers the error box, Space clicks again, Esc answers.
    rig.script({key(Key::Return), key(Key::Return), key(Key::Space), key(Key::Escape)});
    rig.loop.run();
    EXPECT_EQ(clicks, 2);
}

TEST(EventLoop, AFailureIsToldInJapaneseWithItsReason)
{
    const struct {
        std::exception_ptr error;
        const char* reason;
    } cases[] = {
        {std::make_exception_ptr(std::bad_alloc()), "メモリが足りません。"},
        {std::make_exception_ptr(std::length_error("vector::reserve")),
         "データが大きすぎて扱えません。"},
        {std::make_exception_ptr(std::runtime_error("disk full")),
         "思いがけない誤りが起きました。"},
    };
    for (const auto& c : cases) {
        try {
            std::rethrow_exception(c.error);
        } catch (const std::exception& e) {
            EXPECT_EQ(platform::ui::failureMessage(e),
                      sjis(c.reason) + sjis("\r\nこの操作は中止しました。"));
        }
    }
}

TEST(Screen, HiddenFormsLeaveTheTextPlaneAloneAndABoxRestoresIt)
{
    Rig rig;
    Form main(rig.loop, "Main", sjis("窓"), Rect{5, 5, 6, 20});
    main.show();
    rig.loop.repaint();
    platform::ui::Screen screen(rig.loop);
    screen.hide();
    EXPECT_EQ(rig.row(5), "");
    rig.machine.text.write(1, 2, sjis("進行中"), 7, false);
    rig.script({key(Key::Return)});
    MessageBox::show(rig.loop, "ok", Buttons::Ok, "t");
    EXPECT_EQ(rig.row(1), "  進行中");
    EXPECT_EQ(rig.row(12), "");
    screen.show();
    EXPECT_EQ(rig.row(1), "");
    EXPECT_NE(rig.row(5).find("窓"), std::string::npos);
}

TEST(Forms, AModelessFormOverATransparentOneTakesItsPressesAndTheRestGoToTheForm)
{
    Rig rig;
    Form map(rig.loop, "Teisei", "", Rect{0, 0, 25, 80}, Border::None, 0);
    std::vector<std::pair<int, int>> presses;
    platform::MouseButton lastButton = platform::MouseButton::Left;
    map.onMouseDown = [&](const platform::ui::FormMouse& m) {
        presses.emplace_back(m.column, m.row);
        lastButton = m.button;
    };
    Form panel(rig.loop, "Cont", sjis("連続"), Rect{8, 46, 17, 34});
    auto& end = panel.add<CommandButton>("cmdEnd", Rect{12, 20, 3, 12}, sjis("もどる"), 0);
    end.onClick = [&] { panel.hide(); };
    map.show();
    panel.show();
    // A press on the map, one on the panel's empty area, one on its button, then the same
    // panel cell again, which now lies over the map.
    rig.script(
        {click(10, 20, platform::MouseButton::Right), click(10, 50), click(22, 70), click(10, 50)});
    rig.drain();
    EXPECT_EQ(presses, (std::vector<std::pair<int, int>>{{20, 10}, {50, 10}}));
    EXPECT_EQ(lastButton, platform::MouseButton::Left);
    EXPECT_FALSE(panel.visible());
    // Where the transparent form has nothing, the graphics plane shows through.
    EXPECT_TRUE(rig.machine.text.cell(10, 20).transparent());
}

} // namespace

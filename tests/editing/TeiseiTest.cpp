#include "EditingRig.h"
#include "data/isobar_file.h"
#include "platform/graphics/Painter.h"
#include "platform/runtime/NumberText.h"
#include "platform/text/Sjis.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"
#include "tests/support/Golden.h"

#include <gtest/gtest.h>
#include <limits>

namespace nimro10::test {
namespace {

using platform::sjis;

// Every node gets its own value, so a read-out or a change at the wrong node shows.
LONG distinctValue(LONG gx, LONG gy)
{
    return 100000 + 100 * gx + 25 * gy;
}

int pixelsOfColour(const platform::GraphicsPlane& plane, int colour)
{
    int n = 0;
    for (int y = 0; y < platform::PlaneHeight; ++y)
        for (int x = 0; x < platform::PlaneWidth; ++x)
            n += plane.pixel(x, y) == colour;
    return n;
}

void press(EditingRig& rig, int column, int row, platform::MouseButton button)
{
    platform::MouseEvent event;
    event.kind = platform::MouseEvent::Kind::Press;
    event.button = button;
    event.x_px = column * 8 + 4;
    event.y_px = row * 16 + 8;
    rig.loop.dispatch(event);
}

std::string statusText(EditingRig& rig)
{
    return rig.teisei.form().textBox("Text1").text();
}

// Picks the mode the way the user does: through the buttons, or a text an entry form left.
void chooseMode(EditingRig& rig, const std::string& mode)
{
    auto& form = rig.teisei.form();
    if (mode == "+")
        form.button("cmdPlus").click();
    else if (mode == "-")
        form.button("cmdMinus").click();
    else if (mode.empty())
        form.button("cmdKiatu").click();
    else
        rig.s().WorkText = mode;
}

TEST(TeiseiClicks, PressPicksTheNodeBelowTheRowReadsItOutAndStepsByTheButton)
{
    using platform::MouseButton;
    struct Case {
        int column, row;
        MouseButton button;
        const char* mode;
        LONG gx, gy; // -1: no node picked
        LONG change;
    };
    const Case cases[] = {
        {20, 10, MouseButton::Right, "+", 10, 11, 200},
        {21, 10, MouseButton::Left, "+", 10, 11, 50},  // 10.5 goes to the even 10
        {23, 10, MouseButton::Left, "-", 12, 11, -50}, // 11.5 goes to the even 12
        {23, 10, MouseButton::Right, "-", 12, 11, -200},
        {7, 0, MouseButton::Middle, "+", 4, 1, 50},   // row 0 picks node row 1
        {0, 24, MouseButton::Right, "+", 0, 25, 200}, // the map's corner
        {50, 5, MouseButton::Left, "-", 25, 6, -50},  // the last column that counts
        {51, 5, MouseButton::Right, "+", -1, -1, 0},  // the control panel's side
        {30, 5, MouseButton::Right, "", 15, 6, 0},    // inspect
        {30, 5, MouseButton::Right, "abc", 15, 6, 0}, // a text an entry form left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " row " << c.row << " mode \""
                                        << c.mode << "\" button " << static_cast<int>(c.button));
        EditingRig rig;
        rig.fillGrid(distinctValue);
        rig.teisei.form().show();
        chooseMode(rig, c.mode);
        const std::string before = statusText(rig);

        press(rig, c.column, c.row, c.button);

        for (LONG gy = 0; gy <= 25; ++gy)
            for (LONG gx = 0; gx <= 25; ++gx) {
                const LONG expected =
                    distinctValue(gx, gy) + (gx == c.gx && gy == c.gy ? c.change : 0);
                ASSERT_EQ(rig.s().KiatuGrid(gx, gy), expected) << "node " << gx << ", " << gy;
            }
        const std::string shown =
            c.gx < 0 ? before
                     : platform::numberText(static_cast<float>(distinctValue(c.gx, c.gy)) / 100.0f);
        EXPECT_EQ(statusText(rig), shown);
    }
}

TEST(TeiseiClicks, ChangePastTheLongRangeSaturatesInsteadOfWrapping)
{
    constexpr LONG Highest = std::numeric_limits<LONG>::max();
    constexpr LONG Lowest = std::numeric_limits<LONG>::min();
    struct Case {
        const char* mode;
        LONG start, expected;
    };
    const Case cases[] = {
        {"+", Highest - 10, Highest},
        {"-", Lowest + 10, Lowest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EditingRig rig;
        rig.s().KiatuGrid(10, 11) = c.start;
        rig.teisei.form().show();
        chooseMode(rig, c.mode);
        press(rig, 20, 10, platform::MouseButton::Right);
        EXPECT_EQ(rig.s().KiatuGrid(10, 11), c.expected);
    }
}

// A plane painted in colour 2 (as the map outline is) shows exactly which cells were erased.
TEST(SyuuseiByouga, ErasesOnlyTheInteriorCellsAroundTheNode)
{
    struct Cell {
        int c, r;
    };
    struct Case {
        LONG gx, gy;
        std::vector<Cell> erased;
    };
    const Case cases[] = {
        {10, 11, {{9, 10}, {10, 10}, {9, 11}, {10, 11}}},
        {1, 1, {{1, 1}}},
        {0, 1, {}},
        {24, 12, {{23, 11}, {23, 12}}},
        {12, 25, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "node " << k.gx << ", " << k.gy);
        EditingRig rig;
        rig.fillGrid([](LONG, LONG) { return 101300; }); // equal corners draw no isobar
        platform::fillBox(rig.machine.graphics, 0, 0, 415, 415, 2);

        rig.teisei.SyuuseiByouga(k.gx, k.gy);

        EXPECT_EQ(rig.s().TouatuHosei, 3.0f);
        for (int r = 0; r <= 24; ++r)
            for (int c = 0; c <= 24; ++c) {
                bool erased = false;
                for (const Cell& e : k.erased)
                    erased = erased || (e.c == c && e.r == r);
                // The middle of the cell tells; its edges are shared with the neighbours.
                ASSERT_EQ(rig.machine.graphics.pixel(16 * c + 8, 16 * r + 8), erased ? 0 : 2)
                    << "cell " << c << ", " << r;
            }
    }
}

TEST(SyuuseiByouga, RedrawsTheRaisedNodesCellsInYellowOnBlack)
{
    EditingRig rig;
    rig.fillGrid([](LONG gx, LONG gy) { return 100800 + 60 * gx + 40 * gy; });
    platform::fillBox(rig.machine.graphics, 0, 0, 399, 399, 2);
    rig.teisei.form().show();
    chooseMode(rig, "+");
    for (int i = 0; i < 3; ++i)
        press(rig, 20, 10, platform::MouseButton::Right);
    testing_support::expectPageMatchesGolden(rig.machine.graphics, 0, "editing/local_redraw",
                                             {120, 136, 80, 80});
}

struct IntervalCase {
    const char* answer;
    bool accepted;
    SINGLE kankaku, hosei;
};

TEST(TeiseiInterval, AcceptsHalfToTenHpaAndWarnsOtherwise)
{
    const IntervalCase cases[] = {
        {"0.5", true, 50, 25},
        {"10", true, 1000, 500},
        {"0.4", false, 200, 100},
        {"11", false, 200, 100},
        {"abc", false, 200, 100},
        {"", false, 200, 100}, // an empty answer (also Cancel) ends without a word
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer \"" << c.answer << "\"");
        EditingRig rig;
        rig.teisei.form().show();
        rig.prompts.inputs.push_back(c.answer);

        rig.teisei.form().button("cmdKankaku").click();

        ASSERT_EQ(rig.prompts.inputBoxes.size(), 1u);
        EXPECT_EQ(
            rig.prompts.inputBoxes[0].text,
            sjis("等圧線は 2hPaごとに描いています。\r\n何hPaごとにしますか？\r\n（0.5から10）"));
        EXPECT_EQ(rig.prompts.inputBoxes[0].title, sjis("等圧線の間隔（かんかく）の設定"));
        EXPECT_EQ(rig.prompts.inputBoxes[0].extra, "2");
        EXPECT_EQ(rig.s().TouatuKankaku, c.kankaku);
        EXPECT_EQ(rig.s().TouatuHosei, c.hosei);
        const bool warned = !rig.prompts.messages.empty();
        EXPECT_EQ(warned, !c.accepted && *c.answer != '\0');
        if (warned) {
            EXPECT_EQ(rig.prompts.messages[0].text, sjis("正しい入力をしてください！"));
            EXPECT_EQ(rig.prompts.messages[0].title, sjis("注意"));
        }
        EXPECT_FALSE(rig.loop.allHidden());
    }
}

// With one hPa per node row, the 3 hPa interval must draw lines exactly on the node rows whose
// pressure is a multiple of 3 hPa: 1000 + gy hPa for gy = 2, 5, 8, ...
TEST(TeiseiInterval, ThreeHpaDrawsEveryMultipleOfThreeHundredths)
{
    EditingRig rig;
    rig.fillGrid([](LONG, LONG gy) { return 100000 + 100 * gy; });
    rig.teisei.form().show();
    rig.prompts.inputs.push_back("3");

    rig.teisei.form().button("cmdKankaku").click();

    ASSERT_EQ(rig.s().TouatuKankaku, 300.0f);
    for (int y = 17; y <= 383; ++y) {
        const bool onLevel = y % 16 == 0 && (1000 + y / 16) % 3 == 0;
        EXPECT_EQ(rig.machine.graphics.pixel(200, y) == 7, onLevel) << "y " << y;
    }
}

TEST(TeiseiAveraging, SmoothsOnceRedrawsAndClearsTheStatus)
{
    EditingRig rig, twin;
    const auto bumpy = [](LONG gx, LONG gy) { return 101000 + ((gx + gy) % 2) * 400; };
    rig.fillGrid(bumpy);
    twin.fillGrid(bumpy);
    twin.analysis.GridHeikatu();
    rig.teisei.form().show();

    rig.teisei.form().button("cmdHeikin").click();

    for (LONG gy = 0; gy <= 25; ++gy)
        for (LONG gx = 0; gx <= 25; ++gx)
            ASSERT_EQ(rig.s().KiatuGrid(gx, gy), twin.s().KiatuGrid(gx, gy));
    EXPECT_EQ(statusText(rig), "");
    EXPECT_FALSE(rig.loop.allHidden());
    EXPECT_GT(pixelsOfColour(rig.machine.graphics, 7), 0) << "no isobars were drawn";
}

TEST(TeiseiSave, WritesTheIsobarFileThroughTheSaveDialog)
{
    EditingRig rig;
    rig.fillGrid(distinctValue);
    rig.fs.addDirectory("C:\\MAPS");
    rig.prompts.files.push_back(ScriptedPrompts::FileAnswer{"C:\\MAPS", "WINTER"});

    rig.teisei.form().button("cmdSave").click();

    const std::string* saved = rig.fs.file("C:\\MAPS\\WINTER.CNT");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(*saved, isobarFileText(rig.s()));
}

} // namespace
} // namespace nimro10::test

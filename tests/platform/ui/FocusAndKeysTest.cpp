#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"
#include "tests/platform/ui/UiScript.h"

#include <gtest/gtest.h>

using namespace uitest;
using platform::sjis;
using platform::ui::CommandButton;
using platform::ui::Form;
using platform::ui::KeyPress;
using platform::ui::Rect;
using platform::ui::TextBox;

namespace {

// Three fields added out of tab order, and a button.
struct FieldsRig : Rig {
    Form form{loop, "Fields", sjis("入力"), Rect{1, 0, 12, 60}};
    TextBox& third = form.add<TextBox>("Third", Rect{0, 20, 3, 8}, "", 2);
    TextBox& first = form.add<TextBox>("First", Rect{0, 0, 3, 8}, "", 0);
    TextBox& second = form.add<TextBox>("Second", Rect{0, 10, 3, 8}, "", 1);
    CommandButton& ok = form.add<CommandButton>("cmdOk", Rect{4, 0, 3, 10}, "OK", 3);
    std::vector<std::string> log;

    FieldsRig()
    {
        for (TextBox* box : {&first, &second, &third}) {
            box->onGotFocus = [this, box] { log.push_back("got " + box->name()); };
            box->onLostFocus = [this, box] { log.push_back("lost " + box->name()); };
        }
        ok.onClick = [this] { log.push_back("click"); };
        form.show();
    }
};

// Every event repaints the forms; a window that presented each repaint would redraw the
// whole screen for every mouse motion over an idle program.
TEST(Present, EventsThatChangeNothingPresentNothingAndAChangePresentsOnce)
{
    FieldsRig rig;
    rig.loop.repaint();
    const std::size_t shown = rig.backend.presented.size();
    using Kind = platform::MouseEvent::Kind;
    rig.script({{mouseAt(Kind::Motion, 20, 70), mouseAt(Kind::Motion, 21, 71)}});
    rig.drain();
    EXPECT_EQ(rig.backend.presented.size(), shown);
    rig.script({key(Key::Tab)});
    rig.drain();
    EXPECT_EQ(rig.backend.presented.size(), shown + 1);
    rig.machine.graphics.setPixel(0, 0, 4);
    rig.machine.present();
    EXPECT_EQ(rig.backend.presented.size(), shown + 2);
}

TEST(Focus, TabAndShiftTabFollowTheTabOrderAndWrap)
{
    FieldsRig rig;
    ASSERT_EQ(rig.loop.focused(), &rig.first);
    rig.script({key(Key::Tab), key(Key::Tab), key(Key::Tab), key(Key::Tab)});
    rig.drain();
    EXPECT_EQ(rig.loop.focused(), &rig.first);
    rig.script({key(Key::Tab, platform::ModShift)});
    rig.drain();
    EXPECT_EQ(rig.loop.focused(), &rig.ok);
    EXPECT_EQ(rig.log,
              (std::vector<std::string>{"got First", "lost First", "got Second", "lost Second",
                                        "got Third", "lost Third", "got First", "lost First"}));
}

TEST(Focus, ClickingAFieldMovesTheFocusWithBothEvents)
{
    FieldsRig rig;
    rig.log.clear();
    // The form is framed at row 1, so its client area starts at row 2, column 1.
    rig.script(click(3, 23));
    rig.drain();
    EXPECT_EQ(rig.loop.focused(), &rig.third);
    EXPECT_EQ(rig.log, (std::vector<std::string>{"lost First", "got Third"}));
}

TEST(Focus, ReturnAndSpaceOnAFocusedButtonClickIt)
{
    FieldsRig rig;
    rig.ok.setFocus();
    rig.script({key(Key::Return), key(Key::Space), typed(" ")});
    rig.drain();
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "click"), 2);
}

TEST(Keys, AHandlerCancelsKeysByCharacterCode)
{
    FieldsRig rig;
    std::vector<int> codes;
    rig.first.onKeyPress = [&codes](KeyPress& press) {
        codes.push_back(press.code);
        if (press.code >= 32 && (press.code < '0' || press.code > '9'))
            press.cancel = true;
    };
    rig.script({typed("1a2"), typed("気"), key(Key::Backspace), typed("5")});
    rig.drain();
    EXPECT_EQ(rig.first.text(), "15");
    EXPECT_EQ(codes, (std::vector<int>{'1', 'a', '2', 0x8B43, 8, '5'}));
}

TEST(Keys, CancellingTabKeepsTheFocus)
{
    FieldsRig rig;
    rig.first.onKeyPress = [](KeyPress& press) { press.cancel = press.code == 9; };
    rig.script({key(Key::Tab)});
    rig.drain();
    EXPECT_EQ(rig.loop.focused(), &rig.first);
}

TEST(Keys, EditingNeverLeavesHalfACharacter)
{
    FieldsRig rig;
    rig.script({typed("あいう"), key(Key::Left), key(Key::Backspace), key(Key::Home),
                key(Key::Delete), typed("x")});
    rig.drain();
    EXPECT_EQ(rig.first.text(), sjis("xう"));
    // The box shows 6 bytes; a longer text scrolls by whole characters only, so the first
    // shown cell starts a character.
    rig.first.setText(sjis("あいうえ"));
    rig.loop.repaint();
    EXPECT_EQ(rig.machine.text.cell(3, 2).kind, platform::CellKind::Lead);
    EXPECT_NE(rig.row(3).find("うえ"), std::string::npos);
}

// A value longer than its box scrolls while it is edited; once the focus moves on, the box shows
// it from its start, so that a minus sign or the first digits are never hidden.
TEST(Keys, AFieldWithoutTheFocusShowsItsValueFromTheStart)
{
    FieldsRig rig;
    rig.script({typed("-12345.5")});
    rig.drain();
    EXPECT_EQ(rig.row(3).find("-1"), std::string::npos) << rig.row(3);
    EXPECT_NE(rig.row(3).find("45.5"), std::string::npos) << rig.row(3);
    rig.script({key(Key::Tab)});
    rig.drain();
    EXPECT_NE(rig.row(3).find("-12345"), std::string::npos) << rig.row(3);
    EXPECT_EQ(rig.first.text(), "-12345.5");
    rig.script({key(Key::Tab, platform::ModShift), typed("6")});
    rig.drain();
    EXPECT_EQ(rig.first.text(), "-12345.56");
    EXPECT_EQ(rig.row(3).find("-1"), std::string::npos) << rig.row(3);
}

TEST(Controls, NamesAreMatchedWithoutRegardToCaseAndKind)
{
    FieldsRig rig;
    EXPECT_EQ(&rig.form.textBox("FIRST"), &rig.first);
    EXPECT_EQ(&rig.form.button("CMDOK"), &rig.ok);
    EXPECT_THROW(rig.form.button("first"), std::out_of_range);
    EXPECT_THROW(rig.form.control("none"), std::out_of_range);
    EXPECT_THROW(rig.form.add<TextBox>("first", Rect{}, "", 5), std::invalid_argument);
}

} // namespace

#include "platform/ui/InputBox.h"

#include "platform/text/Sjis.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Draw.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"

namespace platform::ui {

namespace {
constexpr int ButtonWidth = 12;
constexpr int MinimumWidth = 40;
constexpr int OtherRows = 8; // the frame, the edit line and the buttons
constexpr int MaxPromptRows = TextRows - 10;
} // namespace

std::string InputBox::show(EventLoop& loop, std::string_view sjisPrompt, std::string_view sjisTitle,
                           std::string_view sjisDefault)
{
    const BoxLayout layout =
        layoutBox(sjisPrompt, sjisTitle, MaxPromptRows, MinimumWidth, OtherRows);
    const int rows = layout.rows;
    const int inner = layout.inner;
    Form box(loop, "InputBox", std::string(sjisTitle), layout.bounds);
    box.add<Label>("Prompt", Rect{0, 1, rows, inner}, layout.text);
    auto& field = box.add<TextBox>("Answer", Rect{rows, 1, 3, inner}, std::string(sjisDefault), 0);
    auto& ok = box.add<CommandButton>(
        "OK", Rect{rows + 3, 1 + inner / 2 - ButtonWidth - 1, 3, ButtonWidth}, sjis("ＯＫ"), 1);
    auto& cancel = box.add<CommandButton>(
        "Cancel", Rect{rows + 3, 1 + inner / 2 + 1, 3, ButtonWidth}, sjis("キャンセル"), 2);

    std::string answer;
    ok.onClick = [&] {
        answer = field.text();
        box.hide();
    };
    cancel.onClick = [&] {
        answer.clear();
        box.hide();
    };
    field.onKeyPress = [&](KeyPress& press) {
        if (press.code == 13)
            ok.click();
    };
    field.selectAll();
    box.onKeyDown = [&](const KeyEvent& key) {
        if (key.key != Key::Escape)
            return false;
        cancel.click();
        return true;
    };
    loop.runModal(box, "input box \"" + sjisToUtf8(sjisTitle) + "\"");
    return answer;
}

} // namespace platform::ui

#include "platform/ui/MessageBox.h"

#include "platform/text/Sjis.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Draw.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"

namespace platform::ui {

namespace {

constexpr int ButtonWidth = 10;
constexpr int ButtonGap = 2;
constexpr int OtherRows = 6; // the frame, a blank row and the buttons
constexpr int MaxTextRows = TextRows - OtherRows;

} // namespace

Answer MessageBox::show(EventLoop& loop, std::string_view sjisText, Buttons buttons,
                        std::string_view sjisTitle)
{
    const int buttonsWidth = buttons == Buttons::Ok ? ButtonWidth : 2 * ButtonWidth + ButtonGap;
    const BoxLayout layout = layoutBox(sjisText, sjisTitle, MaxTextRows, buttonsWidth, OtherRows);
    const int rows = layout.rows;
    const int inner = layout.inner;
    Form box(loop, "MessageBox", std::string(sjisTitle), layout.bounds);
    box.add<Label>("Text", Rect{0, 1, rows, inner}, layout.text);

    Answer answer = buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    auto addButton = [&](const char* name, const char* caption, int column, Answer given, int tab) {
        auto& b = box.add<CommandButton>(name, Rect{rows + 1, column, 3, ButtonWidth},
                                         sjis(caption), tab);
        b.onClick = [&answer, &box, given] {
            answer = given;
            box.hide();
        };
    };
    const int left = 1 + (inner - buttonsWidth) / 2;
    if (buttons == Buttons::Ok) {
        addButton("OK", "ＯＫ", left, Answer::Ok, 0);
    } else {
        addButton("Yes", "はい", left, Answer::Yes, 0);
        addButton("No", "いいえ", left + ButtonWidth + ButtonGap, Answer::No, 1);
    }
    box.onKeyDown = [&](const KeyEvent& key) {
        if (key.key != Key::Escape)
            return false;
        answer = buttons == Buttons::Ok ? Answer::Ok : Answer::No;
        box.hide();
        return true;
    };
    loop.runModal(box, "message box \"" + sjisToUtf8(sjisTitle) + "\"");
    return answer;
}

} // namespace platform::ui

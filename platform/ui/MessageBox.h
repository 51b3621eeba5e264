#pragma once

#include <string>
#include <string_view>

namespace platform::ui {

class EventLoop;

enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

// The modal message box: a title, a text of several lines (split at CR LF) and OK or Yes/No
// buttons, centred on the screen. Tab and the cursor keys move between the buttons, Return or
// Space presses the focused one (Yes first), Esc answers OK or No; the mouse presses them.
class MessageBox {
  public:
    // Shows the box and returns the answer once it is given. Texts are Shift-JIS.
    // Throws ScriptExhausted naming the box when the events run out first.
    static Answer show(EventLoop& loop, std::string_view sjisText, Buttons buttons,
                       std::string_view sjisTitle);
};

} // namespace platform::ui

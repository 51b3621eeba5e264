#pragma once

#include <string>
#include <string_view>

namespace platform::ui {

class EventLoop;

// The modal input box: a title, a prompt of several lines (split at CR LF), an edit line
// holding the default answer (the first typed character replaces it), OK and Cancel. Return
// in the edit line answers OK, Esc cancels.
class InputBox {
  public:
    // Returns the text typed (Shift-JIS), or the empty text on Cancel.
    // Throws ScriptExhausted naming the box when the events run out first.
    static std::string show(EventLoop& loop, std::string_view sjisPrompt,
                            std::string_view sjisTitle, std::string_view sjisDefault);
};

} // namespace platform::ui

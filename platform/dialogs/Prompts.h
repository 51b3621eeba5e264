#pragma once

#include <string>
#include <string_view>

namespace platform::dialogs {

enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

// How commands ask the user something: message boxes, the input box and the two file dialogs.
// The program's commands ask only through this interface, so that the same commands can run
// with the real modal boxes of the window system or with answers given beforehand (batch use,
// tests). All texts are Shift-JIS.
class Prompts {
  public:
    virtual ~Prompts() = default;

    // A modal message box; the text may hold several lines separated by CR LF. An OK box
    // answers Ok; a Yes/No box answers Yes or No.
    virtual Answer messageBox(std::string_view text, Buttons buttons, std::string_view title) = 0;

    // A modal input box; returns the answer, or the empty text when cancelled.
    virtual std::string inputBox(std::string_view prompt, std::string_view title,
                                 std::string_view defaultAnswer) = 0;

    // The file-open and file-save dialogs. `name` and `directory` are returned (the program
    // starts each call with both empty); the result is the cancel flag: -1 when the user
    // cancelled, else 0.
    virtual int FileOpen(std::string& name, std::string& directory, std::string_view pattern,
                         std::string_view title, int foreground, int background, int flags) = 0;
    virtual int FileSave(std::string& name, std::string& directory, std::string_view pattern,
                         std::string_view title, int foreground, int background, int flags) = 0;
};

} // namespace platform::dialogs

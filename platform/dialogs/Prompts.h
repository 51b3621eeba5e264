#pragma once

#include "platform/ui/MessageBox.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::dialogs {

// Everything the program asks the user through a modal box: message boxes, the input box and
// the two file dialogs. Modules hold a Prompts& so that tests can stand in scripted answers;
// EnginePrompts draws them with the forms engine. All texts are Shift-JIS.
class Prompts {
  public:
    virtual ~Prompts() = default;

    virtual ui::Answer messageBox(std::string_view text, ui::Buttons buttons,
                                  std::string_view title) = 0;

    // The text typed, or the empty text on Cancel.
    virtual std::string inputBox(std::string_view prompt, std::string_view title,
                                 std::string_view defaultAnswer) = 0;

    // The file-open dialog. On a choice: fileName and directory are set (the program forms
    // the full name as directory, "\" unless it ends in one, then fileName) and cancel is 0.
    // When the user cancels, cancel is -1 and fileName and directory are left as they were.
    // The pattern ("*.Dat") is matched without regard to case; foreground and background are
    // colour numbers 0..15; flags is accepted and has no effect.
    virtual void FileOpen(std::string& fileName, std::string& directory, std::string_view pattern,
                          std::string_view title, int foreground, int background, int flags,
                          std::int16_t& cancel) = 0;

    // The file-save dialog: as FileOpen, but the name need not exist.
    virtual void FileSave(std::string& fileName, std::string& directory, std::string_view pattern,
                          std::string_view title, int foreground, int background, int flags,
                          std::int16_t& cancel) = 0;
};

} // namespace platform::dialogs

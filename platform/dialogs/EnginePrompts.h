#pragma once

#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/Prompts.h"

namespace platform::ui {
class EventLoop;
}

namespace platform::dialogs {

// The program's prompts drawn with the forms engine on the text plane.
class EnginePrompts : public Prompts {
  public:
    EnginePrompts(ui::EventLoop& loop, dosfs::FileSystem& fs, DialogFolders& folders);

    ui::Answer messageBox(std::string_view text, ui::Buttons buttons,
                          std::string_view title) override;
    std::string inputBox(std::string_view prompt, std::string_view title,
                         std::string_view defaultAnswer) override;
    void FileOpen(std::string& fileName, std::string& directory, std::string_view pattern,
                  std::string_view title, int foreground, int background, int flags,
                  std::int16_t& cancel) override;
    void FileSave(std::string& fileName, std::string& directory, std::string_view pattern,
                  std::string_view title, int foreground, int background, int flags,
                  std::int16_t& cancel) override;

  private:
    void fileDialog(FileDialogKind kind, std::string& fileName, std::string& directory,
                    std::string_view pattern, std::string_view title, int foreground,
                    int background, std::int16_t& cancel);

    ui::EventLoop& m_loop;
    FileDialog m_dialog;
};

} // namespace platform::dialogs

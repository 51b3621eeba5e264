#include "platform/dialogs/EnginePrompts.h"

#include "platform/ui/InputBox.h"

namespace platform::dialogs {

EnginePrompts::EnginePrompts(ui::EventLoop& loop, dosfs::FileSystem& fs, DialogFolders& folders)
    : m_loop(loop), m_dialog(loop, fs, folders)
{
}

ui::Answer EnginePrompts::messageBox(std::string_view text, ui::Buttons buttons,
                                     std::string_view title)
{
    return ui::MessageBox::show(m_loop, text, buttons, title);
}

std::string EnginePrompts::inputBox(std::string_view prompt, std::string_view title,
                                    std::string_view defaultAnswer)
{
    return ui::InputBox::show(m_loop, prompt, title, defaultAnswer);
}

void EnginePrompts::fileDialog(FileDialogKind kind, std::string& fileName, std::string& directory,
                               std::string_view pattern, std::string_view title, int foreground,
                               int background, std::int16_t& cancel)
{
    FileRequest request{fileName,           directory,  std::string(pattern),
                        std::string(title), foreground, background};
    if (!m_dialog.run(kind, request)) {
        cancel = -1;
        return;
    }
    fileName = request.fileName;
    directory = request.directory;
    cancel = 0;
}

void EnginePrompts::FileOpen(std::string& fileName, std::string& directory,
                             std::string_view pattern, std::string_view title, int foreground,
                             int background, int, std::int16_t& cancel)
{
    fileDialog(FileDialogKind::Open, fileName, directory, pattern, title, foreground, background,
               cancel);
}

void EnginePrompts::FileSave(std::string& fileName, std::string& directory,
                             std::string_view pattern, std::string_view title, int foreground,
                             int background, int, std::int16_t& cancel)
{
    fileDialog(FileDialogKind::Save, fileName, directory, pattern, title, foreground, background,
               cancel);
}

} // namespace platform::dialogs

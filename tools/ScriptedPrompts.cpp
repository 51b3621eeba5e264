#include "tools/ScriptedPrompts.h"

namespace nimro10 {

using platform::ui::Answer;
using platform::ui::Buttons;

void ScriptedPrompts::queueFile(std::string sjisPath)
{
    m_files.push_back(std::move(sjisPath));
}

Answer ScriptedPrompts::messageBox(std::string_view text, Buttons buttons, std::string_view title)
{
    m_messages.push_back({std::string(title), std::string(text), buttons});
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

std::string ScriptedPrompts::inputBox(std::string_view, std::string_view,
                                      std::string_view defaultAnswer)
{
    return std::string(defaultAnswer);
}

void ScriptedPrompts::answerFile(std::string& fileName, std::string& directory,
                                 std::int16_t& cancel)
{
    if (m_files.empty()) {
        cancel = -1;
        return;
    }
    const std::string path = std::move(m_files.front());
    m_files.pop_front();
    // The folder is everything up to the last "/" (never a trail byte in Shift-JIS; "\" may
    // be one, so it does not separate here).
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        directory.clear();
        fileName = path;
    } else {
        directory = slash == 0 ? "/" : path.substr(0, slash);
        fileName = path.substr(slash + 1);
    }
    cancel = 0;
}

void ScriptedPrompts::FileOpen(std::string& fileName, std::string& directory, std::string_view,
                               std::string_view, int, int, int, std::int16_t& cancel)
{
    answerFile(fileName, directory, cancel);
}

void ScriptedPrompts::FileSave(std::string& fileName, std::string& directory, std::string_view,
                               std::string_view, int, int, int, std::int16_t& cancel)
{
    answerFile(fileName, directory, cancel);
}

} // namespace nimro10

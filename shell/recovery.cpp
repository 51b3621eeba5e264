#include "shell/recovery.h"

#include "data/observation_file.h"
#include "platform/text/Sjis.h"

#include <utility>

namespace nimro10 {

using platform::sjis;
using platform::ui::Answer;
using platform::ui::Buttons;

namespace {

constexpr const char* CopyName = "recovery.DAT";

} // namespace

std::string recoveryQuestion()
{
    return sjis("前回、保存しないまま終わった観測データがあります。\r\n"
                "そのデータにもどしますか？");
}

SessionRecovery::SessionRecovery(ProgramState& state, platform::dosfs::FileSystem& fs,
                                 std::string folder)
    : s(state), m_fs(fs), m_path(platform::dosfs::joinPath(folder, CopyName))
{
}

// The file a save would write now; nullopt when a save would refuse the data.
std::optional<std::string> SessionRecovery::currentText() const
{
    ProgramState copy = s;
    if (!prepareObservationSave(copy))
        return std::nullopt;
    return observationFileText(copy);
}

void SessionRecovery::offer(platform::dialogs::Prompts& prompts)
{
    m_saved = currentText().value_or(std::string());
    std::string copy;
    if (!m_fs.exists(m_path))
        return;
    if (const auto read = m_fs.readFile(m_path, copy); !read) {
        prompts.messageBox(read.message, Buttons::Ok, sjis("注　意"));
        return;
    }
    if (copy == m_saved) {
        m_fs.removeFile(m_path);
        return;
    }
    if (prompts.messageBox(recoveryQuestion(), Buttons::YesNo, sjis("復　元")) != Answer::Yes) {
        if (m_fs.removeFile(m_path))
            m_written.reset();
        return;
    }
    if (const auto loaded = loadObservationFile(s, m_fs, m_path); !loaded) {
        prompts.messageBox(loaded.message, Buttons::Ok, sjis("注　意"));
        return;
    }
    m_written = std::move(copy);
}

void SessionRecovery::markSaved()
{
    m_saved = currentText().value_or(std::string());
    put(m_saved);
}

void SessionRecovery::update()
{
    if (const auto text = currentText())
        put(*text);
}

void SessionRecovery::put(const std::string& text)
{
    if (text == m_saved) {
        if (m_written && m_fs.removeFile(m_path))
            m_written.reset();
        return;
    }
    if (m_written == text)
        return;
    // A failed write (a full disk) is tried again after the next event; the old copy stays.
    if (m_fs.writeFile(m_path, text))
        m_written = text;
}

} // namespace nimro10

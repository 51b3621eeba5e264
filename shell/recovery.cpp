#include "shell/recovery.h"

#include "data/isobar_file.h"
#include "data/observation_file.h"
#include "drawing/PressureView3D.h"
#include "platform/text/Sjis.h"

#include <array>
#include <utility>

namespace nimro10 {

using platform::sjis;
using platform::ui::Answer;
using platform::ui::Buttons;

std::string recoveryQuestion()
{
    return sjis("前回、保存しないまま終わったデータがあります。\r\n"
                "そのデータにもどしますか？");
}

SessionRecovery::SessionRecovery(ProgramState& state, platform::dosfs::FileSystem& fs,
                                 const std::string& folder)
    : s(state), m_fs(fs), m_observationPath(platform::dosfs::joinPath(folder, "recovery.DAT")),
      m_isobarPath(platform::dosfs::joinPath(folder, "recovery.CNT"))
{
}

// The files the saves would write now; nullopt when an observation save would refuse the data.
// Corrections count only while the grid is there: a report typed anew or a file loaded drops
// the grid, and with it what was corrected.
std::optional<SessionRecovery::Copy> SessionRecovery::current()
{
    ProgramState copy = s;
    if (!prepareObservationSave(copy))
        return std::nullopt;
    if (!nimro10::gridComputed(s))
        m_corrected = false;
    Copy now{observationFileText(copy), std::nullopt};
    if (m_corrected)
        now.isobars = isobarFileText(s);
    return now;
}

bool SessionRecovery::nothingToKeep(const Copy& copy) const
{
    return copy.observations == m_savedObservations && !copy.isobars;
}

void SessionRecovery::offer(platform::dialogs::Prompts& prompts)
{
    const auto start = current();
    m_savedObservations = start ? start->observations : std::string();
    if (!m_fs.exists(m_observationPath))
        return;
    Copy left;
    if (const auto read = m_fs.readFile(m_observationPath, left.observations); !read) {
        prompts.messageBox(read.message, Buttons::Ok, sjis("注　意"));
        return;
    }
    if (std::string isobars; m_fs.exists(m_isobarPath)) {
        if (const auto read = m_fs.readFile(m_isobarPath, isobars); !read) {
            prompts.messageBox(read.message, Buttons::Ok, sjis("注　意"));
            return;
        }
        left.isobars = std::move(isobars);
    }
    m_written = left;
    if (nothingToKeep(left)) {
        removeCopy();
        return;
    }
    if (prompts.messageBox(recoveryQuestion(), Buttons::YesNo, sjis("復　元")) != Answer::Yes) {
        removeCopy();
        return;
    }
    Status loaded = loadObservationFile(s, m_fs, m_observationPath);
    if (loaded && left.isobars) {
        loaded = loadIsobarFile(s, m_fs, m_isobarPath);
        m_corrected = loaded.ok;
    }
    if (!loaded) {
        m_written.reset();
        prompts.messageBox(loaded.message, Buttons::Ok, sjis("注　意"));
    }
}

void SessionRecovery::savedOrLoaded(FileCommands::Kind kind)
{
    if (kind == FileCommands::Kind::Isobar)
        m_corrected = false;
    else if (const auto now = current())
        m_savedObservations = now->observations;
    update();
}

void SessionRecovery::update()
{
    const auto now = current();
    if (!now)
        return;
    if (nothingToKeep(*now)) {
        if (m_written)
            removeCopy();
        return;
    }
    if (m_written == now)
        return;
    // A failed write (a full disk) is tried again after the next event; the old copy stays.
    if (now->isobars) {
        const std::array<platform::dosfs::FileWrite, 2> files = {
            platform::dosfs::FileWrite{m_observationPath, now->observations},
            platform::dosfs::FileWrite{m_isobarPath, *now->isobars}};
        if (m_fs.writeFiles(files))
            m_written = now;
        return;
    }
    if (!m_fs.writeFile(m_observationPath, now->observations))
        return;
    if (m_fs.exists(m_isobarPath) && !m_fs.removeFile(m_isobarPath)) {
        m_written.reset();
        return;
    }
    m_written = now;
}

// The isobar file goes first: an observation copy alone is still a whole copy.
void SessionRecovery::removeCopy()
{
    if (m_fs.exists(m_isobarPath) && !m_fs.removeFile(m_isobarPath))
        return;
    if (!m_fs.exists(m_observationPath) || m_fs.removeFile(m_observationPath))
        m_written.reset();
}

} // namespace nimro10

#pragma once

#include "data/ProgramState.h"
#include "data/file_commands.h"
#include "platform/dialogs/Prompts.h"
#include "platform/dosfs/FileSystem.h"

#include <optional>
#include <string>

namespace nimro10 {

// The recovery copy of a session: the observation file that 気象観測データ保存 would write now
// (recovery.DAT) and, once the isobar grid was corrected by mouse, the isobar file that
// 等圧線データ保存 would write (recovery.CNT), kept in the user's state folder after every
// change, so that what was done since the last save survives a closed window, a crash or a
// killed process. The copy is written through the same safe save as every other file (old copy
// or new, never a mix) under its own names in that folder, never over a file of the user's. It
// stays only while there is something a save would keep: observation data that differ from
// those last saved or loaded, or corrections not saved since; once there is none (a save, a
// load) it is removed. Both files load with the program's own loaders.
class SessionRecovery {
  public:
    // folder: the state folder as a Shift-JIS path the file system takes; it must exist.
    SessionRecovery(ProgramState& state, platform::dosfs::FileSystem& fs,
                    const std::string& folder);

    // The copy's full names.
    const std::string& observationPath() const { return m_observationPath; }
    const std::string& isobarPath() const { return m_isobarPath; }

    // At start-up, once the state holds its start-up values: when an earlier session left a
    // copy that differs from them, asks whether to bring it back. Yes loads it as the load
    // commands do (and keeps the copy until the data are saved); No removes it. A copy that
    // cannot be read or loaded is left alone until this session writes its own; the user is
    // told why it was not loaded.
    void offer(platform::dialogs::Prompts& prompts);

    // The present data of that kind count as saved or loaded.
    void savedOrLoaded(FileCommands::Kind kind);
    // A grid node was raised or lowered / the grid was computed afresh from the reports.
    void gridCorrected() { m_corrected = true; }
    void gridComputed() { m_corrected = false; }

    // After an event: writes the copy when what a save would keep changed since the copy was
    // last written; removes the copy when nothing is left to keep.
    void update();

  private:
    struct Copy {
        std::string observations;
        std::optional<std::string> isobars;
        bool operator==(const Copy&) const = default;
    };
    std::optional<Copy> current();
    bool nothingToKeep(const Copy& copy) const;
    void removeCopy();

    ProgramState& s;
    platform::dosfs::FileSystem& m_fs;
    std::string m_observationPath;
    std::string m_isobarPath;
    std::string m_savedObservations; // the file of the observation data last saved or loaded
    bool m_corrected = false;        // the grid holds corrections not saved since
    std::optional<Copy> m_written;   // what the copy holds; nullopt: no copy, or unknown
};

// The text of the question offer() asks (Shift-JIS).
std::string recoveryQuestion();

} // namespace nimro10

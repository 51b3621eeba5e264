#pragma once

#include "data/ProgramState.h"
#include "platform/dialogs/Prompts.h"
#include "platform/dosfs/FileSystem.h"

#include <optional>
#include <string>

namespace nimro10 {

// The recovery copy of a session: the observation file that 気象観測データ保存 would write now,
// kept in the user's state folder after every change, so that what was typed since the last
// save survives a closed window, a crash or a killed process. The copy is written through the
// same safe save as every other file (old copy or new, never a mix) under its own name in that
// folder, never over a file of the user's. It stays only while the data differ from what was
// last saved or loaded; once they are the same again (a save, a load) it is removed.
class SessionRecovery {
  public:
    // folder: the state folder as a Shift-JIS path the file system takes; it must exist.
    SessionRecovery(ProgramState& state, platform::dosfs::FileSystem& fs, std::string folder);

    // The copy's full name.
    const std::string& path() const { return m_path; }

    // At start-up, once the state holds its start-up values: when an earlier session left a
    // copy that differs from them, asks whether to bring it back. Yes loads it as the load
    // command does (and keeps the copy until the data are saved); No removes it. A copy that
    // cannot be read or loaded is left alone until this session writes its own; the user is
    // told why it was not loaded.
    void offer(platform::dialogs::Prompts& prompts);

    // The present data count as saved or loaded: the copy goes.
    void markSaved();

    // After an event: writes the copy when the data changed since it was last written and
    // differ from what was last saved or loaded; removes it when they are the same again.
    void update();

  private:
    std::optional<std::string> currentText() const;
    void put(const std::string& text);

    ProgramState& s;
    platform::dosfs::FileSystem& m_fs;
    std::string m_path;
    std::string m_saved;                  // the file of the data last saved or loaded
    std::optional<std::string> m_written; // what the copy holds; nullopt: no copy, or unknown
};

// The text of the question offer() asks (Shift-JIS).
std::string recoveryQuestion();

} // namespace nimro10

#pragma once

#include "data/ProgramState.h"
#include "data/broadcast_check.h"
#include "platform/dialogs/Prompts.h"
#include "platform/dosfs/FileSystem.h"

#include <functional>
#include <optional>
#include <string>

namespace nimro10 {

// The observation and isobar file commands as the menu (and, for the isobar save, the
// correction form) run them: each asks for a file through the file dialogs, forms the full
// name (the directory with "\" appended unless it already ends in one, then the name), does
// the work and reports a failure in a message box titled "注　意". Cancelling a dialog ends a
// command with no change.
class FileCommands {
  public:
    FileCommands(ProgramState& state, platform::dosfs::FileSystem& fs,
                 platform::dialogs::Prompts& prompts);

    // 気象観測データ読みこみ. True when a file was loaded (the grid is then invalid). A
    // broadcast text (the agency's manuscript or a transcript) loads as well; a box then shows
    // what was read, what was read as another kind and what could not be placed.
    bool loadObservation();
    // Compares the rows with a broadcast text chosen in the file dialog. The differences, or
    // nothing when the dialog was cancelled or the text could not be read (the caution box
    // then says why); showing them is the caller's.
    std::optional<BroadcastCheck> checkBroadcast();
    // 気象観測データ保存: the extension becomes ".DAT"; a name starting with "." saves nothing.
    // True when a file was written.
    bool saveObservation();
    // 気象観測データ削除: the dialog again after each deletion, until cancelled.
    void deleteObservation();
    // The full name (Shift-JIS) of the observation file last loaded or saved; empty before.
    const std::string& observationPath() const { return m_observationPath; }

    // 等圧線データ読みこみ, the reading half: the file dialog, then `beforeReading` (the menu
    // hides the forms there, once a file is chosen), then the reading; a failure is told in the
    // caution box after `beforeFailure` (the menu shows the forms again first). True when the
    // grid and the centre and front entries were replaced; drawing them is the caller's.
    bool loadIsobars(const std::function<void()>& beforeReading = {},
                     const std::function<void()>& beforeFailure = {});
    // 等圧線データ保存 and the correction form's save: the extension becomes ".CNT". True when a
    // file was written.
    bool saveIsobars();
    // 等圧線データ削除.
    void deleteIsobars();

    // The kinds of file the commands read and write.
    enum class Kind { Observation, Isobar };
    // Called after a file was loaded or saved whole (not after a failure or a cancel).
    std::function<void(Kind)> onSavedOrLoaded;

  private:
    void done(Kind kind);

    ProgramState& s;
    platform::dosfs::FileSystem& fs;
    platform::dialogs::Prompts& prompts;
    std::string m_observationPath;
};

} // namespace nimro10

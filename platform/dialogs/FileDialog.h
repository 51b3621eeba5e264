#pragma once

#include "platform/dosfs/FileSystem.h"

#include <string>
#include <string_view>

namespace platform::ui {
class EventLoop;
}

namespace platform::dialogs {

// The folders the file dialogs offer and remember: where the program started, the user's home
// folder and the folder of the last successful choice (empty until then). Host directories as
// Shift-JIS texts. The program owns one and hands it to its dialogs.
struct DialogFolders {
    std::string startFolder;
    std::string homeFolder;
    std::string lastFolder;
};

enum class FileDialogKind { Open, Save };

// What a dialog asks for and what it gives back.
struct FileRequest {
    std::string fileName;  // in: the name shown at first; out: the name chosen
    std::string directory; // in: where to start (empty: the remembered folder); out: chosen
    std::string pattern;   // "*.Dat"; ";" separates several
    std::string title;
    int foreground = 0;
    int background = 7; // 0 (transparent) is shown as light grey, so the dialog stays readable
};

// The file dialog drawn with the forms engine: the current directory, the files matching the
// pattern, the sub-directories (".." goes up), the places (the start folder, home, the root),
// a name field, OK and Cancel. The name field has the focus: typing a name and pressing Return
// chooses it. Return on a typed folder name (or "..") enters that folder; a typed pattern
// ("*.cnt") changes the filter. A press on a file puts its name in the field, a double click on
// a file or Return in the file list chooses it; a press on a folder or a place goes there, and
// so does Return on its list. The cursor keys only move in a list (in the file list they put
// the name in the field). Esc or Cancel cancels. The open kind chooses only names of existing
// files. A name taken from the list is chosen exactly as listed (the listing's names lead back
// to their host files, blanks, "*" and "?" included); a typed name has its surrounding blanks
// dropped, and one with folders in it ("sub/x.dat", "/data/x.dat") comes back split into its
// directory and name. A folder that cannot be listed is named in a message; when the folder
// to start in is gone, the dialog says so and opens in the start folder, home or the root.
class FileDialog {
  public:
    FileDialog(ui::EventLoop& loop, dosfs::FileSystem& fs, DialogFolders& folders);

    // Runs the dialog modally. Returns true and fills request.fileName and request.directory
    // when a file was chosen (the folder is remembered); false when cancelled.
    // Throws ui::ScriptExhausted naming the dialog when the events run out.
    bool run(FileDialogKind kind, FileRequest& request);

  private:
    ui::EventLoop& m_loop;
    dosfs::FileSystem& m_fs;
    DialogFolders& m_folders;
};

} // namespace platform::dialogs

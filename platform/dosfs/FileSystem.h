#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::dosfs {

// The outcome of a file operation: ok, or a message in the program's voice (Shift-JIS)
// naming what failed. Nothing is thrown across the program's commands.
struct Status {
    bool ok = true;
    std::string message; // Shift-JIS, empty when ok

    static Status success() { return {}; }
    static Status failure(std::string sjisMessage) { return {false, std::move(sjisMessage)}; }
    explicit operator bool() const { return ok; }
};

struct DirectoryEntry {
    std::string name; // Shift-JIS
    bool isDirectory = false;
};

// DOS-style file access. Paths are Shift-JIS texts formed the DOS way ("C:\DATA\X.DAT" style:
// directory, "\" unless it already ends in one, then the name); "\" and "/" both separate.
// Every component is resolved without regard to case: the exact name first, then a
// case-folded match, and of several matches the first in sorted order. Files are read and
// written whole, within one call; nothing stays open between calls.
//
// This is an interface so that tests can stand in a file system that fails on purpose.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Reads a whole file. Pre: out is where the bytes go; on failure out is unchanged.
    virtual Status readFile(std::string_view path, std::string& out) = 0;

    // Creates or replaces a file with exactly these bytes: the bytes go to a temporary file in
    // the same folder, which is then renamed over the old one, so a failure leaves any old file
    // as it was. An existing file whose name differs only in case is the one replaced.
    virtual Status writeFile(std::string_view path, std::string_view bytes) = 0;

    // Deletes a file.
    virtual Status removeFile(std::string_view path) = 0;

    // Lists a directory: every sub-directory and file, sorted, each under a name that leads
    // back to exactly it (a host name that Shift-JIS cannot hold is shown with stand-ins).
    // Fails, naming the folder, when it is missing or cannot be read.
    virtual Status listDirectory(std::string_view path, std::vector<DirectoryEntry>& out) = 0;

    // True when the path names an existing file or directory.
    virtual bool exists(std::string_view path) = 0;
};

// Joins a directory and a name the DOS way: "\" is appended to the directory unless it is
// empty or already ends in "\" or "/".
std::string joinPath(std::string_view directory, std::string_view name);

} // namespace platform::dosfs

#pragma once

#include <cstddef>
#include <span>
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

// The largest text file the program reads: far beyond any observation or isobar file, small
// enough that a wrong choice (a disk image, a video) is refused before it is read.
inline constexpr std::size_t TextFileLimit_bytes = 16u * 1024u * 1024u;

// One file of a save that replaces several files together.
struct FileWrite {
    std::string_view path;
    std::string_view bytes;
};

struct DirectoryEntry {
    std::string name; // Shift-JIS
    bool isDirectory = false;
};

// DOS-style file access. Paths are Shift-JIS texts formed the DOS way ("C:\DATA\X.DAT" style:
// directory, "\" unless it already ends in one, then the name); "\" and "/" both separate.
// Every component is resolved without regard to case: the exact name first; only when no file
// has exactly that name, the one case-folded match. Several case-folded matches and no exact
// one are refused with a message naming them. Files are read and written whole, within one
// call; nothing stays open between calls.
//
// This is an interface so that tests can stand in a file system that fails on purpose.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Reads a whole file of at most maxBytes bytes. Only regular files are read: a folder, a
    // device or a named pipe is refused at once, and so is a file larger than maxBytes, before
    // any byte is read. Pre: out is where the bytes go; on failure out is unchanged.
    virtual Status readFile(std::string_view path, std::string& out, std::size_t maxBytes) = 0;
    // A text file: at most TextFileLimit_bytes.
    Status readFile(std::string_view path, std::string& out)
    {
        return readFile(path, out, TextFileLimit_bytes);
    }

    // Creates or replaces a file with exactly these bytes. The new bytes are complete and on
    // the disk before the old file is replaced, so a failure (or the program stopped on the
    // way) leaves either the old file or the new one, and no stray temporary. A file that may
    // not be written (read-only), or that is no regular file, is refused. A replaced file keeps
    // what it was: its permission bits, a symbolic link leading to it, the other names of a
    // hard-linked file. An existing file whose name differs only in case is the one replaced when
    // no file has the exact name.
    virtual Status writeFile(std::string_view path, std::string_view bytes) = 0;

    // Replaces several files as one: every file is written and on the disk before any old one
    // is replaced, so a failure changes none of them, and a save that is cut off is completed
    // (or undone) by the next use of the folder, never left as a mix of old and new files.
    // Two names of the set that lead to one file are refused before anything is written.
    virtual Status writeFiles(std::span<const FileWrite> files) = 0;

    // Deletes a file; a read-only file or one that is no regular file is refused.
    virtual Status removeFile(std::string_view path) = 0;

    // Lists a directory: every sub-directory and file, sorted, each under a name that leads
    // back to exactly it (a host name that Shift-JIS cannot hold is shown with stand-ins).
    // Fails, naming the folder, when it is missing or cannot be read.
    virtual Status listDirectory(std::string_view path, std::vector<DirectoryEntry>& out) = 0;

    // True when the path names an existing file or directory.
    virtual bool exists(std::string_view path) = 0;
    // True when a file has exactly the path's last name, not only one that differs in case.
    // A file system that cannot tell answers as exists() does.
    virtual bool existsExactly(std::string_view path) { return exists(path); }

    // True when the two paths lead to one file: names that differ only in case, or (where the
    // file system can tell) two names of one existing file, through links or "." and "..", or
    // a link that leads to the other name before that file exists.
    virtual bool sameFile(std::string_view a, std::string_view b);
};

// Joins a directory and a name the DOS way: "\" is appended to the directory unless it is
// empty or already ends in "\" or "/".
std::string joinPath(std::string_view directory, std::string_view name);

} // namespace platform::dosfs

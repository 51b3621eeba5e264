#pragma once

// The pieces the host file system's parts share: name lookup (HostLookup.cpp), reading
// (HostReading.cpp), the save and its record (HostSave.cpp, HostSaveRecord.cpp) and the
// messages and byte moving of HostFileSystem.cpp.

#include "platform/dosfs/FileSystem.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace platform::dosfs::detail {

Status failure(std::string_view path, std::string_view utf8Tail);
// A NUL byte ends a name for the host, so a path holding one would name another file (the
// part before it): such a path is refused, shown with the NUL as "^@".
std::optional<Status> nulInName(std::string_view path);
Status regularFileOnly(std::string_view path, const struct stat& info);
Status tooLarge(std::string_view path, std::size_t maxBytes);
// Why a file could not be opened for reading, after the verb: "が見つかりません",
// "を開けません（…）".
Status openFailure(std::string_view path, int error);
// Why a file could not be deleted.
Status removalFailure(std::string_view path, int error);
Status creationFailure(std::string_view path, int error);
Status writeFailure(std::string_view path);

std::string parentOf(const std::string& hostPath);
std::string leafOf(const std::string& hostPath);
bool hostExists(const std::string& hostPath);
bool isHostDirectory(const std::string& hostPath);
// The names in a host folder, in the order the host gives them ("." and ".." left out).
std::vector<std::string> folderNames(const std::string& hostDirectory);

// A DOS path on the host (HostFileSystem.h tells how its components are found).
struct ResolvedPath {
    std::string host;
    std::vector<std::string> ambiguous; // a component's host names when it matched several
};
// The names of the folders read while resolving the paths of one command (a picture's four
// new planes read their folder once).
using FolderNames = std::map<std::string, std::vector<std::string>>;
ResolvedPath resolvePath(std::string_view path, FolderNames* read = nullptr);
// The path resolved, or the refusal of a path that holds a NUL or whose name matches several
// files case-blind (naming them).
std::optional<Status> refusedPath(std::string_view path, ResolvedPath& out,
                                  FolderNames* read = nullptr);
// The file a path finally names: symbolic links are followed (a relative target from the
// link's folder), at most 40 of them; nullopt when there are more. The path itself when it is
// no link or names nothing.
std::optional<std::string> finalTarget(std::string hostPath);
// A file is read-only as a DOS disk sees it when nobody has the right to write it (mode 444
// and the like; this holds for the administrator too, whom the host would let write it), or
// when the host does not let this user write it.
bool isReadOnly(const struct stat& info, const std::string& hostPath);

// A file descriptor that is closed when it goes out of scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            close();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    int get() const { return m_fd; }
    bool close();

  private:
    int m_fd;
};

enum class ReadResult { Done, TooLarge, Failed };
ReadResult readAll(int fd, std::string& out, std::size_t maxBytes);
bool writeAll(int fd, std::string_view bytes, off_t offset = -1);
void syncDirectory(const std::string& directory);
// The new file (open as fd) gets the old one's extended attributes, its access list included,
// as editors keep them; one the folder gave the new file and the old one lacks goes. An
// attribute the host does not let this user set (a security label) is passed over.
void copyAttributes(int fd, const std::string& old);
// Puts a file's bytes on the disk: true when they are there, or when the host has no way to
// sync such a file (some FUSE volumes), where the bytes are as safe as the host makes them.
bool syncFile(int fd);

// Temporary files of a save are named ".~nimro.<process>.<number>.tmp", short whatever the
// length of the file saved. A save of several files writes its record ".~nimro.set" into
// each folder it replaces files in, under that folder's lock (one such save at a time).
// Names of the older pattern ".~nimro.<process>.<number>.set" are hidden and left alone.
inline constexpr std::string_view RecordName = ".~nimro.set";
struct TemporaryName {
    long process = 0;
    bool record = false; // ".set"
};
std::string temporaryName(const std::string& directory, std::uint64_t number,
                          std::string_view kind);
std::optional<TemporaryName> parseTemporaryName(std::string_view name);
// A named temporary file in the folder, created anew.
int createNamedTemporary(const std::string& directory, std::uint64_t& counter, std::string& name);

// Writes new bytes into an open file, so that every name of a hard-linked file sees them.
// Room is claimed first, so that a full disk (or the file-size limit) stops the write before
// the old bytes are touched; if the write fails all the same, the old bytes are put back.
bool writeInPlace(int fd, std::string_view bytes);

// A folder held open and locked (an advisory lock, waited for) against the saves of other
// programs until this goes: saves of one file or one picture set are serialised across
// processes. A folder that cannot be opened or locked is used unlocked.
class FolderLock {
  public:
    explicit FolderLock(const std::string& folder);
    int fd() const { return m_fd.get(); }

  private:
    FileDescriptor m_fd;
};

// One entry of the record of a save of several files: names in the record's folder, and the
// size and CRC-32C of the temporary's bytes.
struct RecordEntry {
    char how = 'R'; // 'R': renamed over the target; 'C': written into it
    std::string temporary;
    std::string target;
    std::uint64_t size_bytes = 0;
    std::uint32_t crc = 0;
};
// The record as a save writes it: before its temporaries are on the disk, so each entry holds
// the size and sum that tell a temporary the disk kept whole from one it lost or cut.
std::string recordText(const std::vector<RecordEntry>& entries);

// Settles the record a save cut off (the program killed, the machine down) left in the folder:
// a complete record is carried out when the disk kept its whole set (every temporary whole,
// or already in its target's place), else dropped with its temporaries, as is an incomplete
// one. A record only ever moves the program's own temporaries of that folder (regular files of
// this user) over regular files of that folder; anything else it names is left alone, and
// nothing that is no regular file is opened. Pre: the caller holds the folder's lock (fd from
// FolderLock).
void settleRecord(int folder);
// The same for a folder not locked yet: the record is looked up directly (no listing), and
// the lock is taken only when there is one.
void settleInterruptedSaves(const std::string& directory);
// Removes the named temporaries among a folder's names that saves cut off left behind: names
// of the pattern above, of a process no longer running, regular files of this user.
void removeLeftovers(const std::string& directory, const std::vector<std::string>& names);

} // namespace platform::dosfs::detail

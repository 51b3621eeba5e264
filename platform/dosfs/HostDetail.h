#pragma once

// The pieces the host file system's parts share: name lookup (HostLookup.cpp), reading
// (HostReading.cpp), the save and its record (HostSave.cpp, HostSaveRecord.cpp) and the
// messages and byte moving of HostFileSystem.cpp.

#include "platform/dosfs/FileSystem.h"

#include <cstdint>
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
std::vector<std::string> sortedNames(const std::string& hostDirectory);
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

// Temporary files of a save are named ".~nimro.<process>.<number>.tmp", the record of a save
// of several files ".~nimro.<process>.<number>.set"; the names are short whatever the
// length of the file saved.
struct TemporaryName {
    long process = 0;
    bool record = false; // ".set"
};
std::string temporaryName(const std::string& directory, std::uint64_t number, std::string_view kind);
std::optional<TemporaryName> parseTemporaryName(std::string_view name);
// A named temporary file in the folder, created anew.
int createNamedTemporary(const std::string& directory, std::uint64_t& counter, std::string& name);

// Writes new bytes into an existing file, so that every name of a hard-linked file sees them.
// Room is claimed first, so that a full disk stops the write before the old bytes are touched;
// if the write fails all the same, the old bytes are put back.
bool writeInPlace(const std::string& target, std::string_view bytes);

// The record of a save of several files (HostSaveRecord.cpp).
struct RecordEntry {
    char how = 'R';
    std::string temporary;
    std::string target;
};
std::string recordText(const std::vector<RecordEntry>& entries);
// Saves of this folder that were cut off (the program was stopped or the machine went down)
// are settled: a save whose files were all written is completed, any other one is dropped
// with its temporary files. Only names of the program's own pattern, of saves that are over,
// owned by this user, are touched.
void settleInterruptedSaves(const std::string& directory);

} // namespace platform::dosfs::detail

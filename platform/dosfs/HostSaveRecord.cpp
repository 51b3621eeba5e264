#include "platform/dosfs/HostDetail.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/runtime/Crc32.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::dosfs::detail {

namespace {

constexpr std::string_view TemporaryMark = ".~nimro.";

// A record holds a few short names per file; anything longer is no record of this program.
constexpr std::size_t RecordLimit_bytes = 64u * 1024u;

// A record whose entries hold sizes and sums starts with this mark. The records of the version
// before start with their first entry: they were written only once their temporaries were on
// the disk, and name nothing to check them by.
constexpr std::string_view CheckedMark{"V2\0", 3};

// A save of that process is over: it is this process (nothing is saved between calls) or a
// process that is no longer there.
bool saveIsOver(long process)
{
    if (process == static_cast<long>(::getpid()))
        return true;
    return ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

// A regular file of this user in the folder, the name itself no link.
bool ownedRegularFile(int folder, const std::string& leaf, struct stat& info)
{
    return ::fstatat(folder, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// Opens a name of the folder only when it is a regular file: never through a link, never
// waiting on a named pipe, never a device.
FileDescriptor openRegular(int folder, const std::string& leaf, int access)
{
    FileDescriptor fd(
        ::openat(folder, leaf.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return FileDescriptor();
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A name the record may act on: one name in its own folder, never a path, "." or "..".
bool isLeaf(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool isOwnTemporary(const std::string& name)
{
    const std::optional<TemporaryName> parsed = parseTemporaryName(name);
    return isLeaf(name) && parsed && !parsed->record;
}

struct Record {
    std::vector<RecordEntry> entries;
    bool complete = false; // its end mark was written
    bool checked = false;  // its entries hold sizes and sums
};

// The text from pos to the next NUL, pos moved past that NUL; nullopt when no NUL ends it.
std::optional<std::string> nextField(const std::string& text, std::size_t& pos)
{
    const std::size_t end = text.find('\0', pos);
    if (end == std::string::npos)
        return std::nullopt;
    std::string field = text.substr(pos, end - pos);
    pos = end + 1;
    return field;
}

// A number written in digits only, nothing before or after them.
template <typename Number>
bool parseNumber(const std::optional<std::string>& field, int base, Number& out)
{
    if (!field || field->empty())
        return false;
    const char* end = field->data() + field->size();
    const auto [stop, error] = std::from_chars(field->data(), end, out, base);
    return error == std::errc() && stop == end;
}

// The entries as far as they are whole; complete only with the end mark right at the end.
Record parseRecord(const std::string& text)
{
    Record record;
    record.checked = text.starts_with(CheckedMark);
    std::size_t pos = record.checked ? CheckedMark.size() : 0;
    while (pos < text.size()) {
        RecordEntry e;
        e.how = text[pos++];
        if (e.how == 'E') {
            record.complete = pos == text.size();
            return record;
        }
        const std::optional<std::string> temporary = nextField(text, pos);
        const std::optional<std::string> target = nextField(text, pos);
        if ((e.how != 'R' && e.how != 'C') || !temporary || !target)
            return record;
        e.temporary = *temporary;
        e.target = *target;
        if (record.checked && (!parseNumber(nextField(text, pos), 10, e.size_bytes) ||
                               !parseNumber(nextField(text, pos), 16, e.crc)))
            return record;
        record.entries.push_back(std::move(e));
    }
    return record;
}

// Whether a file of the folder holds the bytes an entry names: its size, then its sum.
bool holds(int folder, const std::string& leaf, const RecordEntry& e)
{
    const FileDescriptor fd = openRegular(folder, leaf, O_RDONLY);
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 ||
        static_cast<std::uint64_t>(info.st_size) != e.size_bytes)
        return false;
    std::uint64_t read_bytes = 0;
    std::uint32_t crc = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return read_bytes == e.size_bytes && crc == e.crc;
        read_bytes += static_cast<std::uint64_t>(n);
        crc = platform::crc32c(crc, std::string_view(buffer, static_cast<std::size_t>(n)));
    }
}

// Whether one replacement of a checked record can be carried out or is done: the target is a
// regular file or none, and either the program's own temporary is there, whole, or it is gone
// and the target holds its bytes. Only regular files are opened to be read.
bool kept(int folder, const RecordEntry& e)
{
    if (!isOwnTemporary(e.temporary) || !isLeaf(e.target) || parseTemporaryName(e.target))
        return false;
    struct stat target {};
    const bool targetThere = ::fstatat(folder, e.target.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0;
    if (targetThere ? !S_ISREG(target.st_mode) : errno != ENOENT)
        return false;
    struct stat temporary {};
    if (::fstatat(folder, e.temporary.c_str(), &temporary, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT && targetThere && holds(folder, e.target, e);
    return S_ISREG(temporary.st_mode) && temporary.st_uid == ::geteuid() &&
           temporary.st_nlink == 1 && holds(folder, e.temporary, e);
}

// Whether the disk kept the whole set of a checked record. Such a record is written, and its
// temporaries are named, before any of them is synced; one commit then puts all of them on the
// disk. A crash before that commit may leave any part: the record without a temporary's name,
// a temporary's name without all its bytes. So each entry must show its new bytes, in its
// temporary or in its target. A temporary that is gone counts as renamed only when its target
// holds its bytes: a name the disk lost looks the same as a rename that went through, and
// carrying out the others then would mix two sets. (A target that held those very bytes before
// is as the set wants it, either way.)
bool keptWhole(int folder, const std::vector<RecordEntry>& entries)
{
    return std::all_of(entries.begin(), entries.end(),
                       [folder](const RecordEntry& e) { return kept(folder, e); });
}

// Writes a temporary's bytes into the file it replaces (a hard-linked file keeps its names).
bool copyInto(int folder, const RecordEntry& e)
{
    FileDescriptor from = openRegular(folder, e.temporary, O_RDONLY);
    FileDescriptor into = openRegular(folder, e.target, O_RDWR);
    std::string bytes;
    if (from.get() < 0 || into.get() < 0 ||
        readAll(from.get(), bytes, TextFileLimit_bytes * 8) != ReadResult::Done)
        return false;
    ::flock(into.get(), LOCK_EX);
    return writeInPlace(into.get(), bytes);
}

// Carries out one replacement of a complete record: only the program's own temporary, a
// regular file of this user in this folder, replaces a regular file of this folder (or
// becomes a new one). Anything else is left as it is.
void carryOut(int folder, const RecordEntry& e)
{
    struct stat temporary {};
    // A temporary has one name; a second one would be a file of somewhere else.
    if (!isOwnTemporary(e.temporary) || !isLeaf(e.target) || parseTemporaryName(e.target) ||
        !ownedRegularFile(folder, e.temporary, temporary) || temporary.st_nlink != 1)
        return; // replaced already, or not the program's
    struct stat target {};
    const bool exists = ::fstatat(folder, e.target.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(target.st_mode)) {
        ::unlinkat(folder, e.temporary.c_str(), 0);
        return;
    }
    // A copy that cannot be made still must not lose the new bytes.
    if (e.how == 'C' && exists && copyInto(folder, e))
        ::unlinkat(folder, e.temporary.c_str(), 0);
    else
        ::renameat(folder, e.temporary.c_str(), folder, e.target.c_str());
}

} // namespace

std::string temporaryName(const std::string& directory, std::uint64_t number, std::string_view kind)
{
    return directory + "/" + std::string(TemporaryMark) + std::to_string(::getpid()) + "." +
           std::to_string(number) + std::string(kind);
}

std::optional<TemporaryName> parseTemporaryName(std::string_view name)
{
    if (name == RecordName)
        return TemporaryName{0, true};
    if (!name.starts_with(TemporaryMark))
        return std::nullopt;
    name.remove_prefix(TemporaryMark.size());
    TemporaryName parsed;
    if (name.ends_with(".set"))
        parsed.record = true;
    else if (!name.ends_with(".tmp"))
        return std::nullopt;
    name.remove_suffix(4);
    const std::size_t dot = name.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == name.size() || dot > 9)
        return std::nullopt;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (i != dot && (name[i] < '0' || name[i] > '9'))
            return std::nullopt;
    parsed.process = std::stol(std::string(name.substr(0, dot)));
    return parsed;
}

int createNamedTemporary(const std::string& directory, std::uint64_t& counter, std::string& name)
{
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = temporaryName(directory, ++counter, ".tmp");
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        name.clear();
    return fd;
}

bool writeInPlace(int fd, std::string_view bytes)
{
    std::string old;
    if (::lseek(fd, 0, SEEK_SET) != 0 ||
        readAll(fd, old, TextFileLimit_bytes * 8) != ReadResult::Done)
        return false;
    const int claimed = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
    if (claimed != 0 && claimed != EOPNOTSUPP && claimed != EINVAL) {
        [[maybe_unused]] const int restored = ::ftruncate(fd, static_cast<off_t>(old.size()));
        return false;
    }
    if (writeAll(fd, bytes, 0) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
        syncFile(fd))
        return true;
    if (writeAll(fd, old, 0) && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0)
        ::fsync(fd);
    return false;
}

// The record of a save of several files: the mark "V2", NUL; for each file "R" (renamed over
// its target) or "C" (written into it), the temporary's name, NUL, the target's name, NUL, the
// size of the temporary's bytes in decimal, NUL, their CRC-32C in hexadecimal, NUL; then "E"
// once the record is complete. Both names are names in the record's own folder.
std::string recordText(const std::vector<RecordEntry>& entries)
{
    std::string text(CheckedMark);
    for (const RecordEntry& e : entries) {
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(e.crc));
        text += e.how;
        for (const std::string& field :
             {e.temporary, e.target, std::to_string(e.size_bytes), std::string(crc)}) {
            text += field;
            text += '\0';
        }
    }
    return text + "E";
}

FolderLock::FolderLock(const std::string& folder)
    : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    // A folder this user may write but not read is used unlocked, and so is one on a host
    // without locks (some network volumes).
    if (m_fd.get() < 0)
        m_fd = FileDescriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    else
        while (::flock(m_fd.get(), LOCK_EX) != 0 && errno == EINTR) {
        }
}

void settleRecord(int folder)
{
    struct stat info {};
    if (folder < 0 || !ownedRegularFile(folder, std::string(RecordName), info) ||
        static_cast<std::size_t>(info.st_size) > RecordLimit_bytes)
        return; // none, or not the program's: left alone
    std::string text;
    {
        FileDescriptor fd = openRegular(folder, std::string(RecordName), O_RDONLY);
        if (fd.get() < 0 || readAll(fd.get(), text, RecordLimit_bytes) != ReadResult::Done)
            return;
    }
    const Record record = parseRecord(text);
    const bool carried = record.complete && (!record.checked || keptWhole(folder, record.entries));
    for (const RecordEntry& e : record.entries) {
        struct stat temporary {};
        if (carried)
            carryOut(folder, e);
        else if (isOwnTemporary(e.temporary) && ownedRegularFile(folder, e.temporary, temporary))
            ::unlinkat(folder, e.temporary.c_str(), 0);
    }
    ::unlinkat(folder, std::string(RecordName).c_str(), 0);
    ::fsync(folder);
}

void settleInterruptedSaves(const std::string& directory)
{
    struct stat info {};
    // Looked up directly: a folder without a record costs one look, whatever its size.
    if (::lstat((directory + "/" + std::string(RecordName)).c_str(), &info) != 0)
        return;
    const FolderLock lock(directory);
    settleRecord(lock.fd());
}

void removeLeftovers(const std::string& directory, const std::vector<std::string>& names)
{
    FileDescriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    bool removed = false;
    for (const std::string& name : names) {
        const std::optional<TemporaryName> parsed = parseTemporaryName(name);
        struct stat info {};
        if (parsed && !parsed->record && saveIsOver(parsed->process) &&
            ownedRegularFile(folder.get(), name, info))
            removed = ::unlinkat(folder.get(), name.c_str(), 0) == 0 || removed;
    }
    if (removed)
        ::fsync(folder.get());
}

} // namespace platform::dosfs::detail

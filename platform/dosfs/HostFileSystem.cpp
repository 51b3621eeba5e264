#include "platform/dosfs/HostFileSystem.h"

#include "platform/dosfs/HostNames.h"
#include "platform/dosfs/PathText.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform::dosfs {

namespace {

Status failure(std::string_view path, std::string_view utf8Tail)
{
    return fileFailure(path, utf8Tail);
}

// A NUL byte ends a name for the host, so a path holding one would name another file (the
// part before it): such a path is refused, shown with the NUL as "^@".
std::optional<Status> nulInName(std::string_view path)
{
    if (path.find('\0') == std::string_view::npos)
        return std::nullopt;
    std::string shown;
    for (const char c : path)
        shown += c == '\0' ? std::string("^@") : std::string(1, c);
    return failure(shown, "は名前に使えない文字（^@）を含んでいます");
}

bool hostExists(const std::string& hostPath)
{
    struct stat info {};
    return ::stat(hostPath.c_str(), &info) == 0;
}

bool isHostDirectory(const std::string& hostPath)
{
    struct stat info {};
    return ::stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> sortedNames(const std::string& hostDirectory)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(hostDirectory.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The host name of one component (Shift-JIS) inside a host directory: the exact spelling when
// it exists, else the first name in sorted order that matches it (HostNames.h), else the
// component as spelled.
std::string resolveComponent(const std::string& hostDirectory, const std::string& component)
{
    if (component == "." || component == "..")
        return component;
    std::string spelling = hostSpelling(component);
    const std::string prefix = hostDirectory.empty() ? std::string() : hostDirectory + "/";
    if (hostExists(prefix + spelling))
        return spelling;
    return matchHostName(component, sortedNames(hostDirectory.empty() ? "." : hostDirectory))
        .value_or(spelling);
}

std::string parentOf(const std::string& hostPath)
{
    const std::size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

Status regularFileOnly(std::string_view path, const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return failure(path, "はフォルダです");
    if (!S_ISREG(info.st_mode))
        return failure(path, "は通常のファイルではありません（装置や名前付きパイプは開けません）");
    return Status::success();
}

Status tooLarge(std::string_view path, std::size_t maxBytes)
{
    const std::string tail = "は大きすぎます（" + std::to_string(maxBytes) + " バイトまでです）";
    return failure(path, tail);
}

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
    bool close()
    {
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int m_fd;
};

enum class ReadResult { Done, TooLarge, Failed };

ReadResult readAll(int fd, std::string& out, std::size_t maxBytes)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ReadResult::Failed;
        if (n == 0)
            return ReadResult::Done;
        if (out.size() + static_cast<std::size_t>(n) > maxBytes)
            return ReadResult::TooLarge;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

bool writeAll(int fd, std::string_view bytes, off_t offset = -1)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = offset < 0 ? ::write(fd, bytes.data() + done, bytes.size() - done)
                                     : ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                                offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void syncDirectory(const std::string& directory)
{
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

std::string leafOf(const std::string& hostPath)
{
    const std::size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// A file is read-only as a DOS disk sees it when nobody has the right to write it (mode 444
// and the like; this holds for the administrator too, whom the host would let write it), or
// when the host does not let this user write it.
bool isReadOnly(const struct stat& info, const std::string& hostPath)
{
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::faccessat(AT_FDCWD, hostPath.c_str(), W_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EPERM || errno == EROFS);
}

// The file a path finally names: symbolic links are followed (a relative target from the
// link's folder), at most 40 of them; nullopt when there are more. The path itself when it is
// no link or names nothing.
std::optional<std::string> finalTarget(std::string hostPath)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(hostPath.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return hostPath;
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(hostPath.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return std::nullopt;
        target.resize(static_cast<std::size_t>(n));
        hostPath = target.front() == '/' ? target : parentOf(hostPath) + "/" + target;
    }
    return std::nullopt;
}

// Temporary files of a save are named ".~nimro.<process>.<number>.tmp", the record of a save
// of several files ".~nimro.<process>.<number>.set"; the names are short whatever the
// length of the file saved.
constexpr std::string_view TemporaryMark = ".~nimro.";

std::string temporaryName(const std::string& directory, std::uint64_t number, std::string_view kind)
{
    return directory + "/" + std::string(TemporaryMark) + std::to_string(::getpid()) + "." +
           std::to_string(number) + std::string(kind);
}

struct TemporaryName {
    long process = 0;
    bool record = false; // ".set"
};

std::optional<TemporaryName> parseTemporaryName(std::string_view name)
{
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

// A save of that process is over: it is this process (nothing is saved between calls) or a
// process that is no longer there.
bool saveIsOver(long process)
{
    if (process == static_cast<long>(::getpid()))
        return true;
    return ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

bool ownedRegularFile(const std::string& hostPath)
{
    struct stat info {};
    return ::lstat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid();
}

// Writes new bytes into an existing file, so that every name of a hard-linked file sees them.
// Room is claimed first, so that a full disk stops the write before the old bytes are touched;
// if the write fails all the same, the old bytes are put back.
bool writeInPlace(const std::string& target, std::string_view bytes)
{
    FileDescriptor fd(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    std::string old;
    if (readAll(fd.get(), old, TextFileLimit_bytes * 8) != ReadResult::Done)
        return false;
    const int claimed = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
    if (claimed != 0 && claimed != EOPNOTSUPP && claimed != EINVAL) {
        [[maybe_unused]] const int restored = ::ftruncate(fd.get(), static_cast<off_t>(old.size()));
        return false;
    }
    if (writeAll(fd.get(), bytes, 0) &&
        ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd.get()) == 0)
        return true;
    if (writeAll(fd.get(), old, 0) && ::ftruncate(fd.get(), static_cast<off_t>(old.size())) == 0)
        ::fsync(fd.get());
    return false;
}

bool readWhole(const std::string& hostPath, std::string& out)
{
    FileDescriptor fd(::open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    return fd.get() >= 0 && readAll(fd.get(), out, TextFileLimit_bytes * 8) == ReadResult::Done;
}

// The record of a save of several files: for each file "R" (renamed over its target) or "C"
// (written into it), the temporary's path, NUL, the target's path, NUL; then "E" once the
// record is complete. Only a complete record is carried out.
struct RecordEntry {
    char how = 'R';
    std::string temporary;
    std::string target;
};

std::string recordText(const std::vector<RecordEntry>& entries)
{
    std::string text;
    for (const RecordEntry& e : entries) {
        text += e.how;
        text += e.temporary;
        text += '\0';
        text += e.target;
        text += '\0';
    }
    return text + "E";
}

std::optional<std::vector<RecordEntry>> parseRecord(const std::string& text)
{
    std::vector<RecordEntry> entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char how = text[pos++];
        if (how == 'E' && pos == text.size())
            return entries;
        if (how != 'R' && how != 'C')
            return std::nullopt;
        const std::size_t end1 = text.find('\0', pos);
        const std::size_t end2 = end1 == std::string::npos ? end1 : text.find('\0', end1 + 1);
        if (end2 == std::string::npos)
            return std::nullopt;
        entries.push_back(
            {how, text.substr(pos, end1 - pos), text.substr(end1 + 1, end2 - end1 - 1)});
        pos = end2 + 1;
    }
    return std::nullopt;
}

// Carries out the replacements of a record; the files are on the disk already.
bool carryOut(const std::vector<RecordEntry>& entries)
{
    bool ok = true;
    for (const RecordEntry& e : entries) {
        if (!ownedRegularFile(e.temporary))
            continue; // replaced already
        if (e.how == 'R') {
            ok = ::rename(e.temporary.c_str(), e.target.c_str()) == 0 && ok;
        } else {
            std::string bytes;
            const bool copied = readWhole(e.temporary, bytes) && writeInPlace(e.target, bytes);
            // A copy that cannot be made still must not lose the new bytes.
            ok = (copied ? ::unlink(e.temporary.c_str()) == 0
                         : ::rename(e.temporary.c_str(), e.target.c_str()) == 0) &&
                 ok;
        }
        syncDirectory(parentOf(e.target));
    }
    return ok;
}

// Saves of this folder that were cut off (the program was stopped or the machine went down)
// are settled: a save whose files were all written is completed, any other one is dropped
// with its temporary files. Only names of the program's own pattern, of saves that are over,
// owned by this user, are touched.
void settleInterruptedSaves(const std::string& directory)
{
    std::vector<std::string> records;
    std::vector<std::string> temporaries;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<TemporaryName> parsed = parseTemporaryName(entry->d_name);
        if (!parsed || !saveIsOver(parsed->process))
            continue;
        const std::string path = directory + "/" + entry->d_name;
        if (ownedRegularFile(path))
            (parsed->record ? records : temporaries).push_back(path);
    }
    ::closedir(dir);
    for (const std::string& record : records) {
        std::string text;
        if (readWhole(record, text)) {
            const std::optional<std::vector<RecordEntry>> entries = parseRecord(text);
            const long process = parseTemporaryName(leafOf(record))->process;
            bool own = entries.has_value();
            for (const RecordEntry& e : entries.value_or(std::vector<RecordEntry>{})) {
                const std::optional<TemporaryName> name = parseTemporaryName(leafOf(e.temporary));
                own = own && name && !name->record && name->process == process;
            }
            if (own)
                carryOut(*entries);
        }
        ::unlink(record.c_str());
    }
    for (const std::string& temporary : temporaries)
        if (ownedRegularFile(temporary))
            ::unlink(temporary.c_str());
    if (!records.empty() || !temporaries.empty())
        syncDirectory(directory);
}

// One file of a save on its way: its new bytes in a temporary file in the target's folder.
struct PendingFile {
    std::string_view path; // as the program named it, for messages
    std::string_view bytes;
    std::string target;    // the host file replaced, links followed
    std::string temporary; // the temporary's name, once it has one
    FileDescriptor fd;     // the temporary while it is written
    bool inPlace = false;  // a hard-linked file: the bytes are written into it
};

void discard(std::vector<PendingFile>& pending)
{
    for (PendingFile& p : pending) {
        p.fd.close();
        if (!p.temporary.empty())
            ::unlink(p.temporary.c_str());
    }
    pending.clear();
}

// The reason of a host error as it follows the verb of a message ("（名前が長すぎます）"), or
// nothing. `denied` is the reason given when the host refuses the access.
std::string_view hostReason(int error, std::string_view denied)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return denied;
    case ENOSPC:
    case EDQUOT:
        return "（ディスクがいっぱいです）";
    case ELOOP:
        return "（リンクが循環しています）";
    case ENAMETOOLONG:
        return "（名前が長すぎます）";
    default:
        return {};
    }
}

// Why a file could not be opened for reading, after the verb: "が見つかりません",
// "を開けません（…）".
Status openFailure(std::string_view path, int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return failure(path, "が見つかりません");
    return failure(path, "を開けません" +
                             std::string(hostReason(error, "（読み出しが許されていません）")));
}

// Why a file could not be deleted.
Status removalFailure(std::string_view path, int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return failure(path, "が見つかりません");
    return failure(path,
                   "を削除できません" + std::string(hostReason(error, "（書き込み禁止です）")));
}

Status creationFailure(std::string_view path, int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return failure(path, "のフォルダが見つかりません");
    return failure(path,
                   "を作成できません" + std::string(hostReason(error, "（書き込み禁止です）")));
}

// A named temporary file in the folder, created anew.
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

// Writes, hands over the old file's permission bits and owner, and puts the bytes on the disk.
bool fillTemporary(int fd, std::string_view bytes, const struct stat* old)
{
    if (!writeAll(fd, bytes))
        return false;
    if (old != nullptr) {
        [[maybe_unused]] const int owner = ::fchown(fd, old->st_uid, old->st_gid);
        if (::fchmod(fd, old->st_mode & 07777) != 0)
            return false;
    }
    return ::fsync(fd) == 0;
}

Status writeFailure(std::string_view path)
{
    return failure(path, "に書き込めません（ディスクがいっぱいかもしれません）");
}

// Checks the target and writes the new bytes to a temporary file. Where the host allows it
// the temporary has no name while it is written (O_TMPFILE), so that a program stopped on the
// way leaves nothing behind; it is named only once it is complete.
// Pre: p.target is set and its folder settled.
Status prepare(PendingFile& p, std::uint64_t& counter, bool nameless)
{
    const std::string directory = parentOf(p.target);
    struct stat old {};
    const bool exists = ::lstat(p.target.c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return failure(p.path, "はフォルダです");
        if (!S_ISREG(old.st_mode))
            return failure(p.path, "は通常のファイルではありません（上書きしません）");
        if (isReadOnly(old, p.target))
            return failure(p.path, "は読み出し専用です（上書きできません）");
        p.inPlace = old.st_nlink > 1;
    }
    const long nameMax = ::pathconf(directory.c_str(), _PC_NAME_MAX);
    if (nameMax > 0 && leafOf(p.target).size() > static_cast<std::size_t>(nameMax))
        return failure(p.path, "を作成できません（名前が長すぎます）");
    int fd = -1;
#ifdef O_TMPFILE
    if (nameless)
        fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#endif
    if (fd < 0)
        fd = createNamedTemporary(directory, counter, p.temporary);
    if (fd < 0)
        return creationFailure(p.path, errno);
    p.fd = FileDescriptor(fd);
    if (!fillTemporary(fd, p.bytes, exists ? &old : nullptr))
        return writeFailure(p.path);
    return Status::success();
}

// Gives a complete anonymous temporary its name in the folder. Where the host cannot link an
// open file (no /proc), the bytes are written once more to a named temporary.
bool nameTemporary(PendingFile& p, std::uint64_t& counter)
{
    if (!p.temporary.empty())
        return p.fd.close();
    const std::string directory = parentOf(p.target);
    const std::string self = "/proc/self/fd/" + std::to_string(p.fd.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryName(directory, ++counter, ".tmp");
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            p.temporary = name;
            return p.fd.close();
        }
        if (errno != EEXIST)
            break;
    }
    struct stat old {};
    const bool exists = ::fstat(p.fd.get(), &old) == 0;
    p.fd.close();
    FileDescriptor named(createNamedTemporary(directory, counter, p.temporary));
    return named.get() >= 0 && fillTemporary(named.get(), p.bytes, exists ? &old : nullptr) &&
           named.close();
}

} // namespace

std::string HostFileSystem::hostPath(std::string_view path) const
{
    const SplitPath split = splitPath(path);
    std::string host = split.absolute ? "/" : "";
    for (const std::string& component : split.components) {
        const std::string name = resolveComponent(host, component);
        if (!host.empty() && host.back() != '/')
            host += '/';
        host += name;
    }
    return host.empty() ? "." : host;
}

Status HostFileSystem::readFile(std::string_view path, std::string& out, std::size_t maxBytes)
{
    if (const std::optional<Status> refused = nulInName(path))
        return *refused;
    const std::string host = hostPath(path);
    settleInterruptedSaves(parentOf(host));
    // Looked at before it is opened: opening a device or a named pipe may already do something.
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0)
        return openFailure(path, errno);
    if (Status kind = regularFileOnly(path, info); !kind)
        return kind;
    // Without O_NONBLOCK a named pipe put in the file's place meanwhile would wait for a writer.
    const int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return openFailure(path, errno);
    FileDescriptor file(fd);
    if (::fstat(fd, &info) != 0)
        return failure(path, "を開けません");
    if (Status kind = regularFileOnly(path, info); !kind)
        return kind;
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return tooLarge(path, maxBytes);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    const ReadResult read = readAll(fd, bytes, maxBytes);
    if (read == ReadResult::TooLarge)
        return tooLarge(path, maxBytes);
    if (read == ReadResult::Failed)
        return failure(path, "を読み込めません");
    out = std::move(bytes);
    return Status::success();
}

Status HostFileSystem::writeFile(std::string_view path, std::string_view bytes)
{
    const FileWrite one{path, bytes};
    return writeFiles(std::span<const FileWrite>(&one, 1));
}

Status HostFileSystem::writeFiles(std::span<const FileWrite> files)
{
    if (files.empty())
        return Status::success();
    std::vector<PendingFile> pending(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        PendingFile& p = pending[i];
        p.path = files[i].path;
        p.bytes = files[i].bytes;
        if (const std::optional<Status> refused = nulInName(p.path))
            return *refused;
        const std::string host = hostPath(p.path);
        if (splitPath(p.path).components.empty() || isHostDirectory(host))
            return failure(p.path, "はフォルダです");
        const std::optional<std::string> target = finalTarget(host);
        if (!target)
            return failure(p.path, "を開けません（リンクが循環しています）");
        p.target = *target;
        // Before any temporary of this save exists, which would look like a leftover.
        settleInterruptedSaves(parentOf(p.target));
    }
    for (PendingFile& p : pending) {
        if (Status st = prepare(p, m_temporaryCounter, m_temporaries == Temporaries::Nameless);
            !st) {
            discard(pending);
            return st;
        }
    }
    for (PendingFile& p : pending) {
        if (!nameTemporary(p, m_temporaryCounter)) {
            Status st = writeFailure(p.path);
            discard(pending);
            return st;
        }
    }
    // Several files, or a file written in place, are replaced under a record, so that a save
    // cut off half-way is completed by the next use of the folder.
    const bool recorded =
        pending.size() > 1 ||
        std::any_of(pending.begin(), pending.end(), [](const PendingFile& p) { return p.inPlace; });
    const std::string recordFolder = parentOf(pending.front().target);
    std::string record;
    if (recorded) {
        // The record names its files from the root: the folder may be settled next by a
        // program started in another folder, for which a relative name leads elsewhere.
        std::string here;
        if (char* cwd = ::getcwd(nullptr, 0); cwd != nullptr) {
            here = std::string(cwd) + "/";
            std::free(cwd);
        }
        const auto fromRoot = [&here](const std::string& name) {
            return name.starts_with('/') ? name : here + name;
        };
        std::vector<RecordEntry> entries;
        for (const PendingFile& p : pending)
            entries.push_back({p.inPlace ? 'C' : 'R', fromRoot(p.temporary), fromRoot(p.target)});
        FileDescriptor fd;
        for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
            record = temporaryName(recordFolder, ++m_temporaryCounter, ".set");
            fd = FileDescriptor(
                ::open(record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (fd.get() < 0 && errno != EEXIST)
                break;
        }
        // A record cut off before its end mark is not carried out: the old files stay.
        const bool opened = fd.get() >= 0;
        const bool written = opened && writeAll(fd.get(), recordText(entries)) &&
                             ::fsync(fd.get()) == 0 && fd.close();
        if (!written) {
            fd.close();
            if (opened)
                ::unlink(record.c_str());
            Status st = writeFailure(pending.front().path);
            discard(pending);
            return st;
        }
        syncDirectory(recordFolder);
    }
    Status result = Status::success();
    for (PendingFile& p : pending) {
        const bool replaced =
            p.inPlace ? writeInPlace(p.target, p.bytes) && ::unlink(p.temporary.c_str()) == 0
                      : ::rename(p.temporary.c_str(), p.target.c_str()) == 0;
        if (replaced) {
            p.temporary.clear();
        } else if (result) {
            result = failure(p.path, "を置き換えられません");
        }
    }
    std::vector<std::string> folders;
    for (const PendingFile& p : pending)
        if (std::find(folders.begin(), folders.end(), parentOf(p.target)) == folders.end())
            folders.push_back(parentOf(p.target));
    for (const std::string& folder : folders)
        syncDirectory(folder);
    if (!result) {
        // Whatever could not be replaced keeps its old bytes; its temporary goes.
        discard(pending);
    }
    if (!record.empty()) {
        ::unlink(record.c_str());
        syncDirectory(recordFolder);
    }
    return result;
}

Status HostFileSystem::removeFile(std::string_view path)
{
    if (const std::optional<Status> refused = nulInName(path))
        return *refused;
    const std::string host = hostPath(path);
    settleInterruptedSaves(parentOf(host));
    struct stat info {};
    if (::lstat(host.c_str(), &info) != 0)
        return removalFailure(path, errno);
    // A link is removed as the file it leads to would be: not when that file is read-only.
    if (S_ISLNK(info.st_mode) && ::stat(host.c_str(), &info) != 0)
        info.st_mode = S_IFREG | S_IWUSR;
    if (S_ISDIR(info.st_mode))
        return failure(path, "はフォルダです");
    if (!S_ISREG(info.st_mode))
        return failure(path, "は通常のファイルではありません（削除しません）");
    if (isReadOnly(info, host))
        return failure(path, "は読み出し専用です（削除できません）");
    if (::unlink(host.c_str()) != 0)
        return removalFailure(path, errno);
    return Status::success();
}

Status HostFileSystem::listDirectory(std::string_view path, std::vector<DirectoryEntry>& out)
{
    if (const std::optional<Status> refused = nulInName(path))
        return *refused;
    const std::string host = hostPath(path);
    if (!isHostDirectory(host))
        return failure(path, "というフォルダはありません");
    if (DIR* dir = ::opendir(host.c_str()); dir != nullptr)
        ::closedir(dir);
    else
        return failure(path,
                       errno == EACCES ? "を開けません（読む権限がありません）" : "を開けません");
    settleInterruptedSaves(host);
    std::vector<DirectoryEntry> entries;
    const std::vector<std::string> names = sortedNames(host);
    for (const std::string& name : names) {
        DirectoryEntry entry;
        if (parseTemporaryName(name))
            continue; // a save under way in another program
        entry.name = listedName(name, names);
        entry.isDirectory = isHostDirectory(host + "/" + name);
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    out = std::move(entries);
    return Status::success();
}

bool HostFileSystem::exists(std::string_view path)
{
    if (nulInName(path))
        return false;
    return hostExists(hostPath(path));
}

bool HostFileSystem::sameFile(std::string_view a, std::string_view b)
{
    if (nulInName(a) || nulInName(b))
        return FileSystem::sameFile(a, b);
    const std::string first = hostPath(a);
    const std::string second = hostPath(b);
    struct stat one {};
    struct stat other {};
    if (::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &other) == 0)
        return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
    // A file not there yet: in one folder, names that differ only in case are one file, as
    // the second would find the first once it is written.
    if (::stat(parentOf(first).c_str(), &one) != 0 || ::stat(parentOf(second).c_str(), &other) != 0)
        return FileSystem::sameFile(a, b);
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino &&
           foldUtf8(leafOf(first)) == foldUtf8(leafOf(second));
}

} // namespace platform::dosfs

#include "platform/dosfs/HostFileSystem.h"

#include "platform/dosfs/HostDetail.h"
#include "platform/dosfs/PathText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::dosfs {

using namespace detail;

namespace {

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
            const Status st = writeFailure(p.path);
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
            const Status st = writeFailure(pending.front().path);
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

} // namespace platform::dosfs

#include "platform/dosfs/HostDetail.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/dosfs/HostNames.h"
#include "platform/dosfs/PathText.h"
#include "platform/runtime/Crc32.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace platform::dosfs {

using namespace detail;

namespace {

// One file of a save on its way: its new bytes in a temporary file in the target's folder.
struct PendingFile {
    std::string_view path; // as the program named it, for messages
    std::string_view bytes;
    std::string target;      // the host file replaced, links followed
    std::string temporary;   // the temporary's name, once it has one
    FileDescriptor fd;       // the temporary while it is written
    bool inPlace = false;    // a hard-linked file: the bytes are written into it
    FileDescriptor original; // that file, open and locked, while it is written into
    std::size_t folder = 0;  // its folder among the save's folders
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

// A host that keeps no modes or owners (a FAT volume) refuses to set them: the save goes on.
bool cannotKeepModes(int error)
{
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// Writes and hands over the old file's permission bits, owner and extended attributes; with
// `sync`, also puts the bytes on the disk. Pre: old is the file replaced (stat as `oldInfo`)
// or empty.
bool fillTemporary(int fd, std::string_view bytes, const std::string& old,
                   const struct stat* oldInfo, bool sync)
{
    if (!writeAll(fd, bytes))
        return false;
    if (oldInfo != nullptr) {
        [[maybe_unused]] const int owner = ::fchown(fd, oldInfo->st_uid, oldInfo->st_gid);
        if (::fchmod(fd, oldInfo->st_mode & 07777) != 0 && !cannotKeepModes(errno))
            return false;
        copyAttributes(fd, old);
    }
    return !sync || syncFile(fd);
}

// Starts putting an open file's bytes on the disk, without waiting for them. Started for every
// file of a set before any is waited for, the host can put them on the disk in one go: on a
// journalling file system the first sync then commits them all, with the names given to them so
// far, and the others find their files already there. (The browser's C library declares
// sync_file_range but has none; there each file is synced on its own.)
void startWriting([[maybe_unused]] int fd)
{
#if defined(SYNC_FILE_RANGE_WRITE) && !defined(__EMSCRIPTEN__)
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

// Checks the target and writes the new bytes to a temporary file, not yet synced. Where the host
// allows it the temporary has no name while it is written (O_TMPFILE), so that a program stopped on
// the way leaves nothing behind; it is named only once it is complete. A file written into is
// opened and locked, so that a save through another of its names waits for this one.
// Pre: p.target is set and its folder locked and settled.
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
    if (p.inPlace) {
        p.original = FileDescriptor(
            ::open(p.target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (p.original.get() < 0)
            return openFailure(p.path, errno);
        ::flock(p.original.get(), LOCK_EX);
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
    if (!fillTemporary(fd, p.bytes, p.target, exists ? &old : nullptr, false))
        return writeFailure(p.path);
    return Status::success();
}

// Gives a complete anonymous temporary its name in the folder; it stays open. Where the host
// cannot link an open file (no /proc), the bytes are written once more to a named temporary,
// which p.fd then holds, synced when `sync` says so.
bool nameTemporary(PendingFile& p, std::uint64_t& counter, bool sync)
{
    if (!p.temporary.empty())
        return true;
    const std::string directory = parentOf(p.target);
    const std::string self = "/proc/self/fd/" + std::to_string(p.fd.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryName(directory, ++counter, ".tmp");
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            p.temporary = name;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    struct stat old {};
    const bool exists = ::lstat(p.target.c_str(), &old) == 0;
    p.fd.close();
    p.fd = FileDescriptor(createNamedTemporary(directory, counter, p.temporary));
    return p.fd.get() >= 0 &&
           fillTemporary(p.fd.get(), p.bytes, p.target, exists ? &old : nullptr, sync);
}

// Where each file of a save goes: the host file, links followed. Without `hostPaths` the
// paths are the program's DOS paths, found case-blind; with them, each file's host path is
// taken exactly as given (the paths of `files` are then only its names in messages).
Status findTargets(std::span<const FileWrite> files, std::vector<PendingFile>& pending,
                   const std::vector<std::string>* hostPaths)
{
    FolderNames read;
    for (std::size_t i = 0; i < files.size(); ++i) {
        PendingFile& p = pending[i];
        p.path = files[i].path;
        p.bytes = files[i].bytes;
        ResolvedPath resolved;
        if (hostPaths != nullptr) {
            if (std::optional<Status> refused = nulInName((*hostPaths)[i]))
                return nulInName(p.path).value_or(*refused);
            resolved.host = (*hostPaths)[i].empty() ? "." : (*hostPaths)[i];
        } else if (std::optional<Status> refused = refusedPath(p.path, resolved, &read)) {
            return *refused;
        }
        if (splitPath(p.path).components.empty() || isHostDirectory(resolved.host))
            return failure(p.path, "はフォルダです");
        const std::optional<std::string> target = finalTarget(resolved.host);
        if (!target)
            return failure(p.path, "を開けません（リンクが循環しています）");
        p.target = *target;
    }
    return Status::success();
}

// What a target is on the host: the file when it is there, else its name in its folder
// (folded, as a host that ignores case would take it).
using FileKey = std::tuple<bool, dev_t, ino_t, std::string>;

std::optional<FileKey> keyOf(const std::string& target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0)
        return FileKey{true, info.st_dev, info.st_ino, std::string()};
    if (::stat(parentOf(target).c_str(), &info) == 0)
        return FileKey{false, info.st_dev, info.st_ino, foldUtf8(leafOf(target))};
    return std::nullopt;
}

// Two files of one save that are one file (a hard or symbolic link to another, a dangling
// link to another's name): the save is refused before anything is written, since one would
// overwrite the other.
Status refuseOneFileTwice(const std::vector<PendingFile>& pending)
{
    std::vector<std::optional<FileKey>> keys;
    for (const PendingFile& p : pending)
        keys.push_back(keyOf(p.target));
    for (std::size_t i = 0; i < pending.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (keys[i] && keys[j] && *keys[i] == *keys[j]) {
                Status refused = failure(pending[i].path, "は「");
                refused.message += std::string(pending[j].path) +
                                   sjis("」と同じファイルです（どちらも保存しませんでした）");
                return refused;
            }
        }
    }
    return Status::success();
}

// The folders of a save, each locked, in one order for every program (by device and inode),
// so that two saves waiting for each other's folders cannot happen.
struct SaveFolders {
    std::vector<std::string> paths;
    std::vector<std::unique_ptr<FolderLock>> locks;
};

SaveFolders lockFolders(std::vector<PendingFile>& pending)
{
    struct Folder {
        dev_t dev;
        ino_t ino;
        std::string path;
    };
    std::vector<Folder> folders;
    for (PendingFile& p : pending) {
        const std::string path = parentOf(p.target);
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0)
            info = {};
        const auto same = [&](const Folder& f) {
            return f.dev == info.st_dev && f.ino == info.st_ino && (f.ino != 0 || f.path == path);
        };
        if (std::find_if(folders.begin(), folders.end(), same) == folders.end())
            folders.push_back({info.st_dev, info.st_ino, path});
    }
    std::sort(folders.begin(), folders.end(), [](const Folder& a, const Folder& b) {
        return std::tie(a.dev, a.ino, a.path) < std::tie(b.dev, b.ino, b.path);
    });
    SaveFolders locked;
    for (const Folder& f : folders) {
        locked.paths.push_back(f.path);
        locked.locks.push_back(std::make_unique<FolderLock>(f.path));
        // Before any temporary of this save exists, which would look like a leftover.
        settleRecord(locked.locks.back()->fd());
    }
    for (PendingFile& p : pending) {
        struct stat info {};
        const std::string path = parentOf(p.target);
        for (std::size_t i = 0; i < folders.size(); ++i) {
            if (folders[i].path == path ||
                (::stat(path.c_str(), &info) == 0 && info.st_dev == folders[i].dev &&
                 info.st_ino == folders[i].ino))
                p.folder = i;
        }
    }
    return locked;
}

enum class RecordWritten { Yes, Failed, NameTaken };

// The record written into one of a save's folders, open until it is on the disk.
struct WrittenRecord {
    std::size_t folder = 0;
    FileDescriptor fd;
};

// Writes one folder's record, not synced yet, into `fd`. Failed when it cannot be written whole
// (it is removed again, and the old files stay); NameTaken when something that is no record of
// this program holds the record's name (it is left alone, and the save goes on without a
// record in that folder).
RecordWritten writeRecord(int folder, const std::vector<PendingFile>& pending, std::size_t index,
                          FileDescriptor& fd)
{
    std::vector<RecordEntry> entries;
    for (const PendingFile& p : pending)
        if (p.folder == index)
            entries.push_back({p.inPlace ? 'C' : 'R', leafOf(p.temporary), leafOf(p.target),
                               p.bytes.size(), platform::crc32c(0, p.bytes)});
    const std::string name(RecordName);
    fd = FileDescriptor(
        ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        return errno == EEXIST ? RecordWritten::NameTaken : RecordWritten::Failed;
    if (writeAll(fd.get(), recordText(entries)))
        return RecordWritten::Yes;
    ::unlinkat(folder, name.c_str(), 0);
    return RecordWritten::Failed;
}

// Removes the records of a save. After a save that went through, `sync` may be false: every
// temporary a record names is gone from the disk by then (renamed or removed, the folder
// synced) and its target holds its bytes, so a record that outlives a crash finds its set done
// and its settling changes nothing.
void removeRecords(const SaveFolders& folders, const std::vector<WrittenRecord>& written, bool sync)
{
    for (const WrittenRecord& r : written) {
        ::unlinkat(folders.locks[r.folder]->fd(), std::string(RecordName).c_str(), 0);
        if (sync)
            ::fsync(folders.locks[r.folder]->fd());
    }
}

// A single file: its temporary goes to the disk, and only then gets its name (the rename and
// the folder's sync follow): one journal commit for the file, one for the rename.
Status stageOne(PendingFile& p, std::uint64_t& counter)
{
    if (!syncFile(p.fd.get()) || !nameTemporary(p, counter, true) || !p.fd.close())
        return writeFailure(p.path);
    return Status::success();
}

// A set: every temporary is named and every folder's record written before anything is waited
// for; then all of them are synced, and the folders after them, so that one journal commit holds
// all that the replacements need. (The temporaries' bytes start for the disk first and are on
// their way while their sums are taken.) A crash before that commit may keep any part of it:
// the record names each temporary's size and sum, and the next use of the folder carries it
// out only when the whole set is there.
Status stageSet(const SaveFolders& folders, std::vector<PendingFile>& pending,
                std::vector<WrittenRecord>& records, std::uint64_t& counter)
{
    for (const PendingFile& p : pending)
        startWriting(p.fd.get());
    for (PendingFile& p : pending)
        if (!nameTemporary(p, counter, false))
            return writeFailure(p.path);
    for (std::size_t i = 0; i < folders.paths.size(); ++i) {
        FileDescriptor fd;
        const RecordWritten written = writeRecord(folders.locks[i]->fd(), pending, i, fd);
        if (written == RecordWritten::Failed)
            return writeFailure(pending.front().path);
        if (written == RecordWritten::Yes) {
            startWriting(fd.get());
            records.push_back({i, std::move(fd)});
        }
    }
    for (PendingFile& p : pending)
        if (!syncFile(p.fd.get()) || !p.fd.close())
            return writeFailure(p.path);
    for (WrittenRecord& r : records)
        if (!syncFile(r.fd.get()) || !r.fd.close())
            return writeFailure(pending.front().path);
    for (const std::string& folder : folders.paths)
        syncDirectory(folder);
    return Status::success();
}

// Replaces every file by its temporary; the first failure is the result, and whatever could
// not be replaced keeps its old bytes.
Status replaceAll(std::vector<PendingFile>& pending)
{
    Status result = Status::success();
    for (PendingFile& p : pending) {
        const bool replaced = p.inPlace ? writeInPlace(p.original.get(), p.bytes) &&
                                              ::unlink(p.temporary.c_str()) == 0
                                        : ::rename(p.temporary.c_str(), p.target.c_str()) == 0;
        if (replaced)
            p.temporary.clear();
        else if (result)
            result = failure(p.path, "を置き換えられません");
    }
    return result;
}

} // namespace

void ignoreFileSizeSignal()
{
    ::signal(SIGXFSZ, SIG_IGN);
}

Status HostFileSystem::writeFile(std::string_view path, std::string_view bytes)
{
    const FileWrite one{path, bytes};
    return writeFiles(std::span<const FileWrite>(&one, 1));
}

Status HostFileSystem::writeFiles(std::span<const FileWrite> files)
{
    return save(files, nullptr);
}

Status HostFileSystem::writeHostFile(const std::string& hostPath, std::string_view bytes)
{
    const HostFileWrite one{hostPath, bytes};
    return writeHostFiles(std::span<const HostFileWrite>(&one, 1));
}

Status HostFileSystem::writeHostFiles(std::span<const HostFileWrite> files)
{
    std::vector<std::string> hostPaths;
    std::vector<std::string> shown;
    for (const HostFileWrite& f : files) {
        hostPaths.emplace_back(f.hostPath);
        shown.push_back(dosPathOfHost(f.hostPath));
    }
    std::vector<FileWrite> named;
    for (std::size_t i = 0; i < files.size(); ++i)
        named.push_back({shown[i], files[i].bytes});
    return save(named, &hostPaths);
}

Status HostFileSystem::save(std::span<const FileWrite> files,
                            const std::vector<std::string>* hostPaths)
{
    if (files.empty())
        return Status::success();
    std::vector<PendingFile> pending(files.size());
    if (Status st = findTargets(files, pending, hostPaths); !st)
        return st;
    if (Status st = refuseOneFileTwice(pending); !st)
        return st;
    const SaveFolders folders = lockFolders(pending);
    for (PendingFile& p : pending) {
        if (Status st = prepare(p, m_temporaryCounter, m_temporaries == Temporaries::Nameless);
            !st) {
            discard(pending);
            return st;
        }
    }
    // Several files, or a file written in place, are replaced under a record in each folder,
    // so that a save cut off half-way is completed by the next use of the folder.
    const bool recorded = pending.size() > 1 || pending.front().inPlace;
    std::vector<WrittenRecord> records;
    if (Status st = recorded ? stageSet(folders, pending, records, m_temporaryCounter)
                             : stageOne(pending.front(), m_temporaryCounter);
        !st) {
        removeRecords(folders, records, true);
        discard(pending);
        return st;
    }
    Status result = replaceAll(pending);
    for (const std::string& folder : folders.paths)
        syncDirectory(folder);
    if (!result)
        discard(pending);
    removeRecords(folders, records, !result);
    return result;
}

} // namespace platform::dosfs

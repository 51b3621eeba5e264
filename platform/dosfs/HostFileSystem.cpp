#include "platform/dosfs/HostFileSystem.h"

#include "platform/dosfs/HostDetail.h"
#include "platform/dosfs/PathText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::dosfs {

namespace detail {

Status failure(std::string_view path, std::string_view utf8Tail)
{
    return fileFailure(path, utf8Tail);
}

std::optional<Status> nulInName(std::string_view path)
{
    if (path.find('\0') == std::string_view::npos)
        return std::nullopt;
    std::string shown;
    for (const char c : path)
        shown += c == '\0' ? std::string("^@") : std::string(1, c);
    return failure(shown, "は名前に使えない文字（^@）を含んでいます");
}

std::string parentOf(const std::string& hostPath)
{
    const std::size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

bool syncFile(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOSYS || errno == ENOTSUP ||
           errno == EOPNOTSUPP;
}

std::string leafOf(const std::string& hostPath)
{
    const std::size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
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

bool FileDescriptor::close()
{
    const int fd = std::exchange(m_fd, -1);
    return fd < 0 || ::close(fd) == 0;
}

ReadResult readAll(int fd, std::string& out, std::size_t maxBytes)
{
    // A regular file's bytes go straight to their place in one piece of memory: growing the
    // text step by step would copy a large file several times over, into ever fresh pages.
    struct stat info {};
    const std::size_t start = out.size();
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<std::uintmax_t>(info.st_size) <= maxBytes - std::min(start, maxBytes)) {
        const auto expected = static_cast<std::size_t>(info.st_size);
        out.resize(start + expected);
        std::size_t got = 0;
        while (got < expected) {
            const ssize_t n = ::read(fd, out.data() + start + got, expected - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                out.resize(start + got);
                if (n < 0)
                    return ReadResult::Failed;
                return ReadResult::Done; // shorter than it was: it ends here
            }
            got += static_cast<std::size_t>(n);
        }
    }
    // Whatever else comes (a file that grew, a pipe, a file whose size the host does not tell).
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

bool writeAll(int fd, std::string_view bytes, off_t offset)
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

bool isReadOnly(const struct stat& info, const std::string& hostPath)
{
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::faccessat(AT_FDCWD, hostPath.c_str(), W_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EPERM || errno == EROFS);
}

namespace {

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

} // namespace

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

Status writeFailure(std::string_view path)
{
    return failure(path, "に書き込めません（ディスクがいっぱいかもしれません）");
}

} // namespace detail

using namespace detail;

Status HostFileSystem::removeFile(std::string_view path)
{
    ResolvedPath resolved;
    if (std::optional<Status> refused = refusedPath(path, resolved))
        return *refused;
    const std::string& host = resolved.host;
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

} // namespace platform::dosfs

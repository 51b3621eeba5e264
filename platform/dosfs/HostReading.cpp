#include "platform/dosfs/HostDetail.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/dosfs/HostNames.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::dosfs {

using namespace detail;

Status HostFileSystem::readFile(std::string_view path, std::string& out, std::size_t maxBytes)
{
    ResolvedPath resolved;
    if (std::optional<Status> refused = refusedPath(path, resolved))
        return *refused;
    const std::string& host = resolved.host;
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

Status HostFileSystem::listDirectory(std::string_view path, std::vector<DirectoryEntry>& out)
{
    ResolvedPath resolved;
    if (std::optional<Status> refused = refusedPath(path, resolved))
        return *refused;
    const std::string& host = resolved.host;
    if (!isHostDirectory(host))
        return failure(path, "というフォルダはありません");
    if (DIR* dir = ::opendir(host.c_str()); dir != nullptr)
        ::closedir(dir);
    else
        return failure(path,
                       errno == EACCES ? "を開けません（読む権限がありません）" : "を開けません");
    settleInterruptedSaves(host);
    std::vector<std::string> names = folderNames(host);
    removeLeftovers(host, names);
    // A save under way in another program, or a name of its pattern that was left alone.
    std::erase_if(names, [](const std::string& name) { return parseTemporaryName(name); });
    const HostNameIndex index(names);
    std::vector<DirectoryEntry> entries;
    entries.reserve(names.size());
    for (const std::string& name : names)
        entries.push_back({listedName(name, index), isHostDirectory(host + "/" + name)});
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    out = std::move(entries);
    return Status::success();
}

} // namespace platform::dosfs

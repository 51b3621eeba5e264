#include "platform/dosfs/HostFileSystem.h"

#include "platform/dosfs/HostNames.h"
#include "platform/dosfs/PathText.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::dosfs {

namespace {

Status failure(std::string_view path, std::string_view utf8Tail)
{
    return fileFailure(path, utf8Tail);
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

bool writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(int fd, std::string& out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string parentOf(const std::string& hostPath)
{
    const std::size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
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

Status HostFileSystem::readFile(std::string_view path, std::string& out)
{
    const std::string host = hostPath(path);
    if (isHostDirectory(host))
        return failure(path, "はフォルダです");
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure(path, errno == ENOENT ? "が見つかりません" : "を開けません");
    std::string bytes;
    const bool ok = readAll(fd, bytes);
    ::close(fd);
    if (!ok)
        return failure(path, "を読み込めません");
    out = std::move(bytes);
    return Status::success();
}

Status HostFileSystem::writeFile(std::string_view path, std::string_view bytes)
{
    const std::string host = hostPath(path);
    if (splitPath(path).components.empty() || isHostDirectory(host))
        return failure(path, "はフォルダです");
    const std::string directory = parentOf(host);
    const std::string name =
        host.substr(host.rfind('/') == std::string::npos ? 0 : host.rfind('/') + 1);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = directory + "/." + name + "." + std::to_string(::getpid()) + "." +
                    std::to_string(++m_temporaryCounter) + ".tmp";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failure(path, "を作成できません");
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return failure(path, "に書き込めません（ディスクがいっぱいかもしれません）");
    }
    if (::rename(temporary.c_str(), host.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return failure(path, "を置き換えられません");
    }
    return Status::success();
}

Status HostFileSystem::removeFile(std::string_view path)
{
    const std::string host = hostPath(path);
    if (isHostDirectory(host))
        return failure(path, "はフォルダです");
    if (::unlink(host.c_str()) != 0)
        return failure(path, errno == ENOENT ? "が見つかりません" : "を削除できません");
    return Status::success();
}

Status HostFileSystem::listDirectory(std::string_view path, std::vector<DirectoryEntry>& out)
{
    const std::string host = hostPath(path);
    if (!isHostDirectory(host))
        return failure(path, "というフォルダはありません");
    if (DIR* dir = ::opendir(host.c_str()); dir != nullptr)
        ::closedir(dir);
    else
        return failure(path,
                       errno == EACCES ? "を開けません（読む権限がありません）" : "を開けません");
    std::vector<DirectoryEntry> entries;
    const std::vector<std::string> names = sortedNames(host);
    for (const std::string& name : names) {
        DirectoryEntry entry;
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
    return hostExists(hostPath(path));
}

} // namespace platform::dosfs

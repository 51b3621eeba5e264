#include "platform/dosfs/HostFileSystem.h"

#include "platform/dosfs/HostDetail.h"
#include "platform/dosfs/HostNames.h"
#include "platform/dosfs/PathText.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::dosfs {

namespace detail {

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

} // namespace detail

using namespace detail;

namespace {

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

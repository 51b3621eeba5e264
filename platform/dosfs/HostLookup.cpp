#include "platform/dosfs/HostDetail.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/dosfs/HostNames.h"
#include "platform/dosfs/PathText.h"
#include "platform/text/Sjis.h"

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

std::vector<std::string> folderNames(const std::string& hostDirectory)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(hostDirectory.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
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
// a file of that very name is there (looked up directly, the folder is not read), else the
// one name that matches it case-blind (HostNames.h), else the component as spelled. Several
// case-blind matches and no exact one: the component is ambiguous.
NameMatch resolveComponent(const std::string& hostDirectory, const std::string& component,
                           FolderNames* read)
{
    if (component == "." || component == "..")
        return NameMatch{component, {}};
    std::string spelling = hostSpelling(component);
    const std::string prefix = hostDirectory.empty() ? std::string() : hostDirectory + "/";
    struct stat info {};
    if (::lstat((prefix + spelling).c_str(), &info) == 0)
        return NameMatch{std::move(spelling), {}};
    const std::string folder = hostDirectory.empty() ? "." : hostDirectory;
    std::vector<std::string> once;
    const std::vector<std::string>* names = &once;
    if (read == nullptr) {
        once = folderNames(folder);
    } else {
        const auto [kept, added] = read->try_emplace(folder);
        if (added)
            kept->second = folderNames(folder);
        names = &kept->second;
    }
    NameMatch match = matchHostName(component, *names);
    if (!match.name && match.candidates.empty())
        match.name = std::move(spelling);
    return match;
}

std::string shownNames(const std::vector<std::string>& hostNames)
{
    std::string shown;
    for (const std::string& name : hostNames)
        shown += (shown.empty() ? "" : sjis("、")) + dosPathOfHost(name);
    return shown;
}

} // namespace

namespace detail {

ResolvedPath resolvePath(std::string_view path, FolderNames* read)
{
    const SplitPath split = splitPath(path);
    ResolvedPath resolved{split.absolute ? "/" : "", {}};
    std::string& host = resolved.host;
    for (const std::string& component : split.components) {
        NameMatch match = resolveComponent(host, component, read);
        if (!match.name && resolved.ambiguous.empty())
            resolved.ambiguous = match.candidates;
        if (!host.empty() && host.back() != '/')
            host += '/';
        host += match.name.value_or(hostSpelling(component));
    }
    if (host.empty())
        host = ".";
    return resolved;
}

std::optional<Status> refusedPath(std::string_view path, ResolvedPath& out, FolderNames* read)
{
    if (std::optional<Status> refused = nulInName(path))
        return refused;
    out = resolvePath(path, read);
    if (out.ambiguous.empty())
        return std::nullopt;
    Status refused = failure(path, "は大文字と小文字だけが違うファイルのどれか決められません（");
    refused.message += shownNames(out.ambiguous) + sjis("）");
    return refused;
}

} // namespace detail

std::string HostFileSystem::hostPath(std::string_view path) const
{
    return resolvePath(path).host;
}

bool HostFileSystem::exists(std::string_view path)
{
    ResolvedPath resolved;
    if (refusedPath(path, resolved))
        return !resolved.ambiguous.empty(); // several files are there
    return hostExists(resolved.host);
}

bool HostFileSystem::existsExactly(std::string_view path)
{
    SplitPath split = splitPath(path);
    if (nulInName(path) || split.components.empty())
        return false;
    const std::string leaf = hostSpelling(split.components.back());
    split.components.pop_back();
    std::string folder = split.absolute ? "/" : "";
    for (const std::string& component : split.components)
        folder += component + "/";
    const ResolvedPath resolved = resolvePath(folder.empty() ? "." : folder);
    struct stat info {};
    return resolved.ambiguous.empty() && ::lstat((resolved.host + "/" + leaf).c_str(), &info) == 0;
}

bool HostFileSystem::sameFile(std::string_view a, std::string_view b)
{
    ResolvedPath resolvedA;
    ResolvedPath resolvedB;
    if (refusedPath(a, resolvedA) || refusedPath(b, resolvedB))
        return FileSystem::sameFile(a, b);
    // Two files that are there are one when they are one file, links followed.
    struct stat one {};
    struct stat other {};
    if (::stat(resolvedA.host.c_str(), &one) == 0 && ::stat(resolvedB.host.c_str(), &other) == 0)
        return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
    // Links are followed to the file they lead to, also one that is not there yet.
    const std::string first = finalTarget(resolvedA.host).value_or(resolvedA.host);
    const std::string second = finalTarget(resolvedB.host).value_or(resolvedB.host);
    // A file not there yet: in one folder, names that differ only in case are one file, as
    // the second would find the first once it is written.
    if (::stat(parentOf(first).c_str(), &one) != 0 || ::stat(parentOf(second).c_str(), &other) != 0)
        return FileSystem::sameFile(a, b);
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino &&
           foldUtf8(leafOf(first)) == foldUtf8(leafOf(second));
}

} // namespace platform::dosfs

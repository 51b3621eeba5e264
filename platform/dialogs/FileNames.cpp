#include "platform/dialogs/FileNames.h"

#include "platform/text/Sjis.h"

#include <algorithm>

namespace platform::dialogs {

namespace {

char fold(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool matchOne(std::string_view name, std::string_view pattern)
{
    if (pattern.empty())
        return name.empty();
    if (pattern[0] == '*') {
        for (std::size_t i = 0;; i += sjisCharLength(name, i)) {
            if (matchOne(name.substr(i), pattern.substr(1)))
                return true;
            if (i >= name.size())
                return false;
        }
    }
    if (name.empty())
        return false;
    const std::size_t len = sjisCharLength(name, 0);
    if (pattern[0] == '?')
        return matchOne(name.substr(len), pattern.substr(1));
    const std::size_t plen = sjisCharLength(pattern, 0);
    if (len != plen)
        return false;
    if (len == 1 ? fold(name[0]) != fold(pattern[0]) : name.substr(0, 2) != pattern.substr(0, 2))
        return false;
    return matchOne(name.substr(len), pattern.substr(plen));
}

// Positions of the separators that stand at character boundaries (a trail byte may be 0x5C).
std::vector<std::size_t> separators(std::string_view s)
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < s.size(); i += sjisCharLength(s, i))
        if (isSeparator(s[i]))
            at.push_back(i);
    return at;
}

} // namespace

bool matchesPattern(std::string_view name, std::string_view pattern)
{
    if (pattern.empty())
        return true;
    std::size_t start = 0;
    while (start <= pattern.size()) {
        std::size_t end = pattern.find(';', start);
        if (end == std::string_view::npos)
            end = pattern.size();
        const std::string_view one = pattern.substr(start, end - start);
        if (!one.empty() && matchOne(name, one))
            return true;
        start = end + 1;
    }
    return false;
}

std::string parentDirectory(std::string_view directory)
{
    auto at = separators(directory);
    std::string_view d = directory;
    if (!at.empty() && at.back() == d.size() - 1 && d.size() > 1) {
        d.remove_suffix(1);
        at.pop_back();
    }
    if (at.empty())
        return std::string(directory);
    const std::size_t cut = at.back();
    if (cut == 0)
        return std::string(d.substr(0, 1));
    if (cut == 2 && d[1] == ':')
        return std::string(d.substr(0, 3));
    return std::string(d.substr(0, cut));
}

std::string_view baseName(std::string_view path)
{
    const auto at = separators(path);
    return at.empty() ? path : path.substr(at.back() + 1);
}

bool isRootDirectory(std::string_view directory)
{
    return directory.empty() || parentDirectory(directory) == directory;
}

bool isAbsolutePath(std::string_view name)
{
    return !name.empty() && (isSeparator(name[0]) || (name.size() >= 2 && name[1] == ':'));
}

void sortNames(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const auto folded = [](const std::string& s) {
            std::string f = s;
            for (std::size_t i = 0; i < f.size(); i += sjisCharLength(f, i))
                f[i] = fold(f[i]);
            return f;
        };
        const std::string fa = folded(a);
        const std::string fb = folded(b);
        return fa != fb ? fa < fb : a < b;
    });
}

SplitListing splitListing(const std::vector<dosfs::DirectoryEntry>& entries,
                          std::string_view pattern)
{
    SplitListing split;
    for (const auto& e : entries) {
        if (e.name == "." || e.name == "..")
            continue;
        if (e.isDirectory)
            split.directories.push_back(e.name);
        else if (matchesPattern(e.name, pattern))
            split.files.push_back(e.name);
    }
    sortNames(split.directories);
    sortNames(split.files);
    return split;
}

} // namespace platform::dialogs

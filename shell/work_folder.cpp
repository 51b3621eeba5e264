#include "shell/work_folder.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>

namespace nimro10 {

namespace fs = std::filesystem;

namespace {

bool isFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

// The value of a user-dirs.dirs assignment: a double-quoted text in which a backslash takes the
// next character as it is, or a bare word. "$HOME" at its start stands for the home folder; any
// other value must be an absolute path.
std::optional<fs::path> userDirValue(std::string_view text, const fs::path& home)
{
    std::string value;
    if (!text.empty() && text.front() == '"') {
        std::size_t i = 1;
        for (; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] == '\\' && i + 1 < text.size())
                ++i;
            value += text[i];
        }
        if (i == text.size())
            return std::nullopt;
    } else {
        value = text.substr(0, text.find_first_of(" \t\r"));
    }
    constexpr std::string_view HomeWord = "$HOME";
    if (value.starts_with(HomeWord) &&
        (value.size() == HomeWord.size() || value[HomeWord.size()] == '/')) {
        const fs::path below = fs::path(value.substr(HomeWord.size())).relative_path();
        return below.empty() ? home : home / below;
    }
    if (value.starts_with('/'))
        return fs::path(value);
    return std::nullopt;
}

// XDG_DOCUMENTS_DIR as the file sets it; the last assignment counts, as in a shell.
std::optional<fs::path> configuredDocuments(const UserEnvironment& environment)
{
    const fs::path config =
        environment.configHome.empty() ? environment.home / ".config" : environment.configHome;
    std::ifstream in(config / "user-dirs.dirs");
    constexpr std::string_view Key = "XDG_DOCUMENTS_DIR=";
    std::optional<fs::path> found;
    std::string line;
    while (std::getline(in, line)) {
        std::string_view rest(line);
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        if (!rest.starts_with(Key))
            continue;
        rest.remove_prefix(Key.size());
        if (std::optional<fs::path> value = userDirValue(rest, environment.home))
            found = value;
    }
    return found;
}

// Copies one file, leaving no half-written copy behind when the copy fails.
bool copySample(const fs::path& from, const fs::path& to, std::string& problem)
{
    std::error_code error;
    if (fs::copy_file(from, to, fs::copy_options::skip_existing, error))
        return true;
    if (error) {
        problem += "cannot copy " + from.string() + ": " + error.message() + "\n";
        std::error_code ignored;
        fs::remove(to, ignored);
    }
    return false;
}

} // namespace

fs::path documentsFolder(const UserEnvironment& environment)
{
    if (std::optional<fs::path> configured = configuredDocuments(environment);
        configured && isFolder(*configured))
        return *configured;
    if (isFolder(environment.home / "Documents"))
        return environment.home / "Documents";
    return environment.home;
}

WorkFolder prepareWorkFolder(const fs::path& folder, const fs::path& samples)
{
    WorkFolder result;
    std::error_code error;
    if (fs::exists(folder, error) || error) {
        result.ready = isFolder(folder);
        if (!result.ready)
            result.problem = folder.string() + " is not a folder\n";
        return result;
    }
    if (!fs::create_directories(folder, error)) {
        result.problem = "cannot make " + folder.string() + ": " + error.message() + "\n";
        return result;
    }
    result.ready = true;
    result.created = true;
    if (!isFolder(samples))
        return result;
    fs::directory_iterator entry(samples, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::error_code kindError;
        if (!entry->is_regular_file(kindError))
            continue;
        const fs::path name = entry->path().filename();
        if (copySample(entry->path(), folder / name, result.problem))
            result.copied.push_back(name);
    }
    if (error)
        result.problem += "cannot read " + samples.string() + ": " + error.message() + "\n";
    std::sort(result.copied.begin(), result.copied.end());
    return result;
}

} // namespace nimro10

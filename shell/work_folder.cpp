#include "shell/work_folder.h"

#include "platform/dosfs/HostFileSystem.h"
#include "platform/dosfs/HostNames.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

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

// The remembered work folder and whether the samples went into it, as the record holds them:
// "folder=PATH" and "samples=copied" lines.
struct Remembered {
    fs::path folder;
    bool samplesCopied = false;
};

std::optional<Remembered> readRemembered(const fs::path& record)
{
    std::ifstream in(record, std::ios::binary);
    if (!in)
        return std::nullopt;
    Remembered remembered;
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("folder="))
            remembered.folder = line.substr(7);
        else if (line == "samples=copied")
            remembered.samplesCopied = true;
    }
    if (!remembered.folder.is_absolute())
        return std::nullopt;
    return remembered;
}

// Writes the record through the program's own safe save: the old record or the new one, never
// a part.
bool writeRemembered(const fs::path& record, const Remembered& remembered, std::string& problem)
{
    std::error_code error;
    fs::create_directories(record.parent_path(), error);
    std::string bytes = "folder=" + remembered.folder.string() + "\n";
    if (remembered.samplesCopied)
        bytes += "samples=copied\n";
    platform::dosfs::HostFileSystem files;
    const platform::dosfs::Status written =
        files.writeFile(platform::dosfs::dosPathOfHost(record.string()), bytes);
    if (written)
        return true;
    problem = "作業フォルダを覚えておけません（" + platform::sjisToUtf8(written.message) +
              "）。次の起動でまた探します。";
    return false;
}

bool writable(const fs::path& folder)
{
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

void copyInto(const fs::path& folder, const fs::path& samples, WorkFolder& result)
{
    if (!isFolder(samples))
        return;
    std::error_code error;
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
}

} // namespace

StateFolderLock::StateFolderLock(const fs::path& folder)
{
    m_fd = ::open((folder / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    m_held = m_fd < 0 || ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

StateFolderLock::~StateFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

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
    copyInto(folder, samples, result);
    return result;
}

WorkFolder copyMissingSamples(const fs::path& folder, const fs::path& samples)
{
    WorkFolder result;
    result.ready = isFolder(folder);
    if (result.ready)
        copyInto(folder, samples, result);
    return result;
}

std::string homeProblem(const char* home)
{
    if (!home)
        return "HOME is not set, so the work folder in the documents cannot be found";
    const fs::path path(home);
    if (path.empty())
        return "HOME is empty, so the work folder in the documents cannot be found";
    if (!path.is_absolute())
        return "HOME (" + path.string() +
               ") is no absolute path, so the work folder in the "
               "documents cannot be found";
    if (!isFolder(path))
        return "HOME (" + path.string() +
               ") is no folder, so the work folder in the documents "
               "cannot be found";
    return {};
}

fs::path rememberingFolder(const UserEnvironment& environment)
{
    const fs::path config =
        environment.configHome.empty() ? environment.home / ".config" : environment.configHome;
    return config / "nimro10";
}

fs::path stateFolder(const fs::path& home, const fs::path& stateHome)
{
    if (stateHome.is_absolute())
        return stateHome / "nimro10";
    return home / ".local" / "state" / "nimro10";
}

DesktopStart startOnDesktop(const UserEnvironment& environment, const fs::path& samples)
{
    DesktopStart start;
    const fs::path record = rememberingFolder(environment) / "work-folder";
    const std::optional<Remembered> before = readRemembered(record);
    Remembered now = before.value_or(Remembered{documentsFolder(environment) / "Nimro10", false});
    const auto useHome = [&](std::string problem) {
        start.folder = environment.home;
        start.problems.push_back(std::move(problem) + "ホームフォルダ（" +
                                 environment.home.string() + "）で作業します。");
        return start;
    };
    std::error_code error;
    if (before && !fs::exists(now.folder, error))
        return useHome("前に選んだ作業フォルダ「" + now.folder.string() +
                       "」が見つかりません（消されたか、移されたか、まだつながっていないディスク"
                       "です）。");
    WorkFolder prepared = prepareWorkFolder(now.folder, samples);
    if (!prepared.ready)
        return useHome("作業フォルダ「" + now.folder.string() + "」を使えません（" +
                       (prepared.problem.empty()
                            ? std::string("フォルダではありません")
                            : prepared.problem.substr(0, prepared.problem.find('\n'))) +
                       "）。");
    start.folder = now.folder;
    if (!prepared.created && !now.samplesCopied)
        prepared = copyMissingSamples(now.folder, samples);
    // Once the samples were there to copy, they are never copied again.
    if (isFolder(samples) && prepared.problem.empty())
        now.samplesCopied = true;
    if (!prepared.problem.empty())
        start.problems.push_back("見本のファイルを写せませんでした：" + prepared.problem);
    if (!writable(now.folder))
        start.problems.push_back("作業フォルダ「" + now.folder.string() +
                                 "」に書きこめません。ファイルの保存や削除はできません。");
    if (!before || before->folder != now.folder || before->samplesCopied != now.samplesCopied) {
        std::string problem;
        if (!writeRemembered(record, now, problem))
            start.problems.push_back(problem);
    }
    return start;
}

} // namespace nimro10

#include "platform/dosfs/MemoryFileSystem.h"

#include "platform/dosfs/PathText.h"

#include <algorithm>
#include <type_traits>

namespace platform::dosfs {

namespace {

std::string parentKey(const std::string& key)
{
    const std::size_t slash = key.rfind('/');
    if (slash == std::string::npos)
        return "";
    return slash == 0 ? "/" : key.substr(0, slash);
}

std::string leafName(const std::string& key)
{
    const std::size_t slash = key.rfind('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

std::string childKey(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

template <typename Container>
std::optional<std::string> findKey(const Container& keys, const std::string& key)
{
    if (keys.count(key) != 0)
        return key;
    const std::string folded = foldSjis(key);
    for (const auto& entry : keys) {
        const std::string& candidate = [&]() -> const std::string& {
            if constexpr (std::is_same_v<Container, std::set<std::string>>)
                return entry;
            else
                return entry.first;
        }();
        if (foldSjis(candidate) == folded)
            return candidate;
    }
    return std::nullopt;
}

} // namespace

std::string MemoryFileSystem::normalise(std::string_view path) const
{
    const SplitPath split = splitPath(path);
    std::vector<std::string> parts;
    for (const std::string& component : split.components) {
        if (component == ".")
            continue;
        if (component == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(component);
    }
    std::string key = split.absolute ? "/" : "";
    for (const std::string& part : parts)
        key = childKey(key, part);
    return key;
}

std::optional<std::string> MemoryFileSystem::findFile(const std::string& key) const
{
    return findKey(m_files, key);
}

std::optional<std::string> MemoryFileSystem::findDirectory(const std::string& key) const
{
    return findKey(m_directories, key);
}

bool MemoryFileSystem::matchesFault(const std::string& key, const std::string& faultPath) const
{
    return faultPath.empty() || foldSjis(key) == foldSjis(normalise(faultPath));
}

Status MemoryFileSystem::readFile(std::string_view path, std::string& out)
{
    const std::optional<std::string> key = findFile(normalise(path));
    if (!key) {
        if (findDirectory(normalise(path)))
            return fileFailure(path, "はフォルダです");
        return fileFailure(path, "が見つかりません");
    }
    if (m_vanishing.erase(foldSjis(*key)) != 0) {
        m_files.erase(*key);
        return fileFailure(path, "が見つかりません");
    }
    out = m_files.at(*key);
    return Status::success();
}

Status MemoryFileSystem::saveFault(std::string_view path, const std::string& key) const
{
    if (m_readOnly)
        return fileFailure(path, "を作成できません（書き込み禁止です）");
    const bool targeted = m_saveFault && matchesFault(key, m_saveFaultPath);
    if (targeted && *m_saveFault == SaveStep::Create)
        return fileFailure(path, "を作成できません");
    return Status::success();
}

Status MemoryFileSystem::writeFile(std::string_view path, std::string_view bytes)
{
    ++m_savesAttempted;
    const std::string key = normalise(path);
    const std::optional<std::string> directory = findDirectory(parentKey(key));
    if (key.empty() || key == "/" || findDirectory(key))
        return fileFailure(path, "はフォルダです");
    if (!directory)
        return fileFailure(path, "のフォルダが見つかりません");
    const std::string target = findFile(key).value_or(childKey(*directory, leafName(key)));
    if (Status created = saveFault(path, target); !created)
        return created;
    const bool targeted = m_saveFault && matchesFault(target, m_saveFaultPath);
    if ((m_freeSpace && bytes.size() > *m_freeSpace) ||
        (targeted && *m_saveFault == SaveStep::Write))
        return fileFailure(path, "に書き込めません（ディスクがいっぱいかもしれません）");
    if (targeted && *m_saveFault == SaveStep::Rename)
        return fileFailure(path, "を置き換えられません");
    const auto old = m_files.find(target);
    const std::size_t oldSize = old == m_files.end() ? 0 : old->second.size();
    if (m_freeSpace)
        m_freeSpace = *m_freeSpace - bytes.size() + oldSize;
    m_files[target] = std::string(bytes);
    return Status::success();
}

Status MemoryFileSystem::removeFile(std::string_view path)
{
    const std::optional<std::string> key = findFile(normalise(path));
    if (!key)
        return fileFailure(path, "が見つかりません");
    if (m_readOnly || m_undeletable.count(foldSjis(*key)) != 0)
        return fileFailure(path, "を削除できません");
    if (m_freeSpace)
        m_freeSpace = *m_freeSpace + m_files.at(*key).size();
    m_files.erase(*key);
    return Status::success();
}

Status MemoryFileSystem::listDirectory(std::string_view path, std::vector<DirectoryEntry>& out)
{
    const std::optional<std::string> directory = findDirectory(normalise(path));
    if (!directory)
        return fileFailure(path, "というフォルダはありません");
    std::vector<DirectoryEntry> entries;
    for (const std::string& sub : m_directories)
        if (!sub.empty() && sub != "/" && parentKey(sub) == *directory)
            entries.push_back({leafName(sub), true});
    for (const auto& [key, bytes] : m_files)
        if (parentKey(key) == *directory)
            entries.push_back({leafName(key), false});
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    out = std::move(entries);
    return Status::success();
}

bool MemoryFileSystem::exists(std::string_view path)
{
    const std::string key = normalise(path);
    return findFile(key) || findDirectory(key);
}

void MemoryFileSystem::addDirectory(std::string_view path)
{
    std::string key = normalise(path);
    while (!key.empty() && m_directories.insert(key).second && key != "/")
        key = parentKey(key);
}

void MemoryFileSystem::addFile(std::string_view path, std::string_view bytes)
{
    const std::string key = normalise(path);
    addDirectory(parentKey(key));
    m_files[key] = std::string(bytes);
}

const std::string* MemoryFileSystem::file(std::string_view path) const
{
    const std::optional<std::string> key = findFile(normalise(path));
    return key ? &m_files.at(*key) : nullptr;
}

std::vector<std::string> MemoryFileSystem::filePaths() const
{
    std::vector<std::string> paths;
    for (const auto& [key, bytes] : m_files)
        paths.push_back(key);
    return paths;
}

void MemoryFileSystem::failSaveAt(SaveStep step, std::string_view onlyPath)
{
    m_saveFault = step;
    m_saveFaultPath = std::string(onlyPath);
}

void MemoryFileSystem::clearSaveFault()
{
    m_saveFault.reset();
    m_saveFaultPath.clear();
}

void MemoryFileSystem::setFreeSpace(std::optional<std::size_t> bytes)
{
    m_freeSpace = bytes;
}

void MemoryFileSystem::vanishOnNextRead(std::string_view path)
{
    m_vanishing.insert(foldSjis(normalise(path)));
}

void MemoryFileSystem::failRemoveOf(std::string_view path)
{
    m_undeletable.insert(foldSjis(normalise(path)));
}

} // namespace platform::dosfs

/*
 * Keeps files and folders in memory and answers file operations from them, with failures that can
 * be set up beforehand. Paths are normalised into keys; a lookup matches a key exactly or by its
 * foldSjis form and gives back the stored spelling. Sets of folded keys mark devices, read-only
 * files and files that vanish or cannot be removed, and the operations consult them first. A save
 * checks each of its files before it stores the first, so a refused set changes no file.
 */
#include "platform/dosfs/MemoryFileSystem.h"

#include "platform/dosfs/PathText.h"

#include <algorithm>
#include <type_traits>

namespace platform::dosfs {

namespace {

// "/A/B" gives "/A", "/A" gives "/", and "A" gives the empty key, the folder of relative names.
// "/" and the empty key are their own parents, which callers must allow for.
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
    // Of two keys that fold alike, the one spelled as asked wins. Without an exact match, the keys
    // are folded and compared one by one.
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
            // A ".." with nothing left to drop is ignored: "/A/../../B" gives "/B", and "../B"
            // gives "B".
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
    // An empty fault path matches every file.
    return faultPath.empty() || foldSjis(key) == foldSjis(normalise(faultPath));
}

Status MemoryFileSystem::readFile(std::string_view path, std::string& out, std::size_t maxBytes)
{
    const std::optional<std::string> key = findFile(normalise(path));
    if (key && m_devices.count(foldSjis(*key)) != 0)
        return fileFailure(path,
                           "は通常のファイルではありません（装置や名前付きパイプは開けません）");
    if (!key) {
        if (findDirectory(normalise(path)))
            return fileFailure(path, "はフォルダです");
        return fileFailure(path, "が見つかりません");
    }
    // Erasing the mark both tests and spends it; the file goes too, so later reads miss it until
    // it is stored again.
    if (m_vanishing.erase(foldSjis(*key)) != 0) {
        m_files.erase(*key);
        return fileFailure(path, "が見つかりません");
    }
    // A file of exactly maxBytes is still read. On every failure out keeps what it held.
    if (m_files.at(*key).size() > maxBytes)
        return fileFailure(path,
                           "は大きすぎます（" + std::to_string(maxBytes) + " バイトまでです）");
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

// Changes nothing but target. The size is what the save needs up to and including this file, not
// the file's own size.
Status MemoryFileSystem::checkSave(std::string_view path, std::size_t size,
                                   std::string& target) const
{
    const std::string key = normalise(path);
    const std::optional<std::string> directory = findDirectory(parentKey(key));
    if (key.empty() || key == "/" || findDirectory(key))
        return fileFailure(path, "はフォルダです");
    if (!directory)
        return fileFailure(path, "のフォルダが見つかりません");
    // An existing file keeps its stored spelling; a new one takes the stored spelling of its
    // folder and its own leaf as given.
    target = findFile(key).value_or(childKey(*directory, leafName(key)));
    if (m_devices.count(foldSjis(target)) != 0)
        return fileFailure(path, "は通常のファイルではありません（上書きしません）");
    if (m_readOnlyFiles.count(foldSjis(target)) != 0)
        return fileFailure(path, "は読み出し専用です（上書きできません）");
    if (Status created = saveFault(path, target); !created)
        return created;
    const bool targeted = m_saveFault && matchesFault(target, m_saveFaultPath);
    if ((m_freeSpace && size > *m_freeSpace) || (targeted && *m_saveFault == SaveStep::Write))
        return fileFailure(path, "に書き込めません（ディスクがいっぱいかもしれません）");
    if (targeted && *m_saveFault == SaveStep::Rename)
        return fileFailure(path, "を置き換えられません");
    return Status::success();
}

Status MemoryFileSystem::writeFile(std::string_view path, std::string_view bytes)
{
    const FileWrite one{path, bytes};
    return writeFiles(std::span<const FileWrite>(&one, 1));
}

Status MemoryFileSystem::writeFiles(std::span<const FileWrite> files)
{
    // Counts calls, not files, and refused saves as well.
    ++m_savesAttempted;
    // All temporaries lie on the disk beside the old files until the last one is written.
    std::vector<std::string> targets;
    std::size_t needed = 0;
    for (const FileWrite& file : files) {
        std::string target;
        // With 100 bytes free, files of 60 and 50 bytes are checked as 60 and then 110: the second
        // is refused and neither is stored, even if they would replace larger files.
        needed += file.bytes.size();
        if (Status st = checkSave(file.path, needed, target); !st)
            return st;
        targets.push_back(std::move(target));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto old = m_files.find(targets[i]);
        const std::size_t oldSize = old == m_files.end() ? 0 : old->second.size();
        // The checks above held the sum of the new sizes to the free space, so subtracting first
        // does not go below zero. With 100 free, 60 bytes over an old file of 20 leave 60.
        if (m_freeSpace)
            m_freeSpace = *m_freeSpace - files[i].bytes.size() + oldSize;
        m_files[targets[i]] = std::string(files[i].bytes);
    }
    return Status::success();
}

Status MemoryFileSystem::removeFile(std::string_view path)
{
    const std::optional<std::string> key = findFile(normalise(path));
    if (!key)
        return fileFailure(path, "が見つかりません");
    if (m_devices.count(foldSjis(*key)) != 0)
        return fileFailure(path, "は通常のファイルではありません（削除しません）");
    if (m_readOnlyFiles.count(foldSjis(*key)) != 0)
        return fileFailure(path, "は読み出し専用です（削除できません）");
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
    // Without the two exclusions "/" would be listed inside itself with an empty name, being its
    // own parent.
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
    // Climbs towards the root, "/A/B" adding itself, "/A" and "/". It stops at the first folder
    // already present, whose ancestors came in with it.
    while (!key.empty() && m_directories.insert(key).second && key != "/")
        key = parentKey(key);
}

// Stores directly, past the faults, marks, free space and save count of writeFiles, and creates
// missing folders where a save would be refused.
void MemoryFileSystem::addFile(std::string_view path, std::string_view bytes)
{
    const std::string key = normalise(path);
    addDirectory(parentKey(key));
    m_files[key] = std::string(bytes);
}

// The pointer leads into the store and must not be used once that file is removed. A pending
// vanish is not triggered here.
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

// One fault is held at a time; it stays in force over any number of saves until it is replaced or
// cleared.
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

// Sets what is left from now on: files already stored are not deducted. No value lifts the limit.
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

// The mark belongs to the path, so it may come before the file, and a save that would create the
// file is then refused too. Reads still work.
void MemoryFileSystem::setReadOnlyFile(std::string_view path)
{
    m_readOnlyFiles.insert(foldSjis(normalise(path)));
}

void MemoryFileSystem::addDevice(std::string_view path)
{
    // The empty file gives the device an entry that lookups and listings find; the mark makes
    // reads, saves and removals refuse it.
    addFile(path, "");
    m_devices.insert(foldSjis(normalise(path)));
}

} // namespace platform::dosfs

#include "platform/dosfs/SyncedFileSystem.h"

#include "platform/dosfs/PathText.h"

#include <algorithm>

namespace platform::dosfs {

namespace {

// The components of a path after "." and ".." are applied, folded to upper case; a relative
// path is taken from `base`. A drive ("C:") leads nowhere the folder could be.
std::vector<std::string> resolvedComponents(std::string_view path, const SplitPath& base)
{
    const SplitPath split = splitPath(path);
    std::vector<std::string> out;
    if (!split.absolute)
        out = base.components;
    for (const std::string& component : split.components) {
        if (component == ".")
            continue;
        if (component == "..") {
            if (!out.empty())
                out.pop_back();
            continue;
        }
        if (component.find(':') != std::string::npos)
            return {};
        out.push_back(foldSjis(component));
    }
    return out;
}

} // namespace

SyncedFileSystem::SyncedFileSystem(FileSystem& inner, std::string folder, FolderStorage storage)
    : m_inner(inner), m_folder(std::move(folder)), m_storage(std::move(storage))
{
}

bool SyncedFileSystem::insideFolder(std::string_view path) const
{
    SplitPath base = splitPath(m_folder);
    for (std::string& component : base.components)
        component = foldSjis(component);
    const std::vector<std::string> components = resolvedComponents(path, base);
    return components.size() > base.components.size() &&
           std::equal(base.components.begin(), base.components.end(), components.begin());
}

Status SyncedFileSystem::readFile(std::string_view path, std::string& out, std::size_t maxBytes)
{
    return m_inner.readFile(path, out, maxBytes);
}

Status SyncedFileSystem::writeFile(std::string_view path, std::string_view bytes)
{
    if (!insideFolder(path))
        return fileFailure(path, "には保存できません（残るのは " + m_folder +
                                     " の中のファイルだけです）");
    return flushed(path, m_inner.writeFile(path, bytes));
}

Status SyncedFileSystem::writeFiles(std::span<const FileWrite> files)
{
    for (const FileWrite& file : files) {
        if (!insideFolder(file.path))
            return fileFailure(file.path, "には保存できません（残るのは " + m_folder +
                                              " の中のファイルだけです）");
    }
    return flushed(files.empty() ? std::string_view() : files.front().path,
                   m_inner.writeFiles(files));
}

Status SyncedFileSystem::removeFile(std::string_view path)
{
    if (!insideFolder(path))
        return fileFailure(path, "は削除できません（変えられるのは " + m_folder +
                                     " の中のファイルだけです）");
    return flushed(path, m_inner.removeFile(path));
}

Status SyncedFileSystem::listDirectory(std::string_view path, std::vector<DirectoryEntry>& out)
{
    if (m_storage.refresh)
        m_storage.refresh();
    return m_inner.listDirectory(path, out);
}

bool SyncedFileSystem::exists(std::string_view path)
{
    return m_inner.exists(path);
}

// A failed change is flushed as well: a failed save may still have left a temporary file
// behind, or removed one. A change the storage refused is undone by the flush, and fails with
// the message of a full disk.
Status SyncedFileSystem::flushed(std::string_view path, Status status)
{
    const bool written = m_storage.flush();
    if (status && !written)
        return fileFailure(path, "に書き込めません（ディスクがいっぱいかもしれません）");
    return status;
}

} // namespace platform::dosfs

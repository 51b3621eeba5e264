#include "platform/dosfs/SyncedFileSystem.h"

#include "platform/dosfs/PathText.h"

namespace platform::dosfs {

SyncedFileSystem::SyncedFileSystem(FileSystem& inner, std::function<bool()> flush)
    : m_inner(inner), m_flush(std::move(flush))
{
}

Status SyncedFileSystem::readFile(std::string_view path, std::string& out)
{
    return m_inner.readFile(path, out);
}

Status SyncedFileSystem::writeFile(std::string_view path, std::string_view bytes)
{
    return flushed(path, m_inner.writeFile(path, bytes));
}

Status SyncedFileSystem::removeFile(std::string_view path)
{
    return flushed(path, m_inner.removeFile(path));
}

Status SyncedFileSystem::listDirectory(std::string_view path, std::vector<DirectoryEntry>& out)
{
    return m_inner.listDirectory(path, out);
}

bool SyncedFileSystem::exists(std::string_view path)
{
    return m_inner.exists(path);
}

// A failed change is flushed as well: a failed save may still have left a temporary file
// behind, or removed one.
Status SyncedFileSystem::flushed(std::string_view path, Status status)
{
    const bool written = m_flush();
    if (status && !written)
        return fileFailure(path, "を保存領域に書き込めません");
    return status;
}

} // namespace platform::dosfs

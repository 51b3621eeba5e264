#pragma once

#include "platform/dosfs/FileSystem.h"

#include <functional>

namespace platform::dosfs {

// A file system whose changes reach lasting storage only when flushed (the browser's storage
// behind the web build's folders). Every save and removal of the inner file system is
// followed by a flush, and reports success only when the flush succeeded too.
class SyncedFileSystem final : public FileSystem {
  public:
    // `flush` writes the changes through and returns false when it could not.
    SyncedFileSystem(FileSystem& inner, std::function<bool()> flush);

    using FileSystem::readFile;
    Status readFile(std::string_view path, std::string& out, std::size_t maxBytes) override;
    Status writeFile(std::string_view path, std::string_view bytes) override;
    Status writeFiles(std::span<const FileWrite> files) override;
    Status removeFile(std::string_view path) override;
    Status listDirectory(std::string_view path, std::vector<DirectoryEntry>& out) override;
    bool exists(std::string_view path) override;
    bool existsExactly(std::string_view path) override { return m_inner.existsExactly(path); }
    bool sameFile(std::string_view a, std::string_view b) override
    {
        return m_inner.sameFile(a, b);
    }

  private:
    Status flushed(std::string_view path, Status status);

    FileSystem& m_inner;
    std::function<bool()> m_flush;
};

} // namespace platform::dosfs

#pragma once

#include "platform/dosfs/FileSystem.h"

#include <functional>
#include <string>

namespace platform::dosfs {

// The lasting storage behind a folder (the browser's storage behind the web build's folder).
struct FolderStorage {
    // Writes the folder's changes through, file by file, and returns false when the storage
    // refused them; the folder is then as it was before the change.
    std::function<bool()> flush;
    // Takes in what others (another tab of the same page) stored or deleted since.
    std::function<void()> refresh;
};

// A file system whose changes inside one folder reach lasting storage only when flushed.
// Every save and removal of the inner file system is followed by a flush, and reports success
// only when the flush succeeded too; a listing first takes in what others stored. Saves and
// removals outside the folder are refused (nothing there would last), and so are paths that
// leave it through "..". Relative paths are taken from the folder, where the program works.
class SyncedFileSystem final : public FileSystem {
  public:
    // `folder` is an absolute host folder named in ASCII ("/nimro").
    SyncedFileSystem(FileSystem& inner, std::string folder, FolderStorage storage);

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

    // True when the path names something inside the folder (not the folder itself).
    bool insideFolder(std::string_view path) const;

  private:
    Status flushed(std::string_view path, Status status);

    FileSystem& m_inner;
    std::string m_folder;
    FolderStorage m_storage;
};

} // namespace platform::dosfs

#pragma once

#include "platform/dosfs/FileSystem.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace platform::dosfs {

// An in-memory file system for tests, with faults that can be switched on. Paths behave as on
// the host file system: "\" and "/" separate, names are matched without regard to ASCII case
// (the exact name first, then the first folded match in sorted order), "." and ".." work, and
// a path is relative to an empty current directory. Directories exist when added or when a
// file lies in them.
//
// A save goes the same way as on a disk: a temporary file is created in the target's folder,
// the bytes are written to it, and it is renamed over the old file. Each fault stops one of
// these steps; the temporary file is then removed, so any old file stays exactly as it was.
// Read-only files, devices and files larger than a read allows are refused as on the host.
class MemoryFileSystem final : public FileSystem {
  public:
    enum class SaveStep { Create, Write, Rename };

    using FileSystem::readFile;
    Status readFile(std::string_view path, std::string& out, std::size_t maxBytes) override;
    Status writeFile(std::string_view path, std::string_view bytes) override;
    // Every file of the set is checked and its temporary written before any is replaced; a
    // fault on any of them replaces none.
    Status writeFiles(std::span<const FileWrite> files) override;
    Status removeFile(std::string_view path) override;
    Status listDirectory(std::string_view path, std::vector<DirectoryEntry>& out) override;
    bool exists(std::string_view path) override;

    // Setting up and inspecting. Parent directories are added as needed; addFile stores the
    // name exactly as given, so two names that differ only in case can be set up.
    void addFile(std::string_view path, std::string_view bytes);
    void addDirectory(std::string_view path);
    // The bytes of a file (case-blind lookup), or nullptr when there is none.
    const std::string* file(std::string_view path) const;
    // Every file's normalised path ("DIR/NAME"), sorted.
    std::vector<std::string> filePaths() const;

    // Faults. Each stays in force until changed.
    // Saves fail at this step: every save, or only saves of files whose path matches
    // (case-blind) when onlyPath is given.
    void failSaveAt(SaveStep step, std::string_view onlyPath = {});
    void clearSaveFault();
    // The disk has this many free bytes: a save needs room for its temporary file next to the
    // old file, and a write that does not fit fails once the disk is full (the old file's
    // bytes are freed when the new one replaces it). nullopt means no limit.
    void setFreeSpace(std::optional<std::size_t> bytes);
    std::optional<std::size_t> freeSpace() const { return m_freeSpace; }
    // A read-only disk: every save and removal fails; reading and listing still work.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // The file disappears when it is next opened for reading (it was there when the dialog
    // listed it, and is gone when the command opens it).
    void vanishOnNextRead(std::string_view path);
    // Removing this file fails (as a file held by another program would).
    void failRemoveOf(std::string_view path);
    // A read-only file: it is read as any other, but saving over it or deleting it is refused.
    void setReadOnlyFile(std::string_view path);
    // Something that is no regular file under that name (a device, a named pipe): it is
    // listed, but reading, saving over and deleting it are refused.
    void addDevice(std::string_view path);

    // Counts, so that tests can say how many saves were tried.
    int savesAttempted() const { return m_savesAttempted; }

  private:
    std::string normalise(std::string_view path) const;
    // The stored key a path resolves to: the exact key, else the first folded match.
    std::optional<std::string> findFile(const std::string& key) const;
    std::optional<std::string> findDirectory(const std::string& key) const;
    bool matchesFault(const std::string& key, const std::string& faultPath) const;
    Status saveFault(std::string_view path, const std::string& key) const;
    // Checks one file of a save; on success target is the stored key it replaces or creates.
    Status checkSave(std::string_view path, std::size_t size, std::string& target) const;

    std::map<std::string, std::string> m_files;
    std::set<std::string> m_directories{""};
    std::optional<SaveStep> m_saveFault;
    std::string m_saveFaultPath;
    std::optional<std::size_t> m_freeSpace;
    bool m_readOnly = false;
    std::set<std::string> m_vanishing;
    std::set<std::string> m_undeletable;
    std::set<std::string> m_readOnlyFiles;
    std::set<std::string> m_devices;
    int m_savesAttempted = 0;
};

} // namespace platform::dosfs

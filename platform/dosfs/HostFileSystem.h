#pragma once

#include "platform/dosfs/FileSystem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dosfs {

// The host's own file system behind DOS-style paths. A Shift-JIS path is split at "\" and "/"
// (a trail byte of a two-byte character never splits), each component is converted to UTF-8
// (stand-ins back to their bytes, HostNames.h) and looked up without regard to case: the exact
// name first, looked up directly (the folder is not read); only when there is none, the one
// name that matches with ASCII letters folded or in its Shift-JIS form. Several such names are
// refused, naming them. A component that matches nothing is kept as written, so new files get
// the name the program gave them. A path that starts
// with a separator is absolute; any other path is relative to the current directory.
// Listings show every host name, under a name that leads back to exactly it: characters that
// Shift-JIS cannot hold are shown as stand-ins. A folder that cannot be read is a failure,
// never an empty listing.
//
// Saves go through a temporary file in the target's folder (nameless while it is written,
// where the host allows), put on the disk before it replaces the old file; the new file keeps
// the old one's permission bits, owner and extended attributes (its access list), as far as
// the host keeps them (a FAT volume keeps none, and the save goes on). A save locks the
// folders it writes in (and a hard-linked file it writes into), so that saves of one file or
// one set by several programs follow one another. The temporaries of a set are all written
// first and then put on the disk together, before any of them replaces a file. A save of several
// files leaves a record in each of its folders while it replaces them; a save cut off (the program
// killed, the machine down) is completed or dropped by the next call that uses the folder, and the
// next listing of the folder removes temporaries left by such saves. A file that nobody may write
// (mode 444), or that this user may not write, counts as read-only and is neither replaced nor
// deleted; this holds for the administrator too. A hard-linked file is written into, so that all
// its names see the new bytes. Makes a write beyond the host's file-size limit (ulimit -f) fail, as
// a full disk does, instead of ending the program: every program calls it at its start.
void ignoreFileSizeSignal();

class HostFileSystem final : public FileSystem {
  public:
    // Nameless temporaries where the host has them, else named ones; Named uses named ones
    // always (the way a host without them goes).
    enum class Temporaries { Nameless, Named };
    explicit HostFileSystem(Temporaries temporaries = Temporaries::Nameless)
        : m_temporaries(temporaries)
    {
    }

    using FileSystem::readFile;
    Status readFile(std::string_view path, std::string& out, std::size_t maxBytes) override;
    Status writeFile(std::string_view path, std::string_view bytes) override;
    Status writeFiles(std::span<const FileWrite> files) override;
    Status removeFile(std::string_view path) override;
    Status listDirectory(std::string_view path, std::vector<DirectoryEntry>& out) override;
    bool exists(std::string_view path) override;
    bool existsExactly(std::string_view path) override;
    bool sameFile(std::string_view a, std::string_view b) override;

    // The UTF-8 host path a Shift-JIS path resolves to (components matched case-blind).
    std::string hostPath(std::string_view path) const;

    // Saves at host (UTF-8) paths taken exactly as given, as a command line names them: no
    // name is matched case-blind, so the folder is not read. Otherwise as writeFile and
    // writeFiles save (the same checks, temporaries, links, permission bits, locks and
    // records); messages show the paths as the program shows host names.
    struct HostFileWrite {
        std::string_view hostPath;
        std::string_view bytes;
    };
    Status writeHostFile(const std::string& hostPath, std::string_view bytes);
    Status writeHostFiles(std::span<const HostFileWrite> files);

  private:
    Status save(std::span<const FileWrite> files, const std::vector<std::string>* hostPaths);

    Temporaries m_temporaries;
    std::uint64_t m_temporaryCounter = 0;
};

} // namespace platform::dosfs

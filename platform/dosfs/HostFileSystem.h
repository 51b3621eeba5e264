#pragma once

#include "platform/dosfs/FileSystem.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::dosfs {

// The host's own file system behind DOS-style paths. A Shift-JIS path is split at "\" and "/"
// (a trail byte of a two-byte character never splits), each component is converted to UTF-8
// and looked up without regard to case: the exact name first, then a match with ASCII letters
// folded, and of several matches the first in sorted (byte) order. A component that matches
// nothing is kept as written, so new files get the name the program gave them. A path that
// starts with a separator is absolute; any other path is relative to the current directory.
// Listings leave out host names whose Shift-JIS form would not lead back to them.
class HostFileSystem final : public FileSystem {
  public:
    Status readFile(std::string_view path, std::string& out) override;
    Status writeFile(std::string_view path, std::string_view bytes) override;
    Status removeFile(std::string_view path) override;
    Status listDirectory(std::string_view path, std::vector<DirectoryEntry>& out) override;
    bool exists(std::string_view path) override;

    // The UTF-8 host path a Shift-JIS path resolves to (components matched case-blind).
    std::string hostPath(std::string_view path) const;

  private:
    std::uint64_t m_temporaryCounter = 0;
};

} // namespace platform::dosfs

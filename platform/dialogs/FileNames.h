#pragma once

#include "platform/dosfs/FileSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::dialogs {

// Whether a Shift-JIS file name matches a pattern: "*" matches any run of characters, "?" one
// character, ASCII letters match without regard to case ("*.Dat" matches "x.DAT"); several
// patterns may be given separated by ";". An empty pattern matches every name.
bool matchesPattern(std::string_view name, std::string_view pattern);

// The directory above a directory ("/a/b" gives "/a", "/a" gives "/"); "\" and "/" both
// separate and a trailing separator is ignored. The root, or a name without a separator,
// gives itself.
std::string parentDirectory(std::string_view directory);

// The last component of a path ("/a/b.dat" gives "b.dat", "b.dat" itself); "\" and "/" both
// separate, and a trail byte 0x5C of a two-byte character does not.
std::string_view baseName(std::string_view path);

// True for a directory that has no parent.
bool isRootDirectory(std::string_view directory);

// True when a typed name is a path of its own ("/x", "\x" or "C:...").
bool isAbsolutePath(std::string_view name);

// Sorts names as users expect: ASCII letters without regard to case, then by bytes.
void sortNames(std::vector<std::string>& names);

// The sub-directory names and the names of the files matching the pattern in a listing,
// each sorted.
struct SplitListing {
    std::vector<std::string> directories;
    std::vector<std::string> files;
};
SplitListing splitListing(const std::vector<dosfs::DirectoryEntry>& entries,
                          std::string_view pattern);

} // namespace platform::dialogs

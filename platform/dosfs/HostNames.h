#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::dosfs {

// How the host's file names (UTF-8, or any bytes) are written in DOS paths (Shift-JIS) and
// read back. A character that Shift-JIS holds is written as itself. A character it cannot hold
// (an emoji, "é"), a byte that is no UTF-8, a control character and a "\" (which would split a
// DOS path) are written byte by byte as stand-ins (platform/text/ByteStandIns.h): they show as
// boxes with the byte in hexadecimal and read back to exactly those bytes. Nobody can type a
// stand-in, so names typed by the user are never taken for one.

// The host spelling of one component of a DOS path: Shift-JIS as UTF-8, stand-ins as their
// bytes.
std::string hostSpelling(std::string_view dosComponent);

// What a component finds among a folder's host names: the exact host spelling when it is
// there; else every name equal to it case-blind, that is with ASCII letters folded, or with
// the same Shift-JIS form with letters folded (so that code page 932's "～" (0x8160) finds a
// "〜" of the host). Exactly one such name is the name found; two or more are ambiguous and
// none is chosen.
struct NameMatch {
    std::optional<std::string> name;     // the host name found
    std::vector<std::string> candidates; // sorted; two or more when the match is ambiguous
};

// One lookup among the names of a folder (in any order): one pass over them.
NameMatch matchHostName(std::string_view dosComponent, const std::vector<std::string>& hostNames);

// The names of one folder, indexed once so that every name of a listing is matched in
// constant time: a listing grows linearly with its folder.
class HostNameIndex {
  public:
    explicit HostNameIndex(std::vector<std::string> hostNames);
    NameMatch match(std::string_view dosComponent) const;

  private:
    std::vector<std::string> m_sorted;
    std::unordered_map<std::string, std::vector<std::size_t>> m_byFolded;
    std::unordered_map<std::string, std::vector<std::size_t>> m_byForm;
};

// The name a folder listing shows for a host name: its DOS spelling when that leads back to
// exactly it among its folder's names, else one in which every character that would not come
// back as itself is written as stand-ins, so that choosing the name opens exactly that file.
// Pre: the index holds hostName.
std::string listedName(const std::string& hostName, const HostNameIndex& index);

// A host path ("/home/u/天気") as a DOS path that leads back to it exactly, "/" separating.
std::string dosPathOfHost(std::string_view hostPath);

} // namespace platform::dosfs

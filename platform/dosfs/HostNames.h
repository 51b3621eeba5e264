#pragma once

#include <optional>
#include <string>
#include <string_view>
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

// How a host name is matched by a component. Pre: names sorted by bytes. The exact host
// spelling first; else the first name equal to it with ASCII letters folded; else the first
// name whose DOS spelling equals the component with letters folded, so that code page 932's
// "～" (0x8160) finds a "〜" of the host. nullopt when nothing matches.
std::optional<std::string> matchHostName(std::string_view dosComponent,
                                         const std::vector<std::string>& sortedHostNames);

// The name a folder listing shows for a host name: its DOS spelling when that leads back to
// it among its folder's names, else one in which every character that would not come back as
// itself is written as stand-ins, so that choosing the name opens exactly that file. Pre:
// names sorted by bytes and holding hostName.
std::string listedName(const std::string& hostName,
                       const std::vector<std::string>& sortedHostNames);

// A host path ("/home/u/天気") as a DOS path that leads back to it exactly, "/" separating.
std::string dosPathOfHost(std::string_view hostPath);

} // namespace platform::dosfs

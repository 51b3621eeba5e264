#pragma once

#include "platform/backend/headless/HeadlessBackend.h"

#include <string>
#include <string_view>
#include <vector>

namespace nimro10 {

// Writes the last presented frame as a PNG file at a host (UTF-8) path, saved as the program
// saves its own files: a read-only file, a folder, a named pipe or a device is refused, the
// file is replaced whole (a link keeps leading to it, its permission bits stay). Returns an
// empty string on success, else the reason (UTF-8) naming the file.
std::string saveScreenshotFile(const platform::HeadlessBackend& backend, const std::string& path);

// Saves the bytes of a PNG file at a host (UTF-8) path in the same way. The path is taken
// exactly as given (it is the host's, from the command line): no name is matched case-blind.
std::string savePngFile(const std::string& path, std::string_view png);

// A picture on its way to its file.
struct PngFile {
    std::string path; // host (UTF-8)
    std::string bytes;
};

// Saves several pictures as one set, in the same way: all are on the disk together before the
// first replaces an old file, and when one cannot be saved none is replaced.
std::string savePngFiles(const std::vector<PngFile>& pictures);

} // namespace nimro10

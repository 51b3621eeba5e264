#include "tools/ScreenshotFile.h"

#include "platform/dosfs/HostFileSystem.h"
#include "platform/dosfs/HostNames.h"
#include "platform/text/Sjis.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace nimro10 {

std::string saveScreenshotFile(const platform::HeadlessBackend& backend, const std::string& path)
{
    // The picture is made in a private temporary and then saved through the file layer.
    std::string temporary =
        (std::filesystem::temp_directory_path() / "nimro-screenshot-XXXXXX").string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return "cannot create a temporary file for " + path;
    ::close(fd);
    std::string error = backend.saveScreenshot(temporary);
    std::ostringstream bytes;
    if (error.empty())
        bytes << std::ifstream(temporary, std::ios::binary).rdbuf();
    std::filesystem::remove(temporary);
    if (!error.empty())
        return error;
    platform::dosfs::HostFileSystem disk;
    const platform::dosfs::Status saved =
        disk.writeFile(platform::dosfs::dosPathOfHost(path), bytes.str());
    return saved ? std::string() : platform::sjisToUtf8(saved.message);
}

} // namespace nimro10

#include "tools/ScreenshotFile.h"

#include "platform/dosfs/HostFileSystem.h"
#include "platform/dosfs/HostNames.h"
#include "platform/text/Sjis.h"

namespace nimro10 {

std::string savePngFile(const std::string& path, std::string_view png)
{
    platform::dosfs::HostFileSystem disk;
    const platform::dosfs::Status saved = disk.writeFile(platform::dosfs::dosPathOfHost(path), png);
    return saved ? std::string() : platform::sjisToUtf8(saved.message);
}

std::string saveScreenshotFile(const platform::HeadlessBackend& backend, const std::string& path)
{
    // The picture is encoded in memory and saved once, its temporary beside the destination.
    std::string png;
    if (std::string error = backend.encodeScreenshot(png); !error.empty())
        return error;
    return savePngFile(path, png);
}

} // namespace nimro10

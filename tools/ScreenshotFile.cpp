#include "tools/ScreenshotFile.h"

#include "platform/dosfs/HostFileSystem.h"
#include "platform/text/Sjis.h"

namespace nimro10 {

std::string savePngFile(const std::string& path, std::string_view png)
{
    platform::dosfs::HostFileSystem disk;
    // A path from the command line is the host's own: it is taken as given, not matched
    // case-blind as the names the program's dialogs and commands save are.
    const platform::dosfs::Status saved = disk.writeHostFile(path, png);
    return saved ? std::string() : platform::sjisToUtf8(saved.message);
}

std::string savePngFiles(const std::vector<PngFile>& pictures)
{
    std::vector<platform::dosfs::HostFileSystem::HostFileWrite> files;
    for (const PngFile& picture : pictures)
        files.push_back({picture.path, picture.bytes});
    platform::dosfs::HostFileSystem disk;
    const platform::dosfs::Status saved = disk.writeHostFiles(files);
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

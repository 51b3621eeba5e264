// Nimro10 in a window: the application on the SDL back end, with the files of the folder it
// was started in.

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/dosfs/HostNames.h"
#include "shell/Application.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

namespace {

platform::dialogs::DialogFolders startFolders()
{
    platform::dialogs::DialogFolders folders;
    std::error_code error;
    folders.startFolder =
        platform::dosfs::dosPathOfHost(std::filesystem::current_path(error).string());
    if (const char* home = std::getenv("HOME"))
        folders.homeFolder = platform::dosfs::dosPathOfHost(home);
    return folders;
}

} // namespace

int main()
{
    try {
        platform::SdlBackend backend("Nimro10");
        platform::dosfs::HostFileSystem files;
        nimro10::ApplicationSetup setup;
        setup.backend = &backend;
        setup.fileSystem = &files;
        setup.folders = startFolders();
        nimro10::Application application(std::move(setup));
        application.run();
    } catch (const std::exception& error) {
        std::cerr << "Nimro10: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

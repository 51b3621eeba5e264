// Nimro10 in a web page: the application on the web back end, with its files in the browser's
// lasting storage, file by file (the sample files are put there on the first visit).

#include "platform/backend/web/WebBackend.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/dosfs/SyncedFileSystem.h"
#include "shell/Application.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

// The storage folder, and the samples the page's data package holds.
constexpr const char* StorageFolder = "/nimro";
constexpr const char* SamplesFolder = "/samples";
// The session's recovery copy lives in the lasting storage too, in a folder of its own.
constexpr const char* StateFolder = "/nimro/.state";

} // namespace

int main()
{
    try {
        // Without lasting storage (a browser that has none or refuses it for the page) the
        // folder still works, for this visit only; the page says so at start and at each save.
        const bool lasting = platform::openWebStorage(StorageFolder, SamplesFolder);
        if (!lasting)
            std::cerr
                << "Nimro10: the browser's storage cannot be used; files last this visit only\n";
        std::filesystem::current_path(StorageFolder);
        platform::WebBackend backend;
        platform::dosfs::HostFileSystem hostFiles;
        platform::dosfs::SyncedFileSystem syncedFiles(
            hostFiles, StorageFolder,
            platform::dosfs::FolderStorage{platform::flushWebStorage, platform::refreshWebStorage});
        nimro10::ApplicationSetup setup;
        setup.backend = &backend;
        setup.fileSystem = &syncedFiles;
        setup.folders.startFolder = StorageFolder;
        setup.folders.homeFolder = StorageFolder;
        std::error_code error;
        std::filesystem::create_directories(StateFolder, error);
        if (!error)
            setup.stateFolder = StateFolder;
        nimro10::Application application(std::move(setup));
        application.run();
    } catch (const std::exception& error) {
        std::cerr << "Nimro10: " << error.what() << '\n';
        platform::reportProgramEnded();
        return 1;
    }
    platform::reportProgramEnded();
    return 0;
}

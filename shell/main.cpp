// Nimro10 in a window: the application on the SDL back end, with the files of the folder it
// was started in, or with --desktop those of its work folder in the user's documents.

#include "platform/Version.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/dosfs/HostNames.h"
#include "platform/runtime/OutputCheck.h"
#include "shell/Application.h"
#include "shell/work_folder.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>

namespace {

constexpr const char* Usage = "usage: Nimro10 [--desktop]\n"
                              "       Nimro10 --help | --version\n";

constexpr const char* Help =
    "\n"
    "Nimro10, the weather-map workbench, in a window. Its file dialogs open in the\n"
    "current folder, and F12 writes screenshots there.\n"
    "\n"
    "  --desktop   work in the folder Nimro10 of the user's documents instead (made on\n"
    "              the first start, with a copy of the samples); the desktop entry\n"
    "              starts Nimro10 so\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n";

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

// The installed samples, found from the program's own place so that an installed tree still
// finds them after it has been moved.
std::filesystem::path installedSamples()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    if (error)
        return {};
    return (program.parent_path() / NIMRO_SAMPLES_FROM_BIN).lexically_normal();
}

std::filesystem::path fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

// Makes the work folder the current folder. When it cannot be made, the program works in the
// home folder, never in the folder the desktop happened to start it in.
void enterWorkFolder()
{
    nimro10::UserEnvironment environment{fromEnvironment("HOME"),
                                         fromEnvironment("XDG_CONFIG_HOME")};
    if (environment.home.empty())
        return;
    const std::filesystem::path folder = nimro10::documentsFolder(environment) / "Nimro10";
    const nimro10::WorkFolder prepared = nimro10::prepareWorkFolder(folder, installedSamples());
    std::cerr << prepared.problem;
    std::error_code error;
    std::filesystem::current_path(prepared.ready ? folder : environment.home, error);
    if (error)
        std::cerr << "Nimro10: cannot work in " << folder.string() << ": " << error.message()
                  << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    bool desktop = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::cout << Usage << Help;
            return platform::finishOutput(std::cout, "Nimro10", 0);
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "Nimro10 " << platform::ProgramVersion << '\n';
            return platform::finishOutput(std::cout, "Nimro10", 0);
        }
        if (std::strcmp(argv[i], "--desktop") != 0) {
            std::cerr << "Nimro10: unknown option " << argv[i] << '\n' << Usage;
            return 2;
        }
        desktop = true;
    }
    if (desktop)
        enterWorkFolder();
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

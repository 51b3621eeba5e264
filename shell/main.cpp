// Nimro10 in a window: the application on the SDL back end, with the files of the folder it
// was started in, or with --desktop those of its work folder in the user's documents.

#include "platform/Version.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/dosfs/HostNames.h"
#include "platform/runtime/OutputCheck.h"
#include "platform/text/Sjis.h"
#include "shell/Application.h"
#include "shell/work_folder.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr const char* Usage = "usage: Nimro10 [--desktop]\n"
                              "       Nimro10 --help | --version\n";

constexpr const char* Help =
    "\n"
    "Nimro10, the weather-map workbench, in a window. Its file dialogs open in the\n"
    "current folder, and F12 writes screenshots there. What was typed since the last\n"
    "save is kept in ~/.local/state/nimro10 and offered back at the next start.\n"
    "\n"
    "  --desktop   work in the folder Nimro10 of the user's documents instead\n"
    "              (made and remembered on the first start, with a copy of the\n"
    "              samples); the desktop entry starts Nimro10 so\n"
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

// A problem of the start-up, on the terminal and, converted, in the window.
void tell(std::vector<std::string>& notices, const std::string& utf8)
{
    std::cerr << "Nimro10: " << utf8 << '\n';
    notices.push_back(platform::utf8ToSjisLossy(utf8));
}

// Makes the work folder the current folder. When it cannot be used, the program works in the
// home folder, never in the folder the desktop happened to start it in, and says so.
void enterWorkFolder(const std::filesystem::path& home, std::vector<std::string>& notices)
{
    const nimro10::UserEnvironment environment{home, fromEnvironment("XDG_CONFIG_HOME")};
    const nimro10::DesktopStart start = nimro10::startOnDesktop(environment, installedSamples());
    for (const std::string& problem : start.problems)
        tell(notices, problem);
    std::error_code error;
    std::filesystem::current_path(start.folder, error);
    if (error)
        tell(notices,
             "「" + start.folder.string() + "」で作業できません（" + error.message() + "）。");
}

// The state folder for the recovery copy, made when missing, kept private and locked for this
// run; "" (and a notice) when there is none to be had or another window holds it.
std::string prepareStateFolder(std::vector<std::string>& notices,
                               std::optional<nimro10::StateFolderLock>& lock)
{
    const char* home = std::getenv("HOME");
    const std::filesystem::path stateHome = fromEnvironment("XDG_STATE_HOME");
    if (!stateHome.is_absolute() && !nimro10::homeProblem(home).empty()) {
        std::cerr << "Nimro10: no recovery copy is kept: " << nimro10::homeProblem(home) << '\n';
        return {};
    }
    const std::filesystem::path folder = nimro10::stateFolder(
        home ? std::filesystem::path(home) : std::filesystem::path(), stateHome);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && !std::filesystem::is_directory(folder, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        tell(notices, "入力中のデータの写しを置くフォルダ「" + folder.string() +
                          "」を作れません（" + error.message() +
                          "）。保存しないで終わったデータはもどせません。");
        return {};
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    lock.emplace(folder);
    if (!lock->held()) {
        tell(notices, "ほかの窓で Nimro10 が動いています。この窓で保存しないまま終わったデータは"
                      "もどせません。");
        return {};
    }
    return platform::dosfs::dosPathOfHost(folder.string());
}

} // namespace

int main(int argc, char** argv)
{
    // A save beyond the file-size limit fails with a message, as on a full disk.
    platform::dosfs::ignoreFileSizeSignal();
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
    std::vector<std::string> notices;
    if (desktop) {
        const char* home = std::getenv("HOME");
        if (const std::string problem = nimro10::homeProblem(home); !problem.empty()) {
            std::cerr << "Nimro10: " << problem << '\n';
            platform::SdlBackend::showError("Nimro10", "Nimro10 --desktop: " + problem);
            return 1;
        }
        enterWorkFolder(home, notices);
    }
    try {
        platform::SdlBackend backend("Nimro10");
        platform::dosfs::HostFileSystem files;
        nimro10::ApplicationSetup setup;
        setup.backend = &backend;
        setup.fileSystem = &files;
        setup.folders = startFolders();
        std::optional<nimro10::StateFolderLock> stateLock;
        setup.stateFolder = prepareStateFolder(notices, stateLock);
        setup.notices = std::move(notices);
        nimro10::Application application(std::move(setup));
        application.run();
    } catch (const std::exception& error) {
        std::cerr << "Nimro10: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

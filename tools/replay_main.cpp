// nimro-replay SCRIPT: Nimro10 driven headless by a script of keys, text, clicks and
// screenshots.

#include "platform/Version.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/runtime/OutputCheck.h"
#include "tools/replay.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

namespace {

constexpr const char* Usage = "usage: nimro-replay SCRIPT\n"
                              "       nimro-replay --help | --version\n";

constexpr const char* Help =
    "\n"
    "Runs Nimro10 without a window in the current folder and feeds it the events of\n"
    "SCRIPT, one per line: key NAME, text TEXT, click COL ROW [BUTTON], clickpx X Y\n"
    "[BUTTON], press, release and move COL ROW, screenshot FILE.png, and wait (a map\n"
    "the sequence display holds is left without an event). Ends with 0 at the end of\n"
    "the script or when the program exits, with 1 on a bad line or a script that\n"
    "runs out while a box waits for its answer.\n"
    "\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n";

} // namespace

int main(int argc, char** argv)
{
    // A save beyond the file-size limit fails with a message, as on a full disk.
    platform::dosfs::ignoreFileSizeSignal();
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << Usage << Help;
        return platform::finishOutput(std::cout, "nimro-replay", 0);
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "nimro-replay " << platform::ProgramVersion << '\n';
        return platform::finishOutput(std::cout, "nimro-replay", 0);
    }
    if (argc != 2) {
        std::cerr << Usage;
        return 2;
    }
    std::error_code error;
    if (std::filesystem::is_directory(argv[1], error)) {
        std::cerr << "nimro-replay: " << argv[1] << " is a folder, not a script\n";
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "nimro-replay: cannot read " << argv[1] << '\n';
        return 1;
    }
    // Read up to a limit far beyond any script, so that a device or an endless pipe given by
    // mistake ends the run instead of filling the memory.
    constexpr std::size_t LargestScript_bytes = 16u * 1024u * 1024u;
    std::string script;
    std::array<char, 65536> chunk{};
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        script.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (script.size() > LargestScript_bytes) {
            std::cerr << "nimro-replay: " << argv[1] << " is larger than any script (16 MB)\n";
            return 1;
        }
    }
    return nimro10::runReplay(script, argv[1], std::cerr);
}

#include "converter/Console.h"
#include "converter/Oskra.h"
#include "platform/Version.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/runtime/OutputCheck.h"

#include <clocale>
#include <iostream>
#include <string_view>

namespace {

constexpr const char* Help =
    "usage: Oskra [FILE]\n"
    "       Oskra --help | --version\n"
    "\n"
    "Oskra converts a satellite picture recorded by the weather receiver into the\n"
    "four plane files and the grey palette file Nimro10 loads, and into 400 x 400 and\n"
    "800 x 800 BMP files. It asks its questions in the terminal. FILE, when given, is\n"
    "the recording to convert, and the questions for the folder and the recording\n"
    "are skipped.\n"
    "\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n";

} // namespace

// Oskra: converts a satellite receiver's picture file into plane files and BMP files. The
// only argument, when given, is the input file name in the terminal's encoding.
int main(int argc, char** argv)
{
    // A save beyond the file-size limit fails with a message, as on a full disk.
    platform::dosfs::ignoreFileSizeSignal();
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << Help;
        return platform::finishOutput(std::cout, "Oskra", 0);
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "Oskra " << platform::ProgramVersion << '\n';
        return platform::finishOutput(std::cout, "Oskra", 0);
    }
    std::setlocale(LC_ALL, "");
    oskra::Console console(std::cin, std::cout, oskra::terminalCodeset());
    std::optional<std::string> argument;
    if (argc > 1)
        argument = argv[1];
    platform::dosfs::HostFileSystem fs;
    return platform::finishOutput(std::cout, "Oskra",
                                  static_cast<int>(oskra::runOskra(argument, console, fs)));
}

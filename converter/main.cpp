#include "converter/Console.h"
#include "converter/Oskra.h"
#include "platform/dosfs/HostFileSystem.h"

#include <clocale>
#include <iostream>

// Oskra: converts a satellite receiver's picture file into plane files and BMP files. The
// only argument, when given, is the input file name in the terminal's encoding.
int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    oskra::Console console(std::cin, std::cout, oskra::terminalCodeset());
    std::optional<std::string> argument;
    if (argc > 1)
        argument = argv[1];
    platform::dosfs::HostFileSystem fs;
    return static_cast<int>(oskra::runOskra(argument, console, fs));
}

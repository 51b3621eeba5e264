// nimro-replay SCRIPT: Nimro10 driven headless by a script of keys, text, clicks and
// screenshots.

#include "platform/Version.h"
#include "tools/replay.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

namespace {

constexpr const char* Usage = "usage: nimro-replay SCRIPT\n"
                              "       nimro-replay --help | --version\n";

constexpr const char* Help =
    "\n"
    "Runs Nimro10 without a window in the current folder and feeds it the events of\n"
    "SCRIPT, one per line: key NAME, text TEXT, click COL ROW [BUTTON], clickpx X Y\n"
    "[BUTTON], press, release and move COL ROW, and screenshot FILE.png. Ends with 0 at\n"
    "the end of the script or when the program exits, with 1 on a bad line or a script\n"
    "that runs out while a box waits for its answer.\n"
    "\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << Usage << Help;
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "nimro-replay " << platform::ProgramVersion << '\n';
        return 0;
    }
    if (argc != 2) {
        std::cerr << Usage;
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "nimro-replay: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::ostringstream script;
    script << in.rdbuf();
    return nimro10::runReplay(script.str(), argv[1], std::cerr);
}

// nimro-replay SCRIPT: Nimro10 driven headless by a script of keys, text, clicks and
// screenshots.

#include "tools/replay.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: nimro-replay SCRIPT\n";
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

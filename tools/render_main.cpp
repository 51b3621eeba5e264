// nimro-render: Nimro10's menu commands from the command line, without a window.

#include "platform/Version.h"
#include "tools/render.h"

#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "nimro-render " << platform::ProgramVersion << '\n';
        return 0;
    }
    if (argc < 2) {
        std::cerr << "usage: nimro-render OPTION... (for example --load-obs F --map --isobars "
                     "--png OUT.png)\n";
        return 2;
    }
    return nimro10::runRender({argv + 1, argv + argc}, std::cerr);
}

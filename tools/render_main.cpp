// nimro-render: Nimro10's menu commands from the command line, without a window.

#include "tools/render.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: nimro-render OPTION... (for example --load-obs F --map --isobars "
                     "--png OUT.png)\n";
        return 2;
    }
    return nimro10::runRender({argv + 1, argv + argc}, std::cerr);
}

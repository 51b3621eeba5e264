// nimro-render: Nimro10's menu commands from the command line, without a window.

#include "tools/render.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << nimro10::renderHelpText();
        return 2;
    }
    return nimro10::runRender({argv + 1, argv + argc}, std::cout, std::cerr);
}

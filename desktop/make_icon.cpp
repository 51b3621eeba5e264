// Writes Nimro10's icon as a palette PNG: make_icon SIZE OUT.png, SIZE pixels square. The
// window shows the same picture (platform/graphics/Icon.h).
#include "platform/graphics/Icon.h"
#include "platform/graphics/Png.h"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < platform::IconMinSize || size > platform::IconMaxSize) {
        std::cerr << "usage: make_icon SIZE OUT.png (SIZE " << platform::IconMinSize << ".."
                  << platform::IconMaxSize << ")\n";
        return 2;
    }
    const std::string problem = platform::writeIndexedPng(
        argv[2], size, size, platform::drawIcon(size), platform::IconPalette);
    if (!problem.empty()) {
        std::cerr << "make_icon: " << problem << '\n';
        return 1;
    }
    return 0;
}

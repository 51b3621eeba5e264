// nimro-render: Nimro10's menu commands from the command line, without a window.

#include "platform/Version.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/runtime/OutputCheck.h"
#include "tools/render.h"

#include <iostream>
#include <malloc.h>
#include <string_view>

int main(int argc, char** argv)
{
    // A save beyond the file-size limit fails with a message, as on a full disk.
    platform::dosfs::ignoreFileSizeSignal();
    // Memory freed after one map is kept for the next one of a list: the pictures' buffers
    // (a quarter of a megabyte each) would otherwise go back to the system after every map and
    // come back as fresh pages, each a page fault.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "nimro-render " << platform::ProgramVersion << '\n';
        return platform::finishOutput(std::cout, "nimro-render", 0);
    }
    if (argc < 2) {
        std::cerr << nimro10::renderHelpText();
        return 2;
    }
    return platform::finishOutput(
        std::cout, "nimro-render",
        nimro10::runRender({argv + 1, argv + argc}, std::cout, std::cerr));
}

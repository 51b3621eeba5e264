// The isobar file reader over any bytes; a file it accepts is written out again.
#include "data/isobar_file.h"
#include "tests/fuzz/FuzzSupport.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nimro10;
    auto state = std::make_unique<ProgramState>();
    fuzz::startUp(*state);
    if (loadIsobarText(*state, fuzz::bytesOf(data, size))) {
        const std::string text = isobarFileText(*state);
        (void)loadIsobarText(*state, text);
    }
    return 0;
}

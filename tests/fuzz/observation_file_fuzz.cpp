// The observation file reader over any bytes. A file it accepts is written out again, so the
// writer also meets values no entry form would let through (too wide for their columns).
#include "data/observation_file.h"
#include "tests/fuzz/FuzzSupport.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nimro10;
    auto state = std::make_unique<ProgramState>();
    fuzz::startUp(*state);
    if (loadObservationText(*state, fuzz::bytesOf(data, size))) {
        const std::string text = observationFileText(*state);
        (void)loadObservationText(*state, text);
    }
    return 0;
}

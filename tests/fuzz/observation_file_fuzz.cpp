// The observation file reader over any bytes. A file it refuses leaves the state as it was; a
// file it accepts leaves every count within its bounds, and is written out again, so that the
// writer also meets values no entry form would let through (too wide for their columns).
#include "data/observation_file.h"
#include "tests/fuzz/FuzzSupport.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nimro10;
    auto state = std::make_unique<ProgramState>();
    fuzz::startUp(*state);
    const std::string before = observationFileText(*state);
    if (!loadObservationText(*state, fuzz::bytesOf(data, size))) {
        fuzz::require(observationFileText(*state) == before, "a refused file changes nothing");
        fuzz::requireRowsWithinBounds(*state);
        return 0;
    }
    fuzz::requireRowsWithinBounds(*state);
    fuzz::require(state->TitenLast == state->TenkiSuu, "TitenLast is the station count");
    const std::string text = observationFileText(*state);
    (void)loadObservationText(*state, text);
    return 0;
}

// The broadcast reader and its check over any bytes. A text it refuses leaves the state as it
// was; one it accepts leaves every count within its bounds, and the rows it loaded agree with
// the same text when checked against it, also after a save and a load of the observation file.
#include "data/broadcast_check.h"
#include "data/broadcast_text.h"
#include "data/observation_file.h"
#include "tests/fuzz/FuzzSupport.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nimro10;
    auto state = std::make_unique<ProgramState>();
    fuzz::startUp(*state);
    const std::string before = observationFileText(*state);
    const std::string_view bytes = fuzz::bytesOf(data, size);
    std::string report;
    if (!loadBroadcastText(*state, bytes, report)) {
        fuzz::require(observationFileText(*state) == before, "a refused text changes nothing");
        return 0;
    }
    fuzz::requireRowsWithinBounds(*state);
    BroadcastCheck check;
    fuzz::require(static_cast<bool>(checkBroadcastText(*state, bytes, check)),
                  "a text that loads can be checked");
    fuzz::require(check.lines.empty(), "the rows just loaded agree with their text");
    fuzz::require(static_cast<bool>(prepareObservationSave(*state)), "the loaded rows save");
    auto again = std::make_unique<ProgramState>();
    fuzz::startUp(*again);
    fuzz::require(static_cast<bool>(loadObservationText(*again, observationFileText(*state))),
                  "the saved rows load again");
    fuzz::require(static_cast<bool>(checkBroadcastText(*again, bytes, check)) &&
                      check.lines.empty(),
                  "the rows saved and loaded again agree with their text");
    return 0;
}

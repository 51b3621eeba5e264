// The isobar file reader over any bytes. A file it refuses leaves the state as it was; a file it
// accepts keeps the merged point list within its entries, and is written out again.
#include "data/isobar_file.h"
#include "tests/fuzz/FuzzSupport.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nimro10;
    auto state = std::make_unique<ProgramState>();
    fuzz::startUp(*state);
    const std::string before = isobarFileText(*state);
    if (!loadIsobarText(*state, fuzz::bytesOf(data, size))) {
        fuzz::require(isobarFileText(*state) == before, "a refused file changes nothing");
        return 0;
    }
    const ProgramState& s = *state;
    fuzz::require(s.SenpakuSuu == 0, "no ships after an isobar file");
    fuzz::require(s.TitenLast == s.TenkiSuu + s.GyogyouSuu, "TitenLast follows the entries");
    fuzz::require(s.TitenLast >= s.TenkiSuu && s.TitenLast < MergedListSize,
                  "merged point list within its entries");
    const std::string text = isobarFileText(s);
    (void)loadIsobarText(*state, text);
    return 0;
}

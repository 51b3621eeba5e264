// The plane image reader over four files cut from the input. The first byte says which of
// the four files exist (bits 0..3, in the order .b1 .r1 .g1 .e1) and which are stretched past
// the full 32000 bytes by repeating their part (bits 4..7); the rest of the input is cut into
// four equal parts, the last taking what remains.
#include "drawing/MapDrawing.h"
#include "platform/Machine.h"
#include "platform/dosfs/MemoryFileSystem.h"
#include "satellite/plane_files.h"
#include "tests/fuzz/FuzzSupport.h"

#include <array>
#include <memory>
#include <string>

namespace {

constexpr std::size_t PlaneFile_bytes = 32000;

std::string stretched(std::string_view part)
{
    std::string out;
    if (part.empty())
        return std::string(PlaneFile_bytes + 1, '\xff');
    while (out.size() <= PlaneFile_bytes)
        out += part;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nimro10;
    if (size == 0)
        return 0;
    const unsigned flags = data[0];
    const std::string_view rest = fuzz::bytesOf(data + 1, size - 1);
    const std::size_t part = rest.size() / 4;

    platform::dosfs::MemoryFileSystem fs;
    static constexpr std::array<const char*, 4> Names = {"SAT\\PIC.B1", "SAT\\PIC.R1",
                                                         "SAT\\PIC.G1", "SAT\\PIC.E1"};
    for (std::size_t p = 0; p < 4; ++p) {
        if ((flags & (1u << p)) == 0)
            continue;
        std::string_view bytes = rest.substr(p * part, p == 3 ? std::string_view::npos : part);
        fs.addFile(Names[p], (flags & (16u << p)) ? stretched(bytes) : std::string(bytes));
    }

    auto state = std::make_unique<ProgramState>();
    fuzz::startUp(*state);
    auto machine = std::make_unique<platform::Machine>();
    MapDrawing map(*state, *machine);
    PlaneImages images(*state, *machine, fs, map);
    (void)images.loadPicture("sat\\pic");
    return 0;
}

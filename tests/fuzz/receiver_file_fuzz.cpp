// The converter's receiver-file reader. The input is the receiver file as it is given: a run
// reads it from an in-memory disk and converts it into every output (a short file must be
// refused with a message). When the input is shorter than a whole receiver file it is also
// repeated up to that size and converted directly, so that every input reaches the drawing.
#include "converter/Console.h"
#include "converter/Oskra.h"
#include "converter/Picture.h"
#include "platform/dosfs/MemoryFileSystem.h"
#include "tests/fuzz/FuzzSupport.h"

#include <sstream>
#include <string>

namespace {

std::string wholeFile(std::string_view bytes)
{
    if (bytes.empty())
        return std::string(oskra::ReceiverFile_bytes, '\0');
    std::string out;
    out.reserve(oskra::ReceiverFile_bytes + bytes.size());
    while (out.size() < oskra::ReceiverFile_bytes)
        out += bytes;
    return out;
}

void runOnDisk(std::string_view bytes)
{
    platform::dosfs::MemoryFileSystem fs;
    fs.addFile("REC\\FORG.001", bytes);
    fs.addDirectory("OUT");
    std::istringstream in;
    std::ostringstream out;
    oskra::Console console(in, out, "UTF-8");
    oskra::Request request;
    request.inputName = "REC\\FORG.001";
    request.planes = {true, "OUT\\HIMA"};
    request.bmp400 = {true, "OUT\\HIMA4"};
    request.bmp800 = {true, "OUT\\HIMA8"};
    (void)oskra::carryOut(request, console, fs);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = nimro10::fuzz::bytesOf(data, size);
    runOnDisk(bytes);
    if (bytes.size() < oskra::ReceiverFile_bytes) {
        const std::string whole = wholeFile(bytes);
        const oskra::Converted converted = oskra::convertPicture(whole, (size & 1) != 0);
        (void)converted;
    }
    return 0;
}

// The converter's index-file reader: the input is the receiver's FPN.MSG, read by the
// dialogue, whose menu shows its three descriptions. The answers are fixed: the drive, the
// first menu entry, and no outputs.
#include "converter/Console.h"
#include "converter/Oskra.h"
#include "platform/dosfs/MemoryFileSystem.h"
#include "tests/fuzz/FuzzSupport.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::dosfs::MemoryFileSystem fs;
    fs.addFile("REC\\FPN.MSG", nimro10::fuzz::bytesOf(data, size));
    std::istringstream in("REC\\\n1\nn\nn\nn\n");
    std::ostringstream out;
    oskra::Console console(in, out, "UTF-8");
    (void)oskra::askRequest(console, fs, std::nullopt);
    return 0;
}

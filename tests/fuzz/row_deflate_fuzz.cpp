// The row compressor over arbitrary rows: the first two bytes give the row's length in bytes
// less one (little-endian, so up to 65536, past the farthest a match may reach), the rest are the
// rows. The stream must inflate through zlib to the same bytes.
#include "platform/graphics/RowDeflate.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>
#include <zlib.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using nimro10::fuzz::require;
    if (size < 2)
        return 0;
    const std::size_t stride = 1 + (data[0] | static_cast<std::size_t>(data[1]) << 8);
    const std::span<const std::uint8_t> rows(data + 2, size - 2);
    std::string stream;
    platform::deflateRows(rows, stride, stream);

    std::vector<std::uint8_t> back(rows.size() + 1);
    z_stream z{};
    require(inflateInit(&z) == Z_OK, "zlib starts");
    z.next_in = reinterpret_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = back.data();
    z.avail_out = static_cast<uInt>(back.size());
    const int status = inflate(&z, Z_FINISH);
    const std::size_t out = z.total_out;
    const bool allRead = z.avail_in == 0;
    inflateEnd(&z);
    require(status == Z_STREAM_END, "the stream inflates to its end");
    require(allRead, "nothing after the stream");
    require(out == rows.size() && std::equal(rows.begin(), rows.end(), back.begin()),
            "the rows come back as they were");
    return 0;
}

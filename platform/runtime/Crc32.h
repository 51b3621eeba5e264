#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The CRC-32 of PNG chunks, zlib and gzip (polynomial 0xEDB88320, reflected, inverted before
// and after). A running check sum: crc32(crc32(0, a), b) == crc32(0, a + b).
std::uint32_t crc32(std::uint32_t crc, std::string_view bytes);

// The CRC-32C (Castagnoli's polynomial 0x82F63B78, reflected, inverted before and after), the
// check sum of files in the program's own records: the processor computes it eight bytes an
// instruction where it can (SSE4.2), several times faster than the table. A running sum too.
std::uint32_t crc32c(std::uint32_t crc, std::string_view bytes);

namespace detail {
// The same through the table alone, on any processor.
std::uint32_t crc32cByTable(std::uint32_t crc, std::string_view bytes);
} // namespace detail

} // namespace platform

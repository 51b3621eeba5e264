#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The CRC-32 of PNG chunks, zlib and gzip (polynomial 0xEDB88320, reflected, inverted before
// and after). A running check sum: crc32(crc32(0, a), b) == crc32(0, a + b).
std::uint32_t crc32(std::uint32_t crc, std::string_view bytes);
std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* bytes, std::size_t size);

} // namespace platform

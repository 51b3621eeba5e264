#include "platform/runtime/Crc32.h"

#include <gtest/gtest.h>
#include <string>
#include <zlib.h>

namespace {

std::uint32_t zlibCrc(std::string_view bytes)
{
    return static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Known values, then zlib's sums over every length around the eight-byte steps and over a
// text fed in pieces.
TEST(Crc32, MatchesZlibAtEveryLengthAndInPieces)
{
    EXPECT_EQ(platform::crc32(0, ""), 0u);
    EXPECT_EQ(platform::crc32(0, "123456789"), 0xCBF43926u);
    EXPECT_EQ(platform::crc32(0, "IEND"), 0xAE426082u);
    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>((i * 151 + 7) & 0xFF);
    for (std::size_t size = 0; size <= 40; ++size)
        EXPECT_EQ(platform::crc32(0, std::string_view(bytes).substr(0, size)),
                  zlibCrc(std::string_view(bytes).substr(0, size)))
            << size;
    std::uint32_t running = 0;
    for (std::size_t at = 0; at < bytes.size(); at += 13)
        running = platform::crc32(running, std::string_view(bytes).substr(at, 13));
    EXPECT_EQ(running, zlibCrc(bytes));
}

} // namespace

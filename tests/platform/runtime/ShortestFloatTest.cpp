// The stand-in for the floating-point std::to_chars and std::from_chars must give the same
// texts and values as the library functions where they exist.

#include "platform/runtime/ShortestFloat.h"

#include <charconv>
#include <cstring>
#include <gtest/gtest.h>

namespace {

std::string libraryFixed(float value)
{
    char buffer[128];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

TEST(ShortestFloat, WritesWhatToCharsWrites)
{
    for (const float value : {0.0f, 0.1f, 1.0f, 10.0f, 1013.25f, 999.95f, 0.05f, 123456792.0f,
                              16777216.0f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 7.0e-4f}) {
        EXPECT_EQ(platform::shortestFixed(value), libraryFixed(value)) << value;
    }
    // A sweep through every exponent and many mantissas.
    for (std::uint32_t bits = 0; bits < 0x7F800000u; bits += 40009) {
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        ASSERT_EQ(platform::shortestFixed(value), libraryFixed(value)) << std::hex << bits;
    }
}

TEST(ShortestFloat, ReadsWhatFromCharsReads)
{
    for (const std::string text :
         {"0", "1013.25", "0.1", "12345678901234567890.5", "7.", "3.14159265358979323846"}) {
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        EXPECT_EQ(platform::readDecimal(text), expected) << text;
    }
}

} // namespace

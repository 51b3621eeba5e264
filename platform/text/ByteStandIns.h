#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Stand-ins for the bytes of outside text that Shift-JIS cannot hold (host file names with an
// emoji, a "\" or a byte that is no UTF-8). Byte v is written as one two-byte character in
// rows 9 and 10 of the two-byte range (lead bytes 0x85 and 0x86), which code page 932 leaves
// empty: no typed or converted text ever holds one, so a text with stand-ins keeps the exact
// bytes and reads back to them, and the font draws each as a dark box with the byte's two
// hexadecimal digits.

// The two Shift-JIS bytes standing in for byte v.
constexpr std::array<char, 2> byteStandIn(std::uint8_t v)
{
    const int position = v % 188; // the trail bytes 0x40..0x7E, then 0x80..0xFC
    const int trail = position < 63 ? 0x40 + position : 0x80 + position - 63;
    return {static_cast<char>(0x85 + v / 188), static_cast<char>(trail)};
}

// The byte a two-byte character stands in for, or nullopt when it is no stand-in.
constexpr std::optional<std::uint8_t> byteOfStandIn(std::uint8_t lead, std::uint8_t trail)
{
    if ((lead != 0x85 && lead != 0x86) || trail < 0x40 || trail == 0x7F || trail > 0xFC)
        return std::nullopt;
    const int position = trail < 0x80 ? trail - 0x40 : trail - 0x80 + 63;
    const int v = (lead - 0x85) * 188 + position;
    if (v > 0xFF)
        return std::nullopt;
    return static_cast<std::uint8_t>(v);
}

// The 32 bytes (16 rows of 2 bytes, as the font's full-width glyphs) drawn for the stand-in of
// byte v: a filled box with the two hexadecimal digits cut out of it.
const std::uint8_t* byteStandInGlyph(std::uint8_t v);

} // namespace platform

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Shift-JIS helpers. Every width counts bytes: a full-width character is 2 bytes and 2 cells,
// a half-width character (ASCII or half-width katakana) 1 byte and 1 cell.

// True for the first byte of a two-byte character (0x81..0x9F, 0xE0..0xFC).
constexpr bool isSjisLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The JIS X 0208 row/cell code (0x2121..0x7E7E) of a two-byte Shift-JIS character, or 0 when
// the bytes are no valid lead and trail pair (trail bytes are 0x40..0x7E and 0x80..0xFC).
// Lead bytes from 0xF0 on give rows above 0x7E and so 0 as well.
constexpr std::uint16_t sjisToJis(std::uint8_t lead, std::uint8_t trail)
{
    if (!isSjisLeadByte(lead) || trail < 0x40 || trail == 0x7F || trail > 0xFC)
        return 0;
    const int pair = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;
    int row = 0x21 + 2 * pair;
    int cell = 0;
    if (trail >= 0x9F) {
        ++row;
        cell = trail - 0x7E;
    } else {
        cell = trail - (trail >= 0x80 ? 0x20 : 0x1F);
    }
    if (row > 0x7E)
        return 0;
    return static_cast<std::uint16_t>(row << 8 | cell);
}

// Length in bytes of the character starting at byte i: 2 for a lead byte followed by another
// byte, else 1. A lead byte at the very end counts as one byte. Pre: i < s.size().
inline std::size_t sjisCharLength(std::string_view s, std::size_t i)
{
    return (isSjisLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

// Index of the start of the character before byte i (walking from the start, so trail bytes
// are never mistaken for lead bytes). Pre: 0 < i <= s.size().
std::size_t sjisPreviousChar(std::string_view s, std::size_t i);

// The first n bytes of s. A cut that would fall inside a two-byte character leaves that
// character out whole, so the result may be one byte shorter than n.
std::string sjisCut(std::string_view s, std::size_t n);

// Converts a UTF-8 text to Shift-JIS (code page 932, which holds ～ and －). Meant for the
// program's own literals: a character that code page 932 cannot hold is a programming error
// and throws std::invalid_argument.
std::string sjis(std::string_view utf8);

// Converts UTF-8 from outside (typed text, host file names) to Shift-JIS, dropping characters
// that Shift-JIS cannot hold and malformed bytes.
std::string utf8ToSjisLossy(std::string_view utf8);

// Converts UTF-8 to Shift-JIS; returns false and leaves out unchanged when any character
// cannot be held.
bool utf8ToSjisExact(std::string_view utf8, std::string& out);

// Converts Shift-JIS to UTF-8; a byte sequence that is no character becomes U+FFFD.
std::string sjisToUtf8(std::string_view sjisText);

} // namespace platform

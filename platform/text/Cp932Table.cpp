#include "platform/text/Cp932Table.h"

#include <algorithm>
#include <optional>

namespace platform {

namespace {

std::optional<std::uint16_t> lookUp(const Cp932Pair* table, std::size_t count, std::uint32_t key)
{
    const Cp932Pair* end = table + count;
    const Cp932Pair* found = std::lower_bound(
        table, end, key, [](const Cp932Pair& p, std::uint32_t k) { return p.key < k; });
    if (found == end || found->key != key)
        return std::nullopt;
    return found->value;
}

std::size_t utf8Length(char lead)
{
    const auto c = static_cast<unsigned char>(lead);
    if (c < 0x80)
        return 1;
    if (c >= 0xF0)
        return 4;
    if (c >= 0xE0)
        return 3;
    if (c >= 0xC0)
        return 2;
    return 1;
}

// The code point of the well-formed UTF-8 character at the start of `in` (no overlong forms,
// no surrogates, nothing above U+10FFFF) and its length, or a length of 0.
std::uint32_t decodeUtf8(std::string_view in, std::size_t& length)
{
    length = 0;
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(in[i]));
    };
    const std::uint32_t lead = byte(0);
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    const std::size_t size = utf8Length(in[0]);
    if (size == 1 || lead > 0xF4)
        return 0;
    constexpr std::uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    std::uint32_t cp = lead & (0x7Fu >> size);
    if (in.size() < size)
        return 0;
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        cp = cp << 6 | (byte(i) & 0x3F);
    }
    if (cp < Least[size] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    length = size;
    return cp;
}

} // namespace

void appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t Cp932Converter::encodeOne(std::string_view in, std::string& out) const
{
    std::size_t length = 0;
    const std::uint32_t cp = decodeUtf8(in, length);
    if (length == 0 || cp > 0xFFFF)
        return 0;
    const auto bytes = lookUp(Cp932Encodes, Cp932EncodesCount, cp);
    if (!bytes)
        return 0;
    if (*bytes >= 0x100)
        out += static_cast<char>(*bytes >> 8);
    out += static_cast<char>(*bytes & 0xFF);
    return length;
}

std::size_t Cp932Converter::decodeOne(std::string_view in, std::string& out) const
{
    const auto lead = static_cast<std::uint8_t>(in[0]);
    if (const auto cp = lookUp(Cp932Singles, Cp932SinglesCount, lead)) {
        appendUtf8(out, *cp);
        return 1;
    }
    if (in.size() < 2)
        return 0;
    const std::uint32_t pair =
        static_cast<std::uint32_t>(lead) << 8 | static_cast<std::uint8_t>(in[1]);
    const auto cp = lookUp(Cp932Doubles, Cp932DoublesCount, pair);
    if (!cp)
        return 0;
    appendUtf8(out, *cp);
    return 2;
}

} // namespace platform

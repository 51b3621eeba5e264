#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Code page 932 by tables generated at build time from the host's iconv (cp932gen), for a
// C library without a CP932 converter. It converts byte for byte as iconv does on the host.

struct Cp932Pair {
    std::uint16_t key;
    std::uint16_t value;
};

extern const Cp932Pair Cp932Singles[];
extern const std::size_t Cp932SinglesCount;
extern const Cp932Pair Cp932Doubles[];
extern const std::size_t Cp932DoublesCount;
extern const Cp932Pair Cp932Encodes[];
extern const std::size_t Cp932EncodesCount;

// Appends the UTF-8 form of a code point (up to U+10FFFF).
void appendUtf8(std::string& out, std::uint32_t cp);

// One direction of code page 932 conversion by the tables, a character at a time.
class Cp932Converter {
  public:
    enum class Way { ToCp932, FromCp932 };
    explicit Cp932Converter(Way way) : m_way(way) {}

    // Converts the character at the start of `in` (UTF-8 for ToCp932, CP932 for FromCp932),
    // appends its bytes to out and returns its length; 0 when it cannot be converted.
    // Pre: !in.empty().
    std::size_t convertOne(std::string_view in, std::string& out) const
    {
        return m_way == Way::ToCp932 ? encodeOne(in, out) : decodeOne(in, out);
    }

  private:
    std::size_t encodeOne(std::string_view in, std::string& out) const;
    std::size_t decodeOne(std::string_view in, std::string& out) const;

    Way m_way;
};

} // namespace platform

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

// A converter between UTF-8 and CP932 with the interface of the iconv converter it stands in
// for: made with the iconv names ("CP932", "UTF-8") in either order.
class Cp932Converter {
  public:
    // Throws std::runtime_error for any other pair of names.
    Cp932Converter(const char* to, const char* from);

    enum class OnBad { Fail, Skip, Replace };

    // Converts the whole input; returns false when a character could not be converted and the
    // policy is Fail. A character that cannot be converted is replaced (Replace) or dropped,
    // and the conversion goes on `badStep` bytes further (0: the length its UTF-8 lead byte
    // announces).
    bool convert(std::string_view in, std::string& out, OnBad policy, std::string_view replacement,
                 std::size_t badStep) const;

  private:
    // The length of the character at the start of `in` and its converted bytes appended to
    // out, or 0 when it cannot be converted.
    std::size_t encodeOne(std::string_view in, std::string& out) const;
    std::size_t decodeOne(std::string_view in, std::string& out) const;

    bool m_toCp932 = true;
};

} // namespace platform

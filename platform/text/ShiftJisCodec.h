#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The outcome of a strict conversion: the whole text converted, or the place of the first
// character that could not be.
struct Conversion {
    std::string text; // the converted text; on failure what came before the bad character
    bool ok = true;
    std::size_t failedAt = 0;     // on failure: byte offset of the bad character in the input
    std::size_t failedLength = 0; // on failure: its length in bytes (1 for a malformed byte)

    explicit operator bool() const { return ok; }
};

// Converts text between Shift-JIS (code page 932, which holds ～ and －) and one outside
// encoding, UTF-8 unless another is named. A character is never dropped without a report:
// the strict conversions stop at the first character the target cannot hold and say where,
// the showing conversions put a visible stand-in in its place.
//
// Invariant: for text every character of which both encodings hold, both directions give
// exactly what code page 932 gives.
class ShiftJisCodec {
  public:
    // outsideEncoding: an iconv encoding name ("UTF-8", "EUC-JP"). Throws std::runtime_error
    // when there is no conversion between it and Shift-JIS.
    // Where the C library has no CP932 converter, the generated tables serve, for UTF-8 only.
    explicit ShiftJisCodec(std::string_view outsideEncoding = "UTF-8");
    // Between UTF-8 and Shift-JIS through the generated code page 932 tables, on any host;
    // it converts byte for byte as the iconv codec does.
    static ShiftJisCodec withTables();
    ~ShiftJisCodec();
    ShiftJisCodec(ShiftJisCodec&&) noexcept;
    ShiftJisCodec& operator=(ShiftJisCodec&&) noexcept;
    ShiftJisCodec(const ShiftJisCodec&) = delete;
    ShiftJisCodec& operator=(const ShiftJisCodec&) = delete;

    // Outside text to Shift-JIS; fails at a character Shift-JIS cannot hold or a malformed byte.
    Conversion toSjis(std::string_view outside);
    // Shift-JIS to the outside encoding; fails at a byte sequence that is no character or a
    // character the outside encoding cannot hold.
    Conversion fromSjis(std::string_view sjisText);

    // As toSjis, but each character that cannot be held (each malformed byte) becomes
    // sjisStandIn.
    std::string toSjisShowing(std::string_view outside, std::string_view sjisStandIn);
    // As fromSjis, but each bad sequence or character becomes standIn (outside encoding).
    std::string fromSjisShowing(std::string_view sjisText, std::string_view standIn);

    // The length of the character at byte i of a text in the outside encoding as far as the
    // codec can tell: a whole UTF-8 sequence, else 1. Pre: i < text.size().
    std::size_t outsideCharLength(std::string_view text, std::size_t i) const;

  private:
    class Direction;
    ShiftJisCodec(std::unique_ptr<Direction> toSjis, std::unique_ptr<Direction> fromSjis);

    std::unique_ptr<Direction> m_toSjis;
    std::unique_ptr<Direction> m_fromSjis;
    bool m_outsideIsUtf8 = true;
};

// The length of the well-formed UTF-8 sequence starting at byte i, or 1 for a byte that starts
// none (a stray continuation byte, a cut or overlong sequence). Pre: i < text.size().
std::size_t utf8SequenceLength(std::string_view text, std::size_t i);

} // namespace platform

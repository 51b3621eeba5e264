#pragma once

#include <cstdint>

namespace platform {

constexpr int GlyphHeight_px = 16;

// The system font: 8 x 16 half-width glyphs and 16 x 16 full-width glyphs, built into the
// program from a Japanese bitmap font at build time. A glyph row is one byte (half-width) or
// two bytes (full-width, left byte first); the most significant bit is the leftmost pixel.

// The 16 rows of the half-width glyph for a single Shift-JIS byte (ASCII with 0x5C shown as
// the yen sign, and half-width katakana). Never null: a byte without a glyph gives a blank.
const std::uint8_t* halfWidthGlyph(std::uint8_t code);

// The 32 bytes (16 rows of 2 bytes) of the full-width glyph for a two-byte Shift-JIS
// character, or nullptr when the font has no glyph for it. The stand-ins for bytes that
// Shift-JIS cannot hold (ByteStandIns.h) are drawn as boxes with the byte in hexadecimal.
const std::uint8_t* fullWidthGlyph(std::uint8_t lead, std::uint8_t trail);

} // namespace platform

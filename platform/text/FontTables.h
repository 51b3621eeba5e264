#pragma once

#include <cstdint>

// The glyph tables of the system font, generated at build time from the installed bitmap fonts.
// Rows as in Font.h: one byte per half-width row, two bytes (left first) per full-width row.
namespace platform::font_tables {

// 16 rows for each byte 0..255; a byte without a glyph has blank rows.
extern const std::uint8_t halfWidth[256 * 16];

// The slot of each JIS X 0208 code in fullWidth, indexed by 94 (row - 0x21) + (cell - 0x21);
// 0 means the font has no glyph for the code.
extern const std::uint16_t fullWidthIndex[94 * 94];

// 32 bytes per slot; slot 0 is blank and unused.
extern const std::uint8_t fullWidth[];

} // namespace platform::font_tables

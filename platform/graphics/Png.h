#pragma once

#include "platform/graphics/GraphicsPlane.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// PNG pictures. Palette pictures are encoded in memory (their rows compressed by deflateRows)
// and written by the caller wherever it saves files; RGB pictures and all reading go through
// libpng. Paths are host (UTF-8) paths. Each function returns an empty string on success and
// an error message otherwise.

// Encodes width x height indices into a list of 0xFFRRGGBB colours as the bytes of a palette
// PNG: equal colours become one palette entry, and the picture takes 4 bits a pixel when there
// are at most 16 colours, else 8. Every index must name a colour of the list (at most 256
// colours). On success png holds the file's bytes.
std::string encodePalettePng(int width, int height, std::span<const std::uint8_t> indices,
                             std::span<const std::uint32_t> colours, std::string& png);

// How many palette entries a list of colours makes: equal colours are one.
int paletteEntryCount(std::span<const std::uint32_t> colours);

// Encodes a 4-bit palette picture whose rows the caller writes, byte for byte as
// encodePalettePng would encode the same pixels: writeRows gets each colour's palette entry
// (below 16) and the room for the rows: height rows, each a filter byte 0, then two pixels a
// byte, the left one in the high half. Fails when the colours make more than 16 entries.
using NibbleRowWriter =
    std::function<void(std::span<const std::uint8_t> entries, std::span<std::uint8_t> rows)>;
std::string encodeNibblePalettePng(int width, int height, std::span<const std::uint32_t> colours,
                                   const NibbleRowWriter& writeRows, std::string& png);

// Encodes pictures of one size and one colour list as an animated PNG (APNG) that shows each
// for frameDelay_ms and plays once, ending on the last picture; a viewer without animation
// shows the first. Each frame holds width x height indices, as for encodePalettePng.
std::string encodeAnimatedPalettePng(int width, int height,
                                     std::span<const std::vector<std::uint8_t>> frames,
                                     std::span<const std::uint32_t> colours, int frameDelay_ms,
                                     std::string& png);

// Writes one page of the graphics plane as a 4-bit palette PNG whose indices are the colour
// numbers, with the given palette as its colours.
std::string writeIndexedPng(const std::string& path, const GraphicsPlane& graphics, int page,
                            const Palette& palette);

// Writes width x height indices (0..15) as a 4-bit palette PNG.
std::string writeIndexedPng(const std::string& path, int width, int height,
                            std::span<const std::uint8_t> indices, const Palette& palette);

// Writes width x height indices into a list of 0xFFRRGGBB colours as a palette PNG: equal
// colours become one palette entry, and the file takes 4 bits a pixel when there are at most
// 16 colours, else 8. Every index must name a colour of the list (at most 256 colours).
std::string writePalettePng(const std::string& path, int width, int height,
                            std::span<const std::uint8_t> indices,
                            std::span<const std::uint32_t> colours);

// Writes 0xFFRRGGBB pixels as an 8-bit RGB PNG.
std::string writeRgbPng(const std::string& path, int width, int height,
                        std::span<const std::uint32_t> pixels);

// Reads a palette PNG's indices (any bit depth up to 8). On success fills width, height and
// indices.
std::string readIndexedPng(const std::string& path, int& width, int& height,
                           std::vector<std::uint8_t>& indices);

// Reads any PNG as 0xFFRRGGBB pixels.
std::string readRgbPng(const std::string& path, int& width, int& height,
                       std::vector<std::uint32_t>& pixels);

} // namespace platform

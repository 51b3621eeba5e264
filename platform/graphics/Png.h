#pragma once

#include "platform/graphics/GraphicsPlane.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// PNG files through libpng. Paths are host (UTF-8) paths. Each function returns an empty
// string on success and an error message otherwise.

// Writes one page of the graphics plane as a 4-bit palette PNG whose indices are the colour
// numbers, with the given palette as its colours.
std::string writeIndexedPng(const std::string& path, const GraphicsPlane& graphics, int page,
                            const Palette& palette);

// Writes width x height indices (0..15) as a 4-bit palette PNG.
std::string writeIndexedPng(const std::string& path, int width, int height,
                            std::span<const std::uint8_t> indices, const Palette& palette);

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

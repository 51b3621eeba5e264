#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// An animated palette PNG taken apart, every rule of its layout checked on the way: the check
// sum of each chunk, the order (header, palette, animation control, then a frame control before
// each picture's data, the first picture in the ordinary image data), sequence numbers that
// count up from 0 without a gap, unfiltered rows of 4 or 8 bits a pixel.
struct AnimatedPng {
    std::string error; // empty when the file is sound
    int width = 0;
    int height = 0;
    std::uint32_t plays = 0;                        // 0: for ever
    std::vector<int> delays_ms;                     // of each picture
    std::vector<std::vector<std::uint32_t>> frames; // 0xFFRRGGBB pixels of each picture
};

AnimatedPng readAnimatedPng(const std::string& bytes);

} // namespace testing_support

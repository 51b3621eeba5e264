#include "platform/graphics/Png.h"

#include "tests/support/AnimatedPng.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform {
namespace {

// A palette picture of every width's tail (pixels left over past a multiple of eight, an odd
// last pixel) reads back as the colours of its indices, whether equal colours merge into 16 or
// fewer entries (4 bits a pixel) or more colours need 8 bits.
TEST(Png, PalettePictureReadsBackAsTheColoursOfItsIndices)
{
    struct Case {
        const char* what;
        std::vector<std::uint32_t> colours;
    };
    std::vector<std::uint32_t> sixteen, twentyWithRepeats, forty;
    for (std::uint32_t i = 0; i < 16; ++i)
        sixteen.push_back(0xFF000000u | i * 0x00100F01u);
    for (std::uint32_t i = 0; i < 20; ++i)
        twentyWithRepeats.push_back(sixteen[i % 16]);
    for (std::uint32_t i = 0; i < 40; ++i)
        forty.push_back(0xFF000000u | i * 0x00050301u);
    const Case cases[] = {
        {"16 colours", sixteen},
        {"20 indices, 16 colours", twentyWithRepeats},
        {"40 colours", forty},
    };
    const std::string path = (std::filesystem::path(testing::TempDir()) / "palette.png").string();
    for (const Case& c : cases) {
        for (const int width : {1, 13, 640}) {
            const int height = 3;
            std::vector<std::uint8_t> indices(static_cast<std::size_t>(width * height));
            for (std::size_t i = 0; i < indices.size(); ++i)
                indices[i] = static_cast<std::uint8_t>((i * 7 + i / 5) % c.colours.size());
            ASSERT_EQ(writePalettePng(path, width, height, indices, c.colours), "") << c.what;
            int w = 0, h = 0;
            std::vector<std::uint32_t> pixels;
            ASSERT_EQ(readRgbPng(path, w, h, pixels), "") << c.what;
            ASSERT_EQ(w, width);
            ASSERT_EQ(h, height);
            for (std::size_t i = 0; i < indices.size(); ++i)
                ASSERT_EQ(pixels[i], c.colours[indices[i]])
                    << c.what << " width " << width << " pixel " << i;
        }
    }
}

TEST(Png, PalettePictureRefusesAnIndexWithoutAColour)
{
    const std::string path = (std::filesystem::path(testing::TempDir()) / "bad.png").string();
    const std::vector<std::uint8_t> indices{0, 1, 2, 3};
    const std::vector<std::uint32_t> colours{0xFF000000u, 0xFFFFFFFFu};
    EXPECT_NE(writePalettePng(path, 2, 2, indices, colours), "");
}

// An animation holds each picture in order under one palette, played once, each shown for its
// time; a viewer without animation sees the first picture.
TEST(Png, AnimationHoldsEachPictureInOrder)
{
    const int width = 13, height = 5;
    const std::vector<std::uint32_t> sixteen = {0xFF000000u, 0xFF00AA00u, 0xFFFFFFFFu, 0xFF00AA00u};
    std::vector<std::uint32_t> forty;
    for (std::uint32_t i = 0; i < 40; ++i)
        forty.push_back(0xFF000000u | i * 0x00050301u);
    for (const auto& colours : {sixteen, forty}) {
        for (const std::size_t count : {std::size_t{1}, std::size_t{3}}) {
            SCOPED_TRACE(std::to_string(colours.size()) + " colours, " + std::to_string(count));
            std::vector<std::vector<std::uint8_t>> frames(count);
            for (std::size_t f = 0; f < count; ++f)
                for (std::size_t i = 0; i < static_cast<std::size_t>(width * height); ++i)
                    frames[f].push_back(
                        static_cast<std::uint8_t>((i * 3 + f * 5) % colours.size()));
            std::string png;
            ASSERT_EQ(encodeAnimatedPalettePng(width, height, frames, colours, 700, png), "");
            const testing_support::AnimatedPng read = testing_support::readAnimatedPng(png);
            ASSERT_EQ(read.error, "");
            EXPECT_EQ(read.width, width);
            EXPECT_EQ(read.plays, 1u);
            EXPECT_EQ(read.delays_ms, std::vector<int>(count, 700));
            ASSERT_EQ(read.frames.size(), count);
            for (std::size_t f = 0; f < count; ++f)
                for (std::size_t i = 0; i < frames[f].size(); ++i)
                    ASSERT_EQ(read.frames[f][i], colours[frames[f][i]]) << f << " " << i;
            const std::string path =
                (std::filesystem::path(testing::TempDir()) / "anim.png").string();
            std::ofstream(path, std::ios::binary) << png;
            int w = 0, h = 0;
            std::vector<std::uint32_t> pixels;
            ASSERT_EQ(readRgbPng(path, w, h, pixels), "");
            EXPECT_EQ(pixels, read.frames[0]);
        }
    }
}

TEST(Png, AnimationRefusesWhatItCannotHold)
{
    const std::vector<std::uint32_t> colours{0xFF000000u, 0xFFFFFFFFu};
    const std::vector<std::vector<std::uint8_t>> none;
    const std::vector<std::vector<std::uint8_t>> sizes{{0, 1, 1, 0}, {0, 1, 1}};
    const std::vector<std::vector<std::uint8_t>> badIndex{{0, 1, 1, 0}, {0, 1, 2, 0}};
    std::string png = "old";
    EXPECT_NE(encodeAnimatedPalettePng(2, 2, none, colours, 1000, png), "");
    EXPECT_NE(encodeAnimatedPalettePng(2, 2, sizes, colours, 1000, png), "");
    EXPECT_NE(encodeAnimatedPalettePng(2, 2, badIndex, colours, 1000, png), "");
    EXPECT_NE(encodeAnimatedPalettePng(2, 2, sizes, colours, 70000, png), "");
    EXPECT_EQ(png, "old");
}

} // namespace
} // namespace platform

#include "platform/graphics/Png.h"

#include <filesystem>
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
        {            "16 colours",           sixteen},
        {"20 indices, 16 colours", twentyWithRepeats},
        {            "40 colours",             forty},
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

} // namespace
} // namespace platform

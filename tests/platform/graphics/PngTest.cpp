#include "platform/graphics/Png.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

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

std::uint32_t bigEndian(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
           static_cast<unsigned char>(bytes[at + 3]);
}

struct Chunk {
    std::string type;
    std::string data;
};

// The chunks of a PNG file, each with its check sum verified.
std::vector<Chunk> chunksOf(const std::string& png)
{
    std::vector<Chunk> chunks;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = bigEndian(png, at);
        Chunk chunk{png.substr(at + 4, 4), png.substr(at + 8, length)};
        const std::string summed = png.substr(at + 4, 4 + length);
        const auto sum = static_cast<std::uint32_t>(crc32(
            0, reinterpret_cast<const Bytef*>(summed.data()), static_cast<uInt>(summed.size())));
        EXPECT_EQ(bigEndian(png, at + 8 + length), sum) << chunk.type;
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    return chunks;
}

// The rows of one picture's zlib stream: a filter byte, then two pixels a byte.
std::vector<std::uint8_t> inflatedIndices(const std::string& stream, int width, int height)
{
    const auto rowBytes = static_cast<std::size_t>((width + 1) / 2);
    std::vector<Bytef> rows((rowBytes + 1) * static_cast<std::size_t>(height));
    uLongf size = static_cast<uLongf>(rows.size());
    EXPECT_EQ(uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(stream.data()),
                         static_cast<uLong>(stream.size())),
              Z_OK);
    EXPECT_EQ(size, rows.size());
    std::vector<std::uint8_t> indices;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        EXPECT_EQ(rows[y * (rowBytes + 1)], 0) << "filter of row " << y;
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const Bytef pair = rows[y * (rowBytes + 1) + 1 + x / 2];
            indices.push_back(static_cast<std::uint8_t>(x % 2 == 0 ? pair >> 4 : pair & 15));
        }
    }
    return indices;
}

// An animation holds each picture in order, after its frame control, under one palette;
// numbered chunks count up from 0 without a gap; a viewer without animation sees the first
// picture (the ordinary image data), and every picture decodes to its indices.
TEST(Png, AnimationHoldsEachPictureInOrder)
{
    const int width = 13, height = 5;
    const std::vector<std::uint32_t> colours = {0xFF000000u, 0xFF00AA00u, 0xFFFFFFFFu, 0xFF00AA00u};
    for (const std::size_t count : {std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE(count);
        std::vector<std::vector<std::uint8_t>> frames(count);
        for (std::size_t f = 0; f < count; ++f)
            for (std::size_t i = 0; i < static_cast<std::size_t>(width * height); ++i)
                frames[f].push_back(static_cast<std::uint8_t>((i + f * 5) % colours.size()));
        std::string png;
        ASSERT_EQ(encodeAnimatedPalettePng(width, height, frames, colours, 1000, png), "");
        const std::vector<Chunk> chunks = chunksOf(png);
        ASSERT_GE(chunks.size(), 4 + 2 * count);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(chunks[1].type, "PLTE");
        EXPECT_EQ(chunks[1].data.size(), 9u) << "equal colours are one entry";
        EXPECT_EQ(chunks[2].type, "acTL");
        EXPECT_EQ(bigEndian(chunks[2].data, 0), count);
        EXPECT_EQ(bigEndian(chunks[2].data, 4), 1u) << "played once";
        std::uint32_t sequence = 0;
        for (std::size_t f = 0; f < count; ++f) {
            const Chunk& control = chunks[3 + 2 * f];
            const Chunk& data = chunks[4 + 2 * f];
            ASSERT_EQ(control.type, "fcTL");
            EXPECT_EQ(bigEndian(control.data, 0), sequence++);
            EXPECT_EQ(bigEndian(control.data, 4), static_cast<std::uint32_t>(width));
            EXPECT_EQ(bigEndian(control.data, 8), static_cast<std::uint32_t>(height));
            EXPECT_EQ(control.data.substr(20, 4), std::string("\x03\xE8\x03\xE8", 4))
                << "1000/1000 s";
            std::string stream = data.data;
            if (f == 0) {
                EXPECT_EQ(data.type, "IDAT");
            } else {
                EXPECT_EQ(data.type, "fdAT");
                EXPECT_EQ(bigEndian(stream, 0), sequence++);
                stream = stream.substr(4);
            }
            std::vector<std::uint8_t> expected;
            for (const std::uint8_t index : frames[f])
                expected.push_back(index == 3 ? 1 : index);
            EXPECT_EQ(inflatedIndices(stream, width, height), expected) << "picture " << f;
        }
        EXPECT_EQ(chunks.back().type, "IEND");
        // The same bytes as a still picture read back as the first picture's colours.
        const std::string path = (std::filesystem::path(testing::TempDir()) / "anim.png").string();
        std::ofstream(path, std::ios::binary) << png;
        int w = 0, h = 0;
        std::vector<std::uint32_t> pixels;
        ASSERT_EQ(readRgbPng(path, w, h, pixels), "");
        for (std::size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ(pixels[i], colours[frames[0][i]]) << i;
    }
}

TEST(Png, AnimationRefusesWhatItCannotHold)
{
    const std::vector<std::uint32_t> colours{0xFF000000u, 0xFFFFFFFFu};
    const std::vector<std::vector<std::uint8_t>> none;
    const std::vector<std::vector<std::uint8_t>> sizes{
        {0, 1, 1, 0},
        {0, 1, 1  }
    };
    const std::vector<std::vector<std::uint8_t>> badIndex{
        {0, 1, 1, 0},
        {0, 1, 2, 0}
    };
    std::string png = "old";
    EXPECT_NE(encodeAnimatedPalettePng(2, 2, none, colours, 1000, png), "");
    EXPECT_NE(encodeAnimatedPalettePng(2, 2, sizes, colours, 1000, png), "");
    EXPECT_NE(encodeAnimatedPalettePng(2, 2, badIndex, colours, 1000, png), "");
    EXPECT_NE(encodeAnimatedPalettePng(2, 2, sizes, colours, 70000, png), "");
    EXPECT_EQ(png, "old");
}

} // namespace
} // namespace platform

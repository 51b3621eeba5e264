#include "tests/support/AnimatedPng.h"

#include <zlib.h>

namespace testing_support {

namespace {

std::uint32_t bigEndian(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

struct Chunk {
    std::string type;
    std::string data;
};

// The pixels of one picture's zlib stream, or an error.
std::string inflatePicture(const std::string& stream, const AnimatedPng& png, int bitDepth,
                           const std::string& palette, std::vector<std::uint32_t>& pixels)
{
    const auto w = static_cast<std::size_t>(png.width);
    const std::size_t rowBytes = bitDepth == 4 ? (w + 1) / 2 : w;
    std::vector<Bytef> rows((rowBytes + 1) * static_cast<std::size_t>(png.height));
    auto size = static_cast<uLongf>(rows.size());
    if (uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(stream.data()),
                   static_cast<uLong>(stream.size())) != Z_OK ||
        size != rows.size())
        return "a picture does not inflate to its rows";
    for (std::size_t y = 0; y < static_cast<std::size_t>(png.height); ++y) {
        const Bytef* row = rows.data() + y * (rowBytes + 1);
        if (row[0] != 0)
            return "a filtered row";
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t index =
                bitDepth == 8 ? row[1 + x]
                              : (x % 2 == 0 ? row[1 + x / 2] >> 4 : row[1 + x / 2] & 15);
            if (3 * index + 3 > palette.size())
                return "an index past the palette";
            const auto level = [&](std::size_t i) {
                return static_cast<std::uint32_t>(
                    static_cast<unsigned char>(palette[3 * index + i]));
            };
            pixels.push_back(0xFF000000u | level(0) << 16 | level(1) << 8 | level(2));
        }
    }
    return {};
}

std::string takeApart(const std::string& bytes, AnimatedPng& png)
{
    if (bytes.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0)
        return "no PNG signature";
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = bigEndian(bytes, at);
        if (at + 12 + length > bytes.size())
            return "a chunk runs past the end";
        const std::string summed = bytes.substr(at + 4, 4 + length);
        if (bigEndian(bytes, at + 8 + length) !=
            crc32(0, reinterpret_cast<const Bytef*>(summed.data()),
                  static_cast<uInt>(summed.size())))
            return "a wrong check sum";
        chunks.push_back({summed.substr(0, 4), summed.substr(4)});
        at += 12 + length;
    }
    if (at != bytes.size() || chunks.size() < 6 || chunks.back().type != "IEND")
        return "no end chunk at the end";
    if (chunks[0].type != "IHDR" || chunks[1].type != "PLTE" || chunks[2].type != "acTL")
        return "no header, palette and animation control at the start";
    png.width = static_cast<int>(bigEndian(chunks[0].data, 0));
    png.height = static_cast<int>(bigEndian(chunks[0].data, 4));
    const int bitDepth = static_cast<unsigned char>(chunks[0].data[8]);
    if (chunks[0].data[9] != 3 || (bitDepth != 4 && bitDepth != 8))
        return "no palette picture of 4 or 8 bits";
    const std::uint32_t count = bigEndian(chunks[2].data, 0);
    png.plays = bigEndian(chunks[2].data, 4);
    if (chunks.size() != 4 + 2 * static_cast<std::size_t>(count))
        return "the animation control counts other pictures than the file holds";
    std::uint32_t sequence = 0;
    for (std::size_t f = 0; f < count; ++f) {
        const Chunk& control = chunks[3 + 2 * f];
        const Chunk& data = chunks[4 + 2 * f];
        if (control.type != "fcTL" || control.data.size() != 26 ||
            bigEndian(control.data, 0) != sequence++)
            return "a picture without its frame control";
        if (bigEndian(control.data, 4) != static_cast<std::uint32_t>(png.width) ||
            bigEndian(control.data, 8) != static_cast<std::uint32_t>(png.height) ||
            bigEndian(control.data, 12) != 0 || bigEndian(control.data, 16) != 0)
            return "a picture of another size";
        const auto numerator = bigEndian(control.data, 20) >> 16;
        const auto denominator = bigEndian(control.data, 20) & 0xFFFF;
        png.delays_ms.push_back(
            static_cast<int>(numerator * 1000 / (denominator == 0 ? 100 : denominator)));
        std::string stream = data.data;
        if (f == 0 && data.type != "IDAT")
            return "the first picture is not the ordinary image data";
        if (f > 0) {
            if (data.type != "fdAT" || bigEndian(stream, 0) != sequence++)
                return "a later picture without its numbered data";
            stream.erase(0, 4);
        }
        std::vector<std::uint32_t> pixels;
        if (std::string error = inflatePicture(stream, png, bitDepth, chunks[1].data, pixels);
            !error.empty())
            return error;
        png.frames.push_back(std::move(pixels));
    }
    return {};
}

} // namespace

AnimatedPng readAnimatedPng(const std::string& bytes)
{
    AnimatedPng png;
    png.error = takeApart(bytes, png);
    return png;
}

} // namespace testing_support

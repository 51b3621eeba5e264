#include "platform/graphics/RowDeflate.h"

#include "platform/graphics/Png.h"
#include "platform/graphics/RowDeflateDetail.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace platform {
namespace {

// Rows as a palette picture holds them: a filter byte 0, then two pixels a byte (4 bits) or one
// (8 bits).
struct Rows {
    std::vector<std::uint8_t> bytes;
    std::size_t stride = 0;
};

Rows rowsOf(int width, int height, int bits, const std::function<int(int, int)>& pixel)
{
    Rows rows;
    const auto w = static_cast<std::size_t>(width);
    rows.stride = (bits == 4 ? (w + 1) / 2 : w) + 1;
    for (int y = 0; y < height; ++y) {
        rows.bytes.push_back(0);
        for (int x = 0; x < width; x += bits == 4 ? 2 : 1) {
            if (bits == 8)
                rows.bytes.push_back(static_cast<std::uint8_t>(pixel(x, y)));
            else
                rows.bytes.push_back(static_cast<std::uint8_t>(
                    (pixel(x, y) & 15) << 4 | (x + 1 < width ? pixel(x + 1, y) & 15 : 0)));
        }
    }
    return rows;
}

// The winter map's picture, read back from its golden file.
Rows winterMap()
{
    int width = 0, height = 0;
    std::vector<std::uint8_t> indices;
    const std::string path = std::string(NIMRO_TEST_DIR) + "/golden/drawing/winter_map.png";
    EXPECT_EQ(readIndexedPng(path, width, height, indices), "");
    return rowsOf(width, height, 4, [&](int x, int y) {
        return indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
    });
}

// One row of 16 bytes, each as often as a Fibonacci number (2, 3, 5, ... 2584), none next to its
// like: with the filter byte and the end of the block, once each, a Huffman code of these counts
// would take 17 bits for the rarest.
Rows fibonacciCounts()
{
    std::vector<std::uint8_t> bytes;
    std::size_t a = 2, b = 3;
    for (std::uint8_t symbol = 16; symbol-- > 0;) {
        bytes.insert(bytes.begin(), a, static_cast<std::uint8_t>(symbol * 7 + 1));
        const std::size_t next = a + b;
        a = b;
        b = next;
    }
    // After the filter byte, the most frequent bytes first, spread over every second place, then
    // the places between.
    Rows rows;
    rows.bytes.assign(bytes.size() + 1, 0);
    std::size_t place = 0;
    for (const std::uint8_t byte : bytes) {
        rows.bytes[1 + place] = byte;
        place += 2;
        if (place >= bytes.size())
            place = 1;
    }
    rows.stride = rows.bytes.size();
    return rows;
}

// The stream's bytes inflated by zlib, or an empty answer with the error in error.
std::vector<std::uint8_t> inflated(const std::string& stream, std::size_t size, std::string& error)
{
    std::vector<std::uint8_t> out(size + 1);
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&z, Z_FINISH);
    if (status != Z_STREAM_END)
        error = z.msg != nullptr ? z.msg : "inflate " + std::to_string(status);
    else if (z.avail_in != 0)
        error = "bytes after the stream";
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

// Every kind of picture comes back byte for byte through zlib; incompressible rows are stored and
// cost little more than themselves, compressible ones take codes of their own and far less.
TEST(RowDeflate, RoundTripsThroughZlib)
{
    std::mt19937 random(30);
    std::vector<int> noise(1 << 20);
    for (int& n : noise)
        n = static_cast<int>(random() & 0xFF);
    const auto noisy = [&](int x, int y) { return noise[static_cast<std::size_t>(y * 997 + x)]; };
    struct Case {
        const char* what;
        Rows rows;
        int firstBlock;      // its type: 0 stored, 2 with codes of its own
        double largestRatio; // of the stream's size to the rows'
    };
    const Case cases[] = {
        {"the winter map", winterMap(), 2, 0.15},
        {"no rows", Rows{{}, 1}, 0, 1.0},
        {"one pixel, 4 bits", rowsOf(1, 1, 4, [](int, int) { return 5; }), 0, 1.0},
        {"one pixel, 8 bits", rowsOf(1, 1, 8, [](int, int) { return 200; }), 0, 1.0},
        {"odd width, runs", rowsOf(13, 7, 4, [](int x, int) { return x / 4; }), 2, 1.0},
        {"odd width, rows repeating", rowsOf(333, 60, 4, [&](int x, int) { return noisy(x, 0); }),
         2, 0.1},
        {"runs across rows", rowsOf(640, 400, 4, [](int x, int y) { return (x + y) / 300; }), 2,
         0.05},
        {"8-bit bands", rowsOf(257, 90, 8, [](int x, int y) { return (x / 3 + y / 5) % 40; }), 2,
         0.3},
        {"noise", rowsOf(640, 400, 8, noisy), 0, 1.01},
        {"noise of 4 colours, many blocks",
         rowsOf(640, 400, 8, [&](int x, int y) { return noisy(x, y) & 3; }), 2, 0.35},
        {"noise above, runs below",
         rowsOf(640, 400, 8, [&](int x, int y) { return y < 200 ? noisy(x, y) : x / 50; }), 0, 0.6},
        {"rows repeating beyond the window",
         rowsOf(40000, 3, 8, [&](int x, int) { return noisy(x, 0); }), 0, 1.01},
        {"Fibonacci counts of bytes", fibonacciCounts(), 2, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string stream = "kept";
        deflateRows(c.rows.bytes, c.rows.stride, stream);
        ASSERT_EQ(stream.substr(0, 4), "kept");
        stream.erase(0, 4);
        std::string error;
        EXPECT_EQ(inflated(stream, c.rows.bytes.size(), error), c.rows.bytes);
        EXPECT_EQ(error, "");
        ASSERT_GT(stream.size(), 2u);
        EXPECT_EQ((stream[2] >> 1) & 3, c.firstBlock);
        // The zlib header and check sum, and the head of a stored block, come on top.
        EXPECT_LE(static_cast<double>(stream.size()),
                  c.largestRatio * static_cast<double>(c.rows.bytes.size()) + 12);
    }
}

std::vector<std::uint32_t> fibonacci(std::size_t count)
{
    std::vector<std::uint32_t> counts = {1, 1};
    while (counts.size() < count)
        counts.push_back(counts[counts.size() - 1] + counts[counts.size() - 2]);
    return counts;
}

// The lengths of a code stay within their limit, make a complete code (the Kraft sum is 1) and
// never give a more frequent symbol a longer code; counts that would make a deeper Huffman tree
// (Fibonacci numbers) fill the limit, a lone symbol or none takes two codes of one bit.
TEST(RowDeflate, CodeLengthsStayWithinTheirLimitAndMakeACompleteCode)
{
    std::vector<std::uint32_t> rising(286);
    for (std::size_t i = 0; i < rising.size(); ++i)
        rising[i] = static_cast<std::uint32_t>(i + 1);
    std::vector<std::uint32_t> lone(30, 0);
    lone[17] = 40;
    std::vector<std::uint32_t> twoApart(286, 0);
    twoApart[3] = 1;
    twoApart[280] = 9000;
    struct Case {
        const char* what;
        std::vector<std::uint32_t> counts;
        unsigned maxBits;
        unsigned longest;
    };
    const Case cases[] = {
        {"Fibonacci counts of the 19 code length symbols", fibonacci(19), 7, 7},
        {"Fibonacci counts of the 30 distances", fibonacci(30), 15, 15},
        {"286 equal counts", std::vector<std::uint32_t>(286, 3), 15, 9},
        {"286 rising counts", rising, 15, 15},
        {"one symbol", lone, 15, 1},
        {"no symbol", std::vector<std::uint32_t>(19, 0), 7, 1},
        {"two symbols", twoApart, 15, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> lengths(c.counts.size(), 99);
        row_deflate_detail::codeLengths(c.counts, c.maxBits, lengths);
        std::uint64_t kraft = 0;
        unsigned longest = 0;
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            EXPECT_LE(lengths[s], c.maxBits) << s;
            if (c.counts[s] != 0) {
                EXPECT_GE(lengths[s], 1) << s;
            }
            if (lengths[s] != 0)
                kraft += std::uint64_t{1} << (c.maxBits - lengths[s]);
            longest = std::max<unsigned>(longest, lengths[s]);
            for (std::size_t t = 0; t < lengths.size(); ++t) {
                if (c.counts[s] > c.counts[t] && c.counts[t] != 0) {
                    EXPECT_LE(lengths[s], lengths[t]) << s << " " << t;
                }
            }
        }
        EXPECT_EQ(kraft, std::uint64_t{1} << c.maxBits);
        EXPECT_EQ(longest, c.longest);
    }
}

} // namespace
} // namespace platform

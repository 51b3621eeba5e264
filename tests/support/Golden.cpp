#include "tests/support/Golden.h"

#include "platform/graphics/Png.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace testing_support {

namespace {

std::string goldenPath(const std::string& name)
{
    return std::string(NIMRO_TEST_DIR) + "/golden/" + name + ".png";
}

// Where the actual and diff pictures of a failed comparison go: the working directory.
std::string outputPath(const std::string& name, const char* suffix)
{
    std::string flat = name;
    std::replace(flat.begin(), flat.end(), '/', '_');
    return flat + suffix;
}

bool updatingGoldens()
{
    const char* value = std::getenv("NIMRO_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

// Colours of the diff picture of a page: 0 unchanged black, 1 unchanged other, 2 different.
constexpr platform::Palette DiffPalette = {{{0, 0, 0}, {4, 4, 4}, {15, 0, 0}}};

std::vector<std::uint8_t> regionIndices(const platform::GraphicsPlane& graphics, int page,
                                        Region region)
{
    std::vector<std::uint8_t> indices;
    indices.reserve(static_cast<std::size_t>(region.width) *
                    static_cast<std::size_t>(region.height));
    for (int y = region.y; y < region.y + region.height; ++y)
        for (int x = region.x; x < region.x + region.width; ++x)
            indices.push_back(graphics.pixelOf(page, x, y));
    return indices;
}

bool regionIsValid(int page, Region r)
{
    return (page == 0 || page == 1) && r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 &&
           r.x + r.width <= platform::PlaneWidth && r.y + r.height <= platform::PlaneHeight;
}

std::uint32_t dimmed(std::uint32_t argb)
{
    return 0xFF000000u | ((argb >> 2) & 0x3F3F3Fu);
}

template <typename Pixel>
std::size_t countDifferences(std::span<const Pixel> a, std::span<const Pixel> b)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i] ? 1u : 0u;
    return count;
}

} // namespace

void expectPageMatchesGolden(const platform::GraphicsPlane& graphics, int page,
                             const std::string& goldenName, Region region)
{
    ASSERT_TRUE(regionIsValid(page, region)) << "region outside the plane for " << goldenName;
    const std::vector<std::uint8_t> actual = regionIndices(graphics, page, region);
    const std::string path = goldenPath(goldenName);
    if (updatingGoldens()) {
        const std::string error = platform::writeIndexedPng(path, region.width, region.height,
                                                            actual, graphics.palette());
        EXPECT_EQ(error, "") << "rewriting " << path;
        return;
    }
    const std::string actualPath = outputPath(goldenName, ".actual.png");
    int width = 0, height = 0;
    std::vector<std::uint8_t> expected;
    const std::string error = platform::readIndexedPng(path, width, height, expected);
    if (!error.empty() || width != region.width || height != region.height) {
        platform::writeIndexedPng(actualPath, region.width, region.height, actual,
                                  graphics.palette());
        FAIL() << "golden " << path << " missing or of another size (" << error
               << "); the picture drawn is in " << actualPath
               << "; run with NIMRO_UPDATE_GOLDEN=1 to accept it";
    }
    const std::size_t differing = countDifferences(std::span<const std::uint8_t>(actual),
                                                   std::span<const std::uint8_t>(expected));
    if (differing == 0)
        return;
    std::vector<std::uint8_t> diff(actual.size());
    for (std::size_t i = 0; i < diff.size(); ++i)
        diff[i] = actual[i] != expected[i] ? 2 : (actual[i] != 0 ? 1 : 0);
    const std::string diffPath = outputPath(goldenName, ".diff.png");
    platform::writeIndexedPng(actualPath, width, height, actual, graphics.palette());
    platform::writeIndexedPng(diffPath, width, height, diff, DiffPalette);
    ADD_FAILURE() << differing << " pixels differ from golden " << path << "; see " << actualPath
                  << " and " << diffPath;
}

void expectFrameMatchesGolden(std::span<const std::uint32_t> frame, const std::string& goldenName)
{
    constexpr int W = platform::PlaneWidth, H = platform::PlaneHeight;
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(W) * H) << "frame size for " << goldenName;
    const std::string path = goldenPath(goldenName);
    if (updatingGoldens()) {
        EXPECT_EQ(platform::writeRgbPng(path, W, H, frame), "") << "rewriting " << path;
        return;
    }
    const std::string actualPath = outputPath(goldenName, ".actual.png");
    int width = 0, height = 0;
    std::vector<std::uint32_t> expected;
    const std::string error = platform::readRgbPng(path, width, height, expected);
    if (!error.empty() || width != W || height != H) {
        platform::writeRgbPng(actualPath, W, H, frame);
        FAIL() << "golden " << path << " missing or of another size (" << error
               << "); the frame composed is in " << actualPath
               << "; run with NIMRO_UPDATE_GOLDEN=1 to accept it";
    }
    const std::size_t differing = countDifferences(frame, std::span<const std::uint32_t>(expected));
    if (differing == 0)
        return;
    std::vector<std::uint32_t> diff(frame.size());
    for (std::size_t i = 0; i < diff.size(); ++i)
        diff[i] = frame[i] != expected[i] ? 0xFFFF0000u : dimmed(frame[i]);
    const std::string diffPath = outputPath(goldenName, ".diff.png");
    platform::writeRgbPng(actualPath, W, H, frame);
    platform::writeRgbPng(diffPath, W, H, diff);
    ADD_FAILURE() << differing << " pixels differ from golden " << path << "; see " << actualPath
                  << " and " << diffPath;
}

void expectTextMatchesGolden(const std::string& text, const std::string& goldenName)
{
    const std::string path = std::string(NIMRO_TEST_DIR) + "/golden/" + goldenName + ".txt";
    if (updatingGoldens()) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream expected;
    expected << in.rdbuf();
    if (text == expected.str())
        return;
    const std::string actualPath = outputPath(goldenName, ".actual.txt");
    std::ofstream(actualPath, std::ios::binary) << text;
    std::istringstream a(text), e(expected.str());
    std::string actualLine, expectedLine;
    int line = 1;
    while (std::getline(a, actualLine) && std::getline(e, expectedLine) &&
           actualLine == expectedLine)
        ++line;
    ADD_FAILURE() << "text differs from golden " << path << " from line " << line << ": \""
                  << actualLine << "\" instead of \"" << expectedLine << "\"; see " << actualPath
                  << "; run with NIMRO_UPDATE_GOLDEN=1 to accept it";
}

} // namespace testing_support

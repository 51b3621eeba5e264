#include "platform/graphics/Icon.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <vector>

namespace platform {
namespace {

// At every size of the desktop's icon files and the window's, the picture keeps its layout:
// the frame in the corners, the low's red centre, land on the island arc, open sea in the
// south-east, and going up from the low the sea crossed by its isobars (two on the smallest
// icon, three from 32 pixels).
TEST(Icon, KeepsItsLayoutAtEverySize)
{
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> icon = drawIcon(size);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size));
        // The pixel under a point of the 64-unit grid.
        auto at = [&](double x, double y) {
            return icon[static_cast<std::size_t>(static_cast<int>(y * size / 64) * size +
                                                 static_cast<int>(x * size / 64))];
        };
        EXPECT_EQ(icon.front(), IconFrame);
        EXPECT_EQ(icon.back(), IconFrame);
        EXPECT_EQ(at(44, 30), IconCentre);
        EXPECT_EQ(at(28, 34), IconLand);
        EXPECT_EQ(at(6, 56), IconLand);
        EXPECT_EQ(at(58, 58), IconSea);

        int isobars = 0;
        std::uint8_t last = IconCentre;
        const int column = 44 * size / 64;
        for (int y = 30 * size / 64; y >= 0; --y) {
            const std::uint8_t colour = icon[static_cast<std::size_t>(y * size + column)];
            if (colour == IconIsobar && last != IconIsobar)
                ++isobars;
            EXPECT_TRUE(colour == IconIsobar || colour == IconSea || colour == IconCentre ||
                        colour == IconFrame)
                << "row " << y;
            last = colour;
        }
        EXPECT_EQ(isobars, size < 32 ? 2 : 3);
    }
}

TEST(Icon, ArgbPixelsAreThePaletteColoursOfTheIcon)
{
    const std::vector<std::uint8_t> icon = drawIcon(48);
    const std::vector<std::uint32_t> argb = drawIconArgb(48);
    ASSERT_EQ(argb.size(), icon.size());
    for (std::size_t i = 0; i < icon.size(); ++i)
        ASSERT_EQ(argb[i], toArgb(IconPalette[icon[i]])) << "pixel " << i;
}

} // namespace
} // namespace platform

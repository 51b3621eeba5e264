#include "platform/compose/Compose.h"
#include "platform/graphics/Painter.h"
#include "tests/support/Golden.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace platform {
namespace {

using testing_support::expectPageMatchesGolden;
using testing_support::Region;

// A small picture with every colour number, so that OR and XOR show in all bits.
void drawPattern(GraphicsPlane& plane, int x, int y)
{
    for (int i = 0; i < 16; ++i) {
        const int left = x + (i % 4) * 4, top = y + (i / 4) * 4;
        fillBox(plane, left, top, left + 3, top + 3, static_cast<std::uint8_t>(i));
    }
}

bool pagesEqual(const GraphicsPlane& a, int pageA, const GraphicsPlane& b, int pageB)
{
    for (int n = 0; n < BitPlaneCount; ++n)
        if (a.bitPlane(pageA, n) != b.bitPlane(pageB, n))
            return false;
    return true;
}

TEST(Block, OrAndXorCombineWithThePlane)
{
    auto plane = std::make_unique<GraphicsPlane>();
    drawPattern(*plane, 0, 0);
    const Block block = getBlock(*plane, 0, 0, 15, 15);
    fillBox(*plane, 20, 0, 35, 15, 5);
    fillBox(*plane, 40, 0, 55, 15, 5);
    fillBox(*plane, 60, 0, 75, 15, 5);
    putBlock(*plane, 20, 0, block, PutMode::Pset);
    putBlock(*plane, 40, 0, block, PutMode::Or);
    putBlock(*plane, 60, 0, block, PutMode::Xor);
    putBlock(*plane, 72, 12, block, PutMode::Pset); // overlaps the XOR square
    expectPageMatchesGolden(*plane, 0, "platform/block_puts", Region{0, 0, 90, 30});
}

TEST(Block, XorPutTwiceRestoresThePage)
{
    auto plane = std::make_unique<GraphicsPlane>();
    drawPattern(*plane, 100, 100);
    drawCircle(*plane, 110, 110, 30, 9);
    const auto before = std::make_unique<GraphicsPlane>(*plane);
    const Block block = getBlock(*plane, 95, 95, 130, 120);
    putBlock(*plane, 105, 98, block, PutMode::Xor);
    putBlock(*plane, 105, 98, block, PutMode::Xor);
    EXPECT_TRUE(pagesEqual(*plane, 0, *before, 0));
}

TEST(Block, CapturesZeroOutsideThePlaneAndPutsOnlyTheVisiblePart)
{
    auto plane = std::make_unique<GraphicsPlane>();
    fillBox(*plane, 0, 0, 639, 399, 3);
    const Block block = getBlock(*plane, 638, 398, 641, 401);
    ASSERT_EQ(block.pixels.size(), 16u);
    const std::vector<std::uint8_t> expected = {3, 3, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(block.pixels, expected);
    plane->clear();
    putBlock(*plane, -2, -2, block, PutMode::Pset);
    EXPECT_EQ(getBlock(*plane, 0, 0, 1, 1).pixels, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    putBlock(*plane, 637, 397, block, PutMode::Pset);
    EXPECT_EQ(getBlock(*plane, 637, 397, 639, 399).pixels,
              (std::vector<std::uint8_t>{3, 3, 0, 3, 3, 0, 0, 0, 0}));
}

TEST(Page, DrawingOnPageOneLeavesPageZeroAndCopyBringsItBack)
{
    auto plane = std::make_unique<GraphicsPlane>();
    drawBox(*plane, 5, 5, 25, 15, 2);
    plane->setDrawPage(1);
    plane->setReadPage(1);
    drawCircle(*plane, 15, 10, 8, 12);
    floodFill(*plane, 15, 10, 14, 12);
    EXPECT_EQ(getBlock(*plane, 15, 10, 15, 10).pixels[0], 14) << "reads come from page 1";
    expectPageMatchesGolden(*plane, 0, "platform/page0_untouched", Region{0, 0, 32, 24});
    expectPageMatchesGolden(*plane, 1, "platform/page1_drawn", Region{0, 0, 32, 24});
    plane->copyPage(1, 0);
    EXPECT_TRUE(pagesEqual(*plane, 0, *plane, 1));
}

TEST(Palette, SwitchRecoloursTheFrameAndKeepsEveryPixel)
{
    auto plane = std::make_unique<GraphicsPlane>();
    drawPattern(*plane, 0, 0);
    const auto before = std::make_unique<GraphicsPlane>(*plane);
    TextPlane text;
    std::vector<std::uint32_t> frame(FramePixels);
    plane->setPalette(GreyPalette);
    composeFrame(*plane, text, frame);
    EXPECT_TRUE(pagesEqual(*plane, 0, *before, 0));
    for (int i = 0; i < 16; ++i) {
        const std::size_t at = static_cast<std::size_t>((i / 4) * 4) * PlaneWidth +
                               static_cast<std::size_t>((i % 4) * 4);
        EXPECT_EQ(frame[at], toArgb(GreyPalette[static_cast<std::size_t>(i)])) << "colour " << i;
    }
    plane->setPalette(DefaultPalette);
    composeFrame(*plane, text, frame);
    EXPECT_EQ(frame[4 * PlaneWidth + 8], toArgb(DefaultPalette[6]));
}

} // namespace
} // namespace platform

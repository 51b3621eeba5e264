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

TEST(Block, CapturesZeroOutsideThePlaneAndPutsOnlyTheVisibleArea)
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

// A page counts as blank only while every pixel is 0, whatever road the pixels took: drawing,
// raw plane access, clearing, copying pages and copying the whole plane.
TEST(Page, BlankPagesAreExactlyThoseWithoutPixels)
{
    struct Case {
        const char* what;
        void (*act)(GraphicsPlane&);
        std::array<bool, 2> blank;
        std::uint8_t pixelOfPage0; // the pixel (5, 7) of page 0
    };
    // clang-format off
    const Case cases[] = {
        {"new", [](GraphicsPlane&) {}, {true, true}, 0},
        {"a pixel", [](GraphicsPlane& g) { g.setPixel(5, 7, 9); }, {false, true}, 9},
        {"a pixel off the plane", [](GraphicsPlane& g) { g.setPixel(-1, 7, 9); }, {true, true}, 0},
        {"raw plane", [](GraphicsPlane& g) { g.bitPlane(1, 2)[0] = 1; }, {true, false}, 0},
        {"drawn then cleared",
         [](GraphicsPlane& g) { g.setPixel(5, 7, 9); g.clearPage(0); },
         {true, true}, 0},
        {"copied from a drawn page",
         [](GraphicsPlane& g) { g.setDrawPage(1); g.setPixel(5, 7, 3); g.copyPage(1, 0); },
         {false, false}, 3},
        {"copied from a blank page",
         [](GraphicsPlane& g) { g.setPixel(5, 7, 3); g.copyPage(1, 0); },
         {true, true}, 0},
        {"assigned a drawn plane",
         [](GraphicsPlane& g) { GraphicsPlane other; other.setPixel(5, 7, 6); g = other; },
         {false, true}, 6},
        {"assigned a blank plane",
         [](GraphicsPlane& g) { g.setPixel(5, 7, 6); g = GraphicsPlane(); },
         {true, true}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        GraphicsPlane plane;
        c.act(plane);
        const GraphicsPlane copy(plane);
        for (const GraphicsPlane* g : {static_cast<const GraphicsPlane*>(&plane), &copy}) {
            EXPECT_EQ(g->pageBlank(0), c.blank[0]) << c.what;
            EXPECT_EQ(g->pageBlank(1), c.blank[1]) << c.what;
            EXPECT_EQ(g->pixelOf(0, 5, 7), c.pixelOfPage0) << c.what;
            for (int page = 0; page < 2; ++page) {
                bool zero = true;
                for (int n = 0; n < BitPlaneCount; ++n)
                    for (const std::uint8_t byte : g->bitPlane(page, n))
                        zero = zero && byte == 0;
                EXPECT_TRUE(zero || !g->pageBlank(page)) << c.what << " page " << page;
            }
        }
    }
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

#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/compose/Compose.h"
#include "platform/graphics/Png.h"
#include "platform/text/Sjis.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

using namespace platform;

std::string tempPath(const std::string& name)
{
    return (std::filesystem::path(testing::TempDir()) / name).string();
}

// A picture where every colour and a text cell show, so that a swapped channel or a lost
// text plane changes pixels.
void drawFixture(GraphicsPlane& graphics, TextPlane& text)
{
    for (int x = 0; x < PlaneWidth; ++x)
        for (int y = 0; y < PlaneHeight; y += 3)
            graphics.setPixel(x, y, static_cast<std::uint8_t>((x / 7 + y) % 16));
    text.write(5, 10, sjis("等圧線 ﾃｽﾄ"), 12, false);
    text.write(6, 10, "AB", 9, true);
}

TEST(HeadlessBackend, EventsComeOutInPushOrderThenNothing)
{
    HeadlessBackend backend({KeyEvent{Key::Tab, 0, ModShift}, TextEvent{"a"}});
    backend.push(MouseEvent{MouseEvent::Kind::Press, MouseButton::Right, 17, 33, ModNone});
    backend.pushAll({TextEvent{"b"}, QuitEvent{}});

    auto first = backend.waitEvent();
    ASSERT_TRUE(first && std::holds_alternative<KeyEvent>(*first));
    EXPECT_EQ(std::get<KeyEvent>(*first).modifiers, ModShift);
    auto second = backend.waitEventFor(std::chrono::milliseconds(1000));
    ASSERT_TRUE(second && std::holds_alternative<TextEvent>(*second));
    EXPECT_EQ(std::get<TextEvent>(*second).sjis, "a");
    auto third = backend.waitEvent();
    ASSERT_TRUE(third && std::holds_alternative<MouseEvent>(*third));
    EXPECT_EQ(std::get<MouseEvent>(*third).x_px, 17);
    auto fourth = backend.waitEvent();
    ASSERT_TRUE(fourth && std::holds_alternative<TextEvent>(*fourth));
    EXPECT_EQ(std::get<TextEvent>(*fourth).sjis, "b");
    auto fifth = backend.waitEvent();
    ASSERT_TRUE(fifth && std::holds_alternative<QuitEvent>(*fifth));

    EXPECT_FALSE(backend.waitEvent());
    EXPECT_FALSE(backend.waitEventFor(std::chrono::hours(1)));
}

TEST(HeadlessBackend, PresentKeepsTheComposedPicture)
{
    GraphicsPlane graphics;
    TextPlane text;
    drawFixture(graphics, text);
    HeadlessBackend backend;
    backend.present(graphics, text);

    std::vector<std::uint32_t> expected(FramePixels);
    composeFrame(graphics, text, expected);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), backend.frame().begin()));
    EXPECT_EQ(backend.presentCount(), 1);
}

// A frame looked at, then planes changed and presented again: the frame follows, also for a
// change of one bit plane or of the text alone; planes changed without a present do not show.
TEST(HeadlessBackend, EachPresentReplacesTheFrameAndLaterDrawingWaitsForTheNext)
{
    GraphicsPlane graphics;
    TextPlane text;
    drawFixture(graphics, text);
    HeadlessBackend backend;
    backend.present(graphics, text);
    std::vector<std::uint32_t> first(backend.frame().begin(), backend.frame().end());
    graphics.setPixel(3, 1, 8); // bit plane 3 only
    graphics.setDrawPage(1);
    graphics.setPixel(5, 5, 15);
    text.write(0, 0, "X", 14, false);
    std::vector<std::uint32_t> expected(FramePixels);
    composeFrame(graphics, text, expected);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), backend.frame().begin()));
    backend.present(graphics, text);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), backend.frame().begin()));
    const std::string path = tempPath("headless-page1-later.png");
    ASSERT_EQ(backend.savePage(path, 1), "");
    int width = 0, height = 0;
    std::vector<std::uint8_t> indices;
    ASSERT_EQ(readIndexedPng(path, width, height, indices), "");
    EXPECT_EQ(indices[5 * PlaneWidth + 5], 15);
    EXPECT_EQ(backend.presentCount(), 2);
}

TEST(HeadlessBackend, ScreenshotReadsBackAsThePresentedFrame)
{
    GraphicsPlane graphics;
    TextPlane text;
    drawFixture(graphics, text);
    HeadlessBackend backend;
    backend.present(graphics, text);
    const std::string path = tempPath("headless-screenshot.png");
    ASSERT_EQ(backend.saveScreenshot(path), "");

    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    ASSERT_EQ(readRgbPng(path, width, height, pixels), "");
    EXPECT_EQ(width, PlaneWidth);
    EXPECT_EQ(height, PlaneHeight);
    ASSERT_EQ(pixels.size(), backend.frame().size());
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), backend.frame().begin()));
}

// The screenshot in memory is composed straight into packed rows when its colours allow (the
// default palette) and through the frame of indices otherwise (grey): byte for byte the PNG of
// the indexed frame either way.
TEST(HeadlessBackend, ScreenshotBytesAreThoseOfTheIndexedFrame)
{
    for (const Palette& palette : {DefaultPalette, GreyPalette}) {
        GraphicsPlane graphics;
        TextPlane text;
        drawFixture(graphics, text);
        graphics.setPalette(palette);
        HeadlessBackend backend;
        backend.present(graphics, text);
        std::string direct, indexed;
        ASSERT_EQ(backend.encodeScreenshot(direct), "");
        const HeadlessBackend::IndexedFrame frame = backend.indexedFrame();
        ASSERT_EQ(encodePalettePng(PlaneWidth, PlaneHeight, frame.indices, frame.colours, indexed),
                  "");
        EXPECT_EQ(direct, indexed);
    }
}

// The page shown is 0; the saved page must be the one asked for, with colour numbers as the
// indices whatever the palette makes of them.
TEST(HeadlessBackend, PagePngKeepsColourNumbersOfTheAskedPage)
{
    GraphicsPlane graphics;
    TextPlane text;
    graphics.setDrawPage(1);
    for (int x = 0; x < PlaneWidth; ++x)
        graphics.setPixel(x, x % PlaneHeight, static_cast<std::uint8_t>(x % 16));
    graphics.setPalette(GreyPalette);
    HeadlessBackend backend;
    backend.present(graphics, text);
    const std::string path = tempPath("headless-page1.png");
    ASSERT_EQ(backend.savePage(path, 1), "");

    int width = 0, height = 0;
    std::vector<std::uint8_t> indices;
    ASSERT_EQ(readIndexedPng(path, width, height, indices), "");
    ASSERT_EQ(width, PlaneWidth);
    ASSERT_EQ(height, PlaneHeight);
    ASSERT_EQ(indices.size(), static_cast<std::size_t>(FramePixels));
    for (int y = 0; y < PlaneHeight; ++y)
        for (int x = 0; x < PlaneWidth; ++x)
            ASSERT_EQ(indices[static_cast<std::size_t>(y * PlaneWidth + x)],
                      graphics.pixelOf(1, x, y))
                << "at " << x << ", " << y;
}

TEST(HeadlessBackend, PageOutsideTheTwoPagesIsAnError)
{
    HeadlessBackend backend;
    EXPECT_NE(backend.savePage(tempPath("headless-page2.png"), 2), "");
}

// The screenshot decoded by another PNG reader than the one that wrote it (Pillow, through
// Debian's python3), once with the 16 colours of the default palette and once under the grey
// palette, where the text's colours come on top.
TEST(HeadlessBackend, ScreenshotDecodesElsewhereAsThePresentedFrame)
{
    for (const Palette& palette : {DefaultPalette, GreyPalette}) {
        GraphicsPlane graphics;
        TextPlane text;
        drawFixture(graphics, text);
        graphics.setPalette(palette);
        HeadlessBackend backend;
        backend.present(graphics, text);
        const std::string png = tempPath("headless-decoded.png");
        const std::string ppm = tempPath("headless-decoded.ppm");
        ASSERT_EQ(backend.saveScreenshot(png), "");
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << PlaneWidth << ' ' << PlaneHeight << "\n255\n";
        for (const std::uint32_t pixel : backend.frame())
            out << static_cast<char>(pixel >> 16) << static_cast<char>(pixel >> 8)
                << static_cast<char>(pixel);
        out.close();
        const std::string command = "/usr/bin/python3 '" NIMRO_TEST_DIR
                                    "/platform/backend/png_matches_ppm.py' '" +
                                    png + "' '" + ppm + "'";
        const int status = std::system(command.c_str());
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 77 || code == 127)
            GTEST_SKIP() << "/usr/bin/python3 with Pillow (Debian packages python3 and "
                            "python3-pil) is not installed: no second PNG decoder to ask";
        ASSERT_EQ(code, 0) << command;
    }
}

} // namespace

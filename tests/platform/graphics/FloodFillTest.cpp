#include "platform/graphics/Painter.h"
#include "tests/support/Planes.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

using testing_support::samePages;

// The plain fill to compare with: a mask of the whole plane (pixels not of the border colour
// are open), a scanline fill over the mask, and every filled pixel set in the fill colour.
void referenceFill(GraphicsPlane& plane, int x, int y, std::uint8_t fill, std::uint8_t border)
{
    if (x < 0 || y < 0 || x >= PlaneWidth || y >= PlaneHeight)
        return;
    constexpr std::uint8_t Blocked = 0, Open = 1, Filled = 2;
    const int page = plane.drawPage();
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(PlaneWidth) * PlaneHeight);
    const auto at = [](int px, int py) {
        return static_cast<std::size_t>(py) * PlaneWidth + static_cast<std::size_t>(px);
    };
    for (int py = 0; py < PlaneHeight; ++py)
        for (int px = 0; px < PlaneWidth; ++px)
            mask[at(px, py)] = plane.pixelOf(page, px, py) != (border & 15) ? Open : Blocked;
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        const auto [sx, sy] = stack.back();
        stack.pop_back();
        if (mask[at(sx, sy)] != Open)
            continue;
        int left = sx, right = sx;
        while (left > 0 && mask[at(left - 1, sy)] == Open)
            --left;
        while (right < PlaneWidth - 1 && mask[at(right + 1, sy)] == Open)
            ++right;
        for (int px = left; px <= right; ++px)
            mask[at(px, sy)] = Filled;
        for (const int ny : {sy - 1, sy + 1})
            if (ny >= 0 && ny < PlaneHeight)
                for (int px = left; px <= right; ++px)
                    if (mask[at(px, ny)] == Open)
                        stack.emplace_back(px, ny);
    }
    for (int py = 0; py < PlaneHeight; ++py)
        for (int px = 0; px < PlaneWidth; ++px)
            if (mask[at(px, py)] == Filled)
                plane.setPixelUnchecked(page, px, py, fill);
}

// Draws the shape on two planes, fills one with floodFill and the other with the reference.
void expectSameFill(const std::string& what, const std::function<void(GraphicsPlane&)>& shape,
                    int x, int y, std::uint8_t fill, std::uint8_t border)
{
    auto expected = std::make_unique<GraphicsPlane>(), actual = std::make_unique<GraphicsPlane>();
    shape(*expected);
    shape(*actual);
    referenceFill(*expected, x, y, fill, border);
    floodFill(*actual, x, y, fill, border);
    EXPECT_TRUE(samePages(*expected, *actual)) << what << ": fill " << int{fill} << " border "
                                               << int{border} << " from " << x << ", " << y;
}

TEST(FloodFill, ShapesFillAsTheWholePlaneMaskDoes)
{
    struct Case {
        const char* what;
        std::function<void(GraphicsPlane&)> shape;
        int x, y;
    };
    // clang-format off
    const Case cases[] = {
        {"closed box", [](GraphicsPlane& p) { drawBox(p, 10, 10, 60, 40, 2); }, 30, 20},
        {"box open at one side",
         [](GraphicsPlane& p) {
             drawBox(p, 10, 10, 60, 40, 2);
             p.setPixel(60, 25, 0);
         }, 30, 20},
        {"box touching the plane's edges",
         [](GraphicsPlane& p) { drawBox(p, 0, 0, 639, 399, 2); }, 320, 200},
        {"corner cut off by a diagonal",
         [](GraphicsPlane& p) { drawLine(p, 0, 390, 9, 399, 2); }, 639, 399},
        {"filled triangle of a front",
         [](GraphicsPlane& p) {
             drawLine(p, 105, 100, 98, 95, 1);
             drawLine(p, 98, 95, 95, 100, 1);
             drawLine(p, 95, 100, 105, 100, 1);
         }, 99, 98},
        {"circle with a line and a pixel of the fill colour inside",
         [](GraphicsPlane& p) {
             drawCircle(p, 300, 200, 50, 14);
             drawLine(p, 280, 180, 320, 220, 7);
             p.setPixel(300, 230, 12);
         }, 300, 200},
        {"comb of teeth reached from below",
         [](GraphicsPlane& p) {
             for (int x = 100; x < 200; x += 4)
                 drawLine(p, x, 50, x, 150, 2);
             drawLine(p, 98, 50, 202, 50, 2);
         }, 150, 300},
        {"start on the border", [](GraphicsPlane& p) { drawBox(p, 10, 10, 60, 40, 2); }, 10, 10},
        {"empty plane", [](GraphicsPlane&) {}, 0, 399},
    };
    // clang-format on
    for (const Case& c : cases) {
        expectSameFill(c.what, c.shape, c.x, c.y, 12, 2); // fill other than the border
        expectSameFill(c.what, c.shape, c.x, c.y, 2, 2);  // fill in the border colour
        expectSameFill(c.what, c.shape, c.x, c.y, 14, 14);
    }
}

// Random lines, boxes and circles in a few colours, filled from random points with random
// colours: the fill touches the pixels the whole-plane fill touches and no others.
TEST(FloodFill, RandomShapesFillAsTheWholePlaneMaskDoes)
{
    std::mt19937 random(20261221);
    const auto coordinate = [&](int size) {
        return std::uniform_int_distribution<int>(-20, size + 20)(random);
    };
    const auto colour = [&] {
        return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 3)(random));
    };
    for (int round = 0; round < 60; ++round) {
        std::vector<std::function<void(GraphicsPlane&)>> steps;
        const int count = std::uniform_int_distribution<int>(1, 30)(random);
        for (int i = 0; i < count; ++i) {
            const int x1 = coordinate(PlaneWidth), y1 = coordinate(PlaneHeight);
            const int x2 = coordinate(PlaneWidth), y2 = coordinate(PlaneHeight);
            const std::uint8_t c = colour();
            switch (i % 3) {
            case 0:
                steps.push_back([=](GraphicsPlane& p) { drawLine(p, x1, y1, x2, y2, c); });
                break;
            case 1:
                steps.push_back([=](GraphicsPlane& p) { drawBox(p, x1, y1, x2, y2, c); });
                break;
            default:
                steps.push_back([=](GraphicsPlane& p) { drawCircle(p, x1, y1, x2 % 90, c); });
                break;
            }
        }
        const auto shape = [&](GraphicsPlane& p) {
            for (const auto& step : steps)
                step(p);
        };
        const std::uint8_t border = colour();
        const std::uint8_t fill = round % 2 == 0 ? border : colour();
        expectSameFill("round " + std::to_string(round), shape,
                       std::uniform_int_distribution<int>(0, PlaneWidth - 1)(random),
                       std::uniform_int_distribution<int>(0, PlaneHeight - 1)(random), fill,
                       border);
    }
}

} // namespace
} // namespace platform

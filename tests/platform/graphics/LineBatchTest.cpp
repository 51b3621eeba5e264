#include "platform/graphics/LineBatchDetail.h"
#include "platform/graphics/LineWalk.h"
#include "platform/graphics/Painter.h"
#include "tests/support/Planes.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace platform {
namespace {

using testing_support::samePages;

// drawLine from whole pixel coordinates, as the batch takes them.
void drawPixelLine(GraphicsPlane& plane, long x1, long y1, long x2, long y2, std::uint8_t colour)
{
    drawLine(plane, static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
             static_cast<double>(y2), colour);
}

// fillBox from whole pixel coordinates.
void fillPixelBox(GraphicsPlane& plane, long x1, long y1, long x2, long y2, std::uint8_t colour)
{
    fillBox(plane, static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
            static_cast<double>(y2), colour);
}

// A plane whose bytes are neither all clear nor all set, so that a wrong bit shows.
std::unique_ptr<GraphicsPlane> patternedPlane()
{
    auto plane = std::make_unique<GraphicsPlane>();
    for (int n = 0; n < BitPlaneCount; ++n)
        for (int i = 0; i < BitPlaneSize_bytes; ++i)
            plane->bitPlane(0, n)[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(i * 37 + n * 101);
    return plane;
}

TEST(LineBatch, EveryDirectionAndClippedLineMatchesDrawLine)
{
    struct Case {
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {100, 100, 117, 103}, {100, 100, 103, 117}, {100, 100, 83, 97},  {100, 100, 97, 83},
        {100, 100, 116, 116}, {100, 100, 100, 90},  {100, 100, 90, 100}, {50, 50, 50, 50},
        {-20, 5, 30, 12},     {630, 390, 700, 450}, {2.5, 3.5, 40.5, 9}, {-1e9, 200, 1e9, 210},
        {0, 0, 639, 399},     {639, 0, 0, 399},     {7, 8, 9, 400},      {1e300, 1, 2, 3},
    };
    for (const std::uint8_t colour : {std::uint8_t{7}, std::uint8_t{10}}) {
        for (const Case& c : cases) {
            auto expected = patternedPlane(), actual = patternedPlane();
            drawLine(*expected, c.x1, c.y1, c.x2, c.y2, colour);
            LineBatch batch;
            batch.add(c.x1, c.y1, c.x2, c.y2);
            batch.apply(*actual, colour);
            EXPECT_TRUE(samePages(*expected, *actual))
                << "line (" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2
                << ") colour " << int{colour};
        }
    }
}

TEST(LineBatch, ManyLinesTogetherEqualDrawingThemInTurnAndTheBatchEmpties)
{
    auto expected = patternedPlane(), actual = patternedPlane();
    LineBatch batch;
    for (long i = 0; i < 40; ++i) {
        const long x = 16 + 9 * i, y = 20 + 7 * i;
        drawLine(*expected, static_cast<double>(x), static_cast<double>(y),
                 static_cast<double>(x + 13 - i % 27), static_cast<double>(y + i % 17 - 8), 9);
        batch.addPixels(x, y, x + 13 - i % 27, y + i % 17 - 8);
    }
    batch.apply(*actual, 9);
    EXPECT_TRUE(samePages(*expected, *actual));
    batch.apply(*actual, 0);
    EXPECT_TRUE(samePages(*expected, *actual)) << "a second apply must draw nothing";
}

// The 64 points on the border of a 16 x 16 square, relative to its top-left corner.
std::vector<std::pair<long, long>> squareBorder()
{
    std::vector<std::pair<long, long>> border;
    for (long x = 0; x <= 16; ++x)
        for (long y = 0; y <= 16; ++y)
            if (x == 0 || y == 0 || x == 16 || y == 16)
                border.emplace_back(x, y);
    return border;
}

// Short lines between two points on the border of a 16 x 16 square take their pixels from a
// table; each must be the line drawLine draws from its first end to its second, the square at
// the plane's bottom right corner included (its right and bottom edges lie off the plane).
TEST(LineBatch, EveryLineAcrossASquareMatchesDrawLineInBothDirections)
{
    const auto border = squareBorder();
    auto expected = std::make_unique<GraphicsPlane>(), actual = std::make_unique<GraphicsPlane>();
    LineBatch batch;
    for (const auto& [left, top] : {std::pair<long, long>{16, 32}, {624, 384}}) {
        int mismatches = 0;
        for (const auto& [ax, ay] : border)
            for (const auto& [bx, by] : border) {
                drawPixelLine(*expected, left + ax, top + ay, left + bx, top + by, 15);
                batch.addPixels(left + ax, top + ay, left + bx, top + by);
                batch.apply(*actual, 15);
                for (long y = top - 1; y <= top + 17; ++y)
                    for (long x = left - 1; x <= left + 32; ++x)
                        if (expected->pixel(static_cast<int>(x), static_cast<int>(y)) !=
                                actual->pixel(static_cast<int>(x), static_cast<int>(y)) &&
                            ++mismatches <= 3)
                            ADD_FAILURE() << "line (" << ax << ", " << ay << ") to (" << bx << ", "
                                          << by << ") in the square at (" << left << ", " << top
                                          << ") differs at (" << x << ", " << y << ")";
                fillPixelBox(*expected, left - 1, top - 1, left + 32, top + 17, 0);
                fillPixelBox(*actual, left - 1, top - 1, left + 32, top + 17, 0);
            }
        EXPECT_EQ(mismatches, 0);
    }
}

// A line given by its two border points of a square, with the square's area reached up front,
// must be the line drawLine draws between those points; a wrong point number or a wrong top row
// shows as a misplaced line.
TEST(LineBatch, SquareLineByBorderPointsMatchesDrawLine)
{
    const auto border = squareBorder();
    auto expected = std::make_unique<GraphicsPlane>(), actual = std::make_unique<GraphicsPlane>();
    LineBatch batch;
    for (const auto& [left, top] : {std::pair<long, long>{16, 32}, {608, 368}}) {
        int mismatches = 0;
        for (const auto& [ax, ay] : border)
            for (const auto& [bx, by] : border) {
                drawPixelLine(*expected, left + ax, top + ay, left + bx, top + by, 7);
                batch.reach(top, top + 16, left / 8, (left + 16) / 8);
                batch.addSquareLine(left, top, LineBatch::squarePoint(ax, ay),
                                    LineBatch::squarePoint(bx, by));
                batch.apply(*actual, 7);
                if (!samePages(*expected, *actual) && ++mismatches <= 3)
                    ADD_FAILURE() << "line (" << ax << ", " << ay << ") to (" << bx << ", " << by
                                  << ") in the square at (" << left << ", " << top << ")";
                fillPixelBox(*expected, left, top, left + 16, top + 16, 0);
                fillPixelBox(*actual, left, top, left + 16, top + 16, 0);
            }
        EXPECT_EQ(mismatches, 0);
    }
}

// Drawing the top rows early must lose no pixel: neither of the lines already gathered below
// them, nor of a line added afterwards that reaches back into them.
TEST(LineBatch, RowsDrawnEarlyThenMoreLinesEqualDrawingAllInTurn)
{
    auto expected = patternedPlane(), actual = patternedPlane();
    LineBatch batch;
    drawLine(*expected, 10, 5, 90, 60, 7);
    drawLine(*expected, 200, 150, 20, 12, 7);
    batch.addPixels(10, 5, 90, 60);
    batch.applyRowsTo(*actual, 7, 30);
    batch.addPixels(200, 150, 20, 12);
    batch.apply(*actual, 7);
    EXPECT_TRUE(samePages(*expected, *actual));
}

// Square lines over a whole field of squares, from the left edge of the plane to the right,
// with other lines among them, drawn a few rows at a time (at rows that end a square, and at
// rows within one), must be the lines drawLine draws: a line's pixels on the right side of its
// square belong to the next column of squares, and its last row to the next row of squares.
TEST(LineBatch, SquareLinesOverAFieldDrawnRowsAtATimeEqualDrawingAllInTurn)
{
    const auto border = squareBorder();
    for (const std::uint8_t colour : {std::uint8_t{7}, std::uint8_t{15}, std::uint8_t{2}}) {
        auto expected = patternedPlane(), actual = patternedPlane();
        LineBatch batch;
        batch.reach(16, 384, 0, 78);
        unsigned seed = colour;
        const auto next = [&seed](unsigned bound) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % bound;
        };
        const long drawnTo[] = {31, 39, 47, 100, 255, 383};
        std::size_t step = 0;
        for (long top = 16; top <= 368; top += 16) {
            for (long left = 0; left <= 608; left += 16)
                for (int k = 0; k < 3; ++k) {
                    const auto [ax, ay] = border[next(static_cast<unsigned>(border.size()))];
                    const auto [bx, by] = border[next(static_cast<unsigned>(border.size()))];
                    drawPixelLine(*expected, left + ax, top + ay, left + bx, top + by, colour);
                    batch.addSquareLine(left, top, LineBatch::squarePoint(ax, ay),
                                        LineBatch::squarePoint(bx, by));
                }
            const long x = static_cast<long>(next(600)), y = top + static_cast<long>(next(20));
            drawPixelLine(*expected, x, y, x + 30, y - 5, colour);
            batch.addPixels(x, y, x + 30, y - 5);
            if (step < std::size(drawnTo) && top + 16 > drawnTo[step])
                batch.applyRowsTo(*actual, colour, drawnTo[step++]);
        }
        batch.apply(*actual, colour);
        EXPECT_TRUE(samePages(*expected, *actual)) << "colour " << int{colour};
        // The batch is empty again: applying it changes nothing.
        auto again = patternedPlane();
        batch.apply(*again, colour);
        EXPECT_TRUE(samePages(*again, *patternedPlane()));
    }
}

// Thousands of seeded random lines, short and long, inside, across and outside the plane's
// edges, some between border points of a square: the batch sets exactly the pixels of the plain
// walk that lie on the plane, whichever way it stores them.
TEST(LineBatch, RandomLinesSetThePixelsOfThePlainWalk)
{
    std::mt19937 random(17);
    const auto near = [&](long from, long spread) {
        return from + std::uniform_int_distribution<long>(-spread, spread)(random);
    };
    for (int round = 0; round < 40; ++round) {
        auto expected = patternedPlane(), actual = patternedPlane();
        const auto colour = static_cast<std::uint8_t>(round % 16);
        LineBatch batch;
        for (int i = 0; i < 100; ++i) {
            long x1 = near(320, 360), y1 = near(200, 230);
            const long spread = i % 4 == 0 ? 700 : 20;
            long x2 = near(x1, spread), y2 = near(y1, spread);
            if (i % 5 == 0) { // both ends on the border of one square
                x1 = x1 & ~15L;
                y1 = y1 & ~15L;
                x2 = x1 + (i % 2 == 0 ? 16 : static_cast<long>(random() % 17));
                y2 = y1 + (i % 2 == 0 ? static_cast<long>(random() % 17) : 16);
            }
            walkLine(x1, y1, x2, y2, [&](long x, long y) {
                expected->setPixel(static_cast<int>(x), static_cast<int>(y), colour);
            });
            batch.addPixels(x1, y1, x2, y2);
        }
        batch.apply(*actual, colour);
        ASSERT_TRUE(samePages(*expected, *actual)) << "round " << round;
    }
}

} // namespace
} // namespace platform

#include "platform/graphics/Painter.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace platform {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

bool pageIsBlank(const GraphicsPlane& plane)
{
    for (int n = 0; n < BitPlaneCount; ++n)
        for (const std::uint8_t b : plane.bitPlane(0, n))
            if (b != 0)
                return false;
    return true;
}

// Every primitive with coordinates that lie off the plane or are no numbers at all. Run under
// AddressSanitizer this shows that nothing is written outside the pages; each case must also
// end, and a shape wholly off the plane must leave it blank.
TEST(Robustness, WildCoordinatesNeverWriteOutsideThePlane)
{
    enum Expect { Blank, Anything };
    struct Case {
        const char* name;
        std::function<void(GraphicsPlane&)> draw;
        Expect expect;
    };
    const Case cases[] = {
        {"line huge", [](auto& p) { drawLine(p, -1e300, -1e300, 1e300, 1e300, 1); }, Anything},
        {"line far off", [](auto& p) { drawLine(p, -1e9, -5, 1e9, -5, 1); }, Blank},
        {"line one end huge", [](auto& p) { drawLine(p, 10, 10, 1e12, 3e11, 1); }, Anything},
        {"line max doubles", [](auto& p) { drawLine(p, -1.7e308, 0, 1.7e308, 0, 1); }, Anything},
        {"line infinite", [](auto& p) { drawLine(p, -Inf, 10, Inf, 10, 1); }, Anything},
        {"line nan", [](auto& p) { drawLine(p, NaN, 10, 20, 20, 1); }, Blank},
        {"box infinite", [](auto& p) { drawBox(p, -Inf, -Inf, Inf, Inf, 1); }, Anything},
        {"box nan", [](auto& p) { drawBox(p, 5, 5, NaN, 20, 1); }, Blank},
        {"fill box huge", [](auto& p) { fillBox(p, -1e300, -1e300, 1e300, 1e300, 1); }, Anything},
        {"fill box off", [](auto& p) { fillBox(p, 700, 0, 1e300, 1e300, 1); }, Blank},
        {"fill box nan", [](auto& p) { fillBox(p, NaN, 0, 10, 10, 1); }, Blank},
        {"circle huge radius", [](auto& p) { drawCircle(p, 320, 200, 1e300, 1); }, Blank},
        {"circle large radius", [](auto& p) { drawCircle(p, 320, 200, 5e8, 1); }, Blank},
        {"circle crossing", [](auto& p) { drawCircle(p, 1e6, 200, 1e6 - 100, 1); }, Anything},
        {"circle far centre", [](auto& p) { drawCircle(p, -1e18, 1e18, 3, 1); }, Blank},
        {"circle infinite", [](auto& p) { drawCircle(p, Inf, 0, 5, 1); }, Blank},
        {"circle nan radius", [](auto& p) { drawCircle(p, 10, 10, NaN, 1); }, Blank},
        {"arc nan angle", [](auto& p) { drawArc(p, 10, 10, 5, NaN, 1, 1); }, Blank},
        {"arc infinite angle", [](auto& p) { drawArc(p, 10, 10, 5, 0, Inf, 1); }, Blank},
        {"arc huge angles", [](auto& p) { drawArc(p, 10, 10, 5, -1e300, 1e300, 1); }, Anything},
        {"arc far", [](auto& p) { drawArc(p, -1e7, -1e7, 50, 0, 3, 1); }, Blank},
        {"fill nan", [](auto& p) { floodFill(p, NaN, 10, 1, 2); }, Blank},
        {"fill off plane", [](auto& p) { floodFill(p, -1, 10, 1, 2); }, Blank},
        {"fill huge", [](auto& p) { floodFill(p, 1e300, -Inf, 1, 2); }, Blank},
        {"fill corner", [](auto& p) { floodFill(p, 639, 399, 1, 2); }, Anything},
        {"get extreme",
         [](auto& p) {
             putBlock(p, 0, 0, getBlock(p, IntMin, IntMin, IntMax, IntMax), PutMode::Pset);
         },
         Blank},
        {"put far",
         [](auto& p) {
             putBlock(p, IntMax - 2, IntMin, Block{4, 1, {1, 1, 1, 1}}, PutMode::Or);
         },
         Blank},
        {"put negative",
         [](auto& p) {
             putBlock(p, IntMin, 0, Block{4, 1, {1, 1, 1, 1}}, PutMode::Xor);
         },
         Blank},
        {"put bad block",
         [](auto& p) {
             putBlock(p, 0, 0, Block{100, 100, {1}}, PutMode::Pset);
         },
         Blank},
    };
    for (const Case& c : cases) {
        auto plane = std::make_unique<GraphicsPlane>();
        c.draw(*plane);
        if (c.expect == Blank) {
            EXPECT_TRUE(pageIsBlank(*plane)) << c.name;
        }
    }
}

} // namespace
} // namespace platform

#include "platform/runtime/Rounding.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

using platform::floorModerate;
using platform::floorToInt;
using platform::nearestInteger;
using platform::nearestLong;
using platform::nearestModerate;
using platform::nearestSingle;
using platform::nearestSmall;
using platform::roundHalfEven;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// One value and what each rule gives for it: the nearest integer with halves to the even
// neighbour, and the largest integer not above it (both saturating, NaN giving 0).
struct Case {
    double v;
    std::int64_t nearest;
    std::int64_t floor;
};

// clang-format off
const Case Cases[] = {
    {0.0, 0, 0},           {-0.0, 0, 0},          {0.5, 0, 0},           {1.5, 2, 1},
    {2.5, 2, 2},           {3.5, 4, 3},           {-0.5, 0, -1},         {-1.5, -2, -2},
    {-2.5, -2, -3},        {2.4999, 2, 2},        {2.5001, 3, 2},        {-2.5001, -3, -3},
    {1013.5, 1014, 1013},  {1012.5, 1012, 1012},  {-7.25, -7, -8},       {99999.5, 100000, 99999},
    // The largest value below one half: adding it to the shift must not round it up.
    {0.49999999999999994, 0, 0},
    // Whole numbers beyond 2^22 (where the single-precision shift stops working) and 2^52.
    {4194304.5, 4194304, 4194304},  {8388609.0, 8388609, 8388609},
    {4503599627370497.0, 4503599627370497, 4503599627370497},
    {2147483646.5, 2147483646, 2147483646}, {-2147483647.5, -2147483648, -2147483648},
    {1e300, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
    {-Inf, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()},
    {NaN, 0, 0},
};
// clang-format on

template <typename T> std::int64_t clampTo(std::int64_t v)
{
    if (v > std::numeric_limits<T>::max())
        return std::numeric_limits<T>::max();
    if (v < std::numeric_limits<T>::min())
        return std::numeric_limits<T>::min();
    return v;
}

// Every rounding helper, the general ones and the fast ones the inner loops use, against the
// same table. A fast form that rounds a half away from zero, or truncates a negative value,
// fails here rather than shifting one node or one pixel of a golden picture.
TEST(Rounding, EveryHelperAgreesWithHalvesToEven)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(roundHalfEven(c.v), c.nearest);
        EXPECT_EQ(floorToInt(c.v), c.floor);
        EXPECT_EQ(floorModerate(c.v), c.floor);
        EXPECT_EQ(nearestLong(c.v), clampTo<std::int32_t>(c.nearest));
        EXPECT_EQ(nearestSmall(c.v), clampTo<std::int32_t>(c.nearest));
        EXPECT_EQ(nearestInteger(c.v), clampTo<std::int16_t>(c.nearest));
        // The single-precision forms, for the values a float holds exactly.
        const auto f = static_cast<float>(c.v);
        if (std::isnan(c.v) || static_cast<double>(f) != c.v)
            continue;
        EXPECT_EQ(nearestSingle(f), clampTo<std::int32_t>(c.nearest));
        if (std::fabs(f) < platform::ShiftRange) {
            EXPECT_EQ(nearestModerate(f), c.nearest);
        }
    }
}

// The fast forms over a dense sweep of halves and near-halves, against the general rule.
TEST(Rounding, FastFormsMatchTheGeneralRuleOnASweep)
{
    for (int k = -40000; k <= 40000; ++k) {
        for (const double offset : {0.0, 0.25, 0.5, 0.75, 0.4999999, 0.5000001}) {
            const double v = k + offset;
            ASSERT_EQ(nearestSmall(v), nearestLong(v)) << v;
            ASSERT_EQ(floorModerate(v), floorToInt(v)) << v;
            const auto f = static_cast<float>(v);
            ASSERT_EQ(nearestSingle(f), nearestLong(static_cast<double>(f))) << f;
        }
    }
}

} // namespace

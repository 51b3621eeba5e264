#include "platform/runtime/BoundedArray.h"

#include <gtest/gtest.h>

namespace {

// Bounds are inclusive as the data model declares them; index 101 of a 0..100 array or column
// 3 of a 4..4 array must never reach memory.
TEST(BoundedArray, InclusiveBoundsAndRefusedOutsiders)
{
    platform::Array1<int, 0, 100> a;
    a(100) = 7;
    EXPECT_EQ(a(100), 7);
    EXPECT_THROW(a(101), platform::BoundsError);
    EXPECT_THROW(a(-1), platform::BoundsError);

    platform::Array2<long, 0, 100, 4, 4> b;
    b(5, 4) = 9;
    EXPECT_EQ(b(5, 4), 9);
    EXPECT_THROW(b(5, 3), platform::BoundsError);
    EXPECT_THROW(b(101, 4), platform::BoundsError);
}

} // namespace

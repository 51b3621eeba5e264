#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

// Rounds to the nearest integer; halves go to the even neighbour (2.5 gives 2, 3.5 gives 4).
// Values beyond the range of int64 saturate, and NaN gives 0, so no conversion is undefined.
inline std::int64_t roundHalfEven(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v); // the default rounding mode is to nearest, ties to even
    if (r >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (r <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

// The largest integer not above v, saturating like roundHalfEven.
inline std::int64_t floorToInt(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::floor(v);
    if (r >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (r <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

// Narrows a 64-bit integer into T, saturating at T's limits.
template <typename T> T saturate(std::int64_t v)
{
    if (v > std::numeric_limits<T>::max())
        return std::numeric_limits<T>::max();
    if (v < std::numeric_limits<T>::min())
        return std::numeric_limits<T>::min();
    return static_cast<T>(v);
}

// Nearest, halves to even, into a 32-bit LONG (saturating).
inline std::int32_t nearestLong(double v)
{
    return saturate<std::int32_t>(roundHalfEven(v));
}

// Nearest, halves to even, into a 16-bit INTEGER (saturating).
inline std::int16_t nearestInteger(double v)
{
    return saturate<std::int16_t>(roundHalfEven(v));
}

} // namespace platform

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

// The fast forms below give the same results as the general ones above, inline and without a
// library call, for the inner loops of the grid passes and the isobar tracer, where the call to
// nearbyint and the range checks were the slow part. Each falls back to the general rule
// outside the range where its trick holds. tests/platform/runtime/RoundingTest.cpp holds them
// all against one table of halves-to-even cases.

// Nearest integer, halves to even, as nearestLong gives it. Adding and removing 1.5 x 2^52
// rounds in the default rounding mode, to nearest with ties to even, because every double
// between 2^52 and 2^53 is a whole number. Values outside the LONG range and NaN take the
// general rule.
inline std::int32_t nearestSmall(double v)
{
    constexpr double Shift = 6755399441055744.0; // 1.5 x 2^52
    if (!(v > -2147483647.0 && v < 2147483647.0))
        return nearestLong(v);
    return static_cast<std::int32_t>((v + Shift) - Shift);
}

// The largest integer not above v, as floorToInt gives it, for moderate values: the conversion
// truncates towards zero, which is one too high for a negative value with a fraction.
inline std::int64_t floorModerate(double v)
{
    if (!(v > -4.0e15 && v < 4.0e15))
        return floorToInt(v);
    const auto t = static_cast<std::int64_t>(v);
    return static_cast<double>(t) > v ? t - 1 : t;
}

// Adding and removing 1.5 x 2^23 rounds a single-precision value below 2^22 in magnitude to the
// nearest whole number, halves to even: the sum has no bits below the units.
constexpr float RoundingShift = 12582912.0f;
constexpr float ShiftRange = 4194304.0f; // 2^22

// The rounding by RoundingShift, for one value or for a vector of them (the isobar tracer
// rounds four crossings at once).
template <typename V> [[gnu::always_inline]] inline V roundedByShift(V v)
{
    return (v + RoundingShift) - RoundingShift;
}

// Nearest integer of a single-precision value known to lie below 2^22 in magnitude, halves to
// even.
inline std::int32_t nearestModerate(float v)
{
    return static_cast<std::int32_t>(roundedByShift(v));
}

// Nearest integer of any single-precision value, halves to even, as nearestSmall gives it.
inline std::int32_t nearestSingle(float v)
{
    if (!(v > -ShiftRange && v < ShiftRange))
        return nearestSmall(v);
    return nearestModerate(v);
}

} // namespace platform

#pragma once

#include "platform/runtime/BoundedArray.h"
#include "platform/runtime/Rounding.h"

#include <cstdint>

namespace nimro10 {

// An unchecked view of a 31 x 31 grid array (bounds 0..30 in both indexes), for the inner loops
// of the grid passes whose indexes are bounded by the loops themselves.
// Pre for every access: 0 <= gx <= 30 and 0 <= gy <= 30.
template <typename T> class GridView {
  public:
    explicit GridView(platform::Array2<T, 0, 30, 0, 30>& grid) : m_cells(&grid(0, 0)) {}
    T& operator()(long gx, long gy) const { return m_cells[gx * 31 + gy]; }

  private:
    T* m_cells;
};

template <typename T> class ConstGridView {
  public:
    explicit ConstGridView(const platform::Array2<T, 0, 30, 0, 30>& grid) : m_cells(&grid(0, 0)) {}
    const T& operator()(long gx, long gy) const { return m_cells[gx * 31 + gy]; }

  private:
    const T* m_cells;
};

// Interior nodes are those with 0 < gx < 25 and 0 < gy < 25.
inline bool interior(std::int64_t v)
{
    return v > 0 && v < 25;
}
inline bool interior(std::int64_t gx, std::int64_t gy)
{
    return interior(gx) && interior(gy);
}

// Nearest integer, halves to even, as platform::nearestLong gives it, inline for the inner
// loops (the library call is the slow part there). Adding and removing 1.5 x 2^52 rounds in
// the default rounding mode, to nearest with ties to even, because every double between 2^52
// and 2^53 is a whole number. Values outside the LONG range and NaN take the general rule.
inline std::int32_t nearestSmall(double v)
{
    constexpr double Shift = 6755399441055744.0; // 1.5 x 2^52
    if (!(v > -2147483647.0 && v < 2147483647.0))
        return platform::nearestLong(v);
    return static_cast<std::int32_t>((v + Shift) - Shift);
}

// The largest integer not above v, as platform::floorToInt gives it, inline for moderate
// values: the conversion truncates towards zero, which is one too high for a negative value
// with a fraction.
inline std::int64_t floorModerate(double v)
{
    if (!(v > -4.0e15 && v < 4.0e15))
        return platform::floorToInt(v);
    const auto t = static_cast<std::int64_t>(v);
    return static_cast<double>(t) > v ? t - 1 : t;
}

} // namespace nimro10

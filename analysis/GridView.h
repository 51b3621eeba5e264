#pragma once

#include "platform/runtime/BoundedArray.h"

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

} // namespace nimro10

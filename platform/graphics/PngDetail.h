#pragma once

#include <cstddef>

namespace platform::png_detail {

// Whether width x height pixels are a picture and count of them are given.
inline bool sizeIsValid(int width, int height, std::size_t count)
{
    return width > 0 && height > 0 &&
           count == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

} // namespace platform::png_detail

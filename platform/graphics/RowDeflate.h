#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Appends the zlib stream (RFC 1950 around RFC 1951 deflate) of a picture's filtered rows to
// out. The rows are stride bytes each (the filter byte and the row's pixels); a byte repeats
// either the one before it or the one a row above, so only those two distances are looked for.
// Any size is taken, the empty input too.
void deflateRows(std::span<const std::uint8_t> rows, std::size_t stride, std::string& out);

} // namespace platform

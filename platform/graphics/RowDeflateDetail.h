#pragma once

#include <cstdint>
#include <span>

namespace platform::row_deflate_detail {

// Prefix code lengths of at most maxBits for the counts of up to 286 symbols (lengths has one
// place for each count): the shortest for the most frequent symbols, 0 for a symbol not used,
// the code complete. A lone symbol gets a partner it never uses, since a code takes two.
void codeLengths(std::span<const std::uint32_t> counts, unsigned maxBits,
                 std::span<std::uint8_t> lengths);

} // namespace platform::row_deflate_detail

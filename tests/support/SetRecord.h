#pragma once

// The record a save of several files leaves in a folder (".~nimro.set"), written out by hand
// for tests that plant one as a save cut off would have left it.

#include "platform/runtime/Crc32.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace testing_support {

// The mark a record whose entries hold sizes and sums starts with.
inline const std::string CheckedRecordMark("V2\0", 3);

// One entry of such a record: 'R' (renamed over the target) or 'C' (written into it), the two
// names, and the size and CRC-32C of the bytes the temporary should hold.
inline std::string checkedEntry(char how, const std::string& temporary, const std::string& target,
                                std::string_view bytes)
{
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(platform::crc32c(0, bytes)));
    return how + temporary + '\0' + target + '\0' + std::to_string(bytes.size()) + '\0' + crc +
           '\0';
}

} // namespace testing_support

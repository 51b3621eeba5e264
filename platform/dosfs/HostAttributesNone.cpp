#include "platform/dosfs/HostDetail.h"

namespace platform::dosfs::detail {

// The browser's file system keeps no extended attributes or access lists.
void copyAttributes(int, const std::string&) {}

} // namespace platform::dosfs::detail

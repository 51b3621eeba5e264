#pragma once

#include "platform/runtime/ItemList.h"

#include <string>

namespace nimro10 {

// Puts a chosen file into the sequence list. With entry i selected and another entry after
// it, entry i is replaced; otherwise (the last entry selected, or no selection at all) the
// path is appended. Entry i + 1 (or the appended entry) is selected afterwards, so that a run
// of additions fills the list in order.
void addSequenceEntry(platform::ItemList& list, std::string path);

// Removes the selected entry and selects the one before it (none after the first). Without a
// selection nothing happens.
void removeSequenceEntry(platform::ItemList& list);

} // namespace nimro10

#include "editing/sequence_list.h"

namespace nimro10 {

void addSequenceEntry(platform::ItemList& list, std::string path)
{
    const int i = list.selected();
    if (i >= 0 && i + 1 < list.count()) {
        list.replace(i, std::move(path));
        list.select(i + 1);
        return;
    }
    list.add(std::move(path));
    list.select(list.count() - 1);
}

void removeSequenceEntry(platform::ItemList& list)
{
    const int i = list.selected();
    if (i < 0)
        return;
    list.remove(i);
    list.select(i - 1);
}

} // namespace nimro10

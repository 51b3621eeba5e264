#pragma once

#include "platform/backend/Events.h"
#include "platform/runtime/ItemList.h"
#include "platform/ui/Control.h"

#include <optional>

namespace platform::ui {

// The scrolling list shared by list boxes and combo boxes: which item is on the top row, the
// painting of the rows, and the keys and presses that move the selection. When more items
// exist than rows, the last column shows "^" on the top row and "v" on the bottom row; a press
// there scrolls by a page.
//
// What a row shows of an item wider than the list.
enum class LongItems {
    ShowStart, // its first characters
    ShowEnd    // "<" and its last characters (the end of a path: its folder and file name)
};

// Invariant: after paint() the selected item, when there is one, lies on a visible row.
class ListView {
  public:
    void setLongItems(LongItems longItems) { m_longItems = longItems; }

    // Paints the items into the screen rectangle.
    void paint(TextPlane& text, Rect area, const ItemList& list, bool focused) const;

    // The index the key moves the selection to, or nullopt for a key that is no list key.
    std::optional<int> keyTarget(const KeyEvent& key, const ItemList& list, int rows) const;

    // A press at (row, column) inside the area: the item index pressed, or nullopt when the
    // press scrolled or hit no item.
    std::optional<int> press(int row, int column, Rect area, const ItemList& list);

    int top() const { return m_top; }

  private:
    void follow(const ItemList& list, int rows) const;
    std::string shownSlice(const std::string& item, int width) const;

    LongItems m_longItems = LongItems::ShowStart;
    mutable int m_top = 0;
    mutable int m_followed = -1;
};

} // namespace platform::ui

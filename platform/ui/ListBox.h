#pragma once

#include "platform/runtime/ItemList.h"
#include "platform/ui/Control.h"
#include "platform/ui/ListView.h"

namespace platform::ui {

// A framed list of text rows with one selected row (-1 for none). It shows its own ItemList
// or one bound to it from program data, which it does not own and repaints from.
class ListBox : public Control {
  public:
    ListBox(std::string name, Rect bounds, int tabIndex);

    // Shows `list` from now on. Pre: `list` outlives the control or is unbound first.
    void bind(ItemList& list) { m_list = &list; }
    void unbind() { m_list = &m_own; }
    ItemList& list() const { return *m_list; }

    void addItem(std::string sjisText) { m_list->add(std::move(sjisText)); }
    void removeItem(int i);
    void clear() { m_list->clear(); }
    int itemCount() const { return m_list->count(); }
    // Pre: 0 <= i < itemCount().
    const std::string& itemText(int i) const { return m_list->item(i); }
    int selectedIndex() const { return m_list->selected(); }
    // What a row shows of an item wider than the list (its start unless told otherwise).
    void setLongItems(LongItems longItems) { m_view.setLongItems(longItems); }
    void setSelectedIndex(int i) { m_list->select(i); }

    // Raised when the user presses a row or moves the selection with the keys.
    std::function<void()> onClick;
    // Raised when the user presses Return on the list.
    std::function<void()> onEnter;

    bool focusable() const override { return enabled() && visible(); }
    void paint(PaintContext& context) const override;
    bool keyDown(const KeyEvent& key) override;
    void mousePress(int row, int column, const MouseEvent& event) override;

  private:
    Rect inner() const;

    ItemList m_own;
    ItemList* m_list = &m_own;
    ListView m_view;
};

} // namespace platform::ui

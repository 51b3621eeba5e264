#pragma once

#include "platform/runtime/ItemList.h"
#include "platform/ui/Control.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"

namespace platform::ui {

enum class ComboKind {
    Simple,  // the edit line with its list always shown below it
    DropDown // the edit line; the list opens below it on F4, Alt+Down or a press on "v"
};

// What typing into the edit line does to the list's selection.
enum class ComboTyping {
    SelectsMatch,  // the item whose text equals the edit line is selected, or none (-1)
    KeepsSelection // the selection stays as it is (a list of rows the user works down)
};

// An edit line and a list. Selecting an item puts its text into the edit line; typing into the
// edit line selects the item whose text equals it, or none (-1) when no item matches, unless
// the box keeps its selection while typing. The cursor keys Up, Down, PageUp and PageDown move
// the selection.
//
// Layout of the simple kind: a frame, the edit line in row 1, a dividing line in row 2 and the
// list in the rows below, all inside the frame.
class ComboBox : public Control {
  public:
    ComboBox(std::string name, Rect bounds, int tabIndex, ComboKind kind = ComboKind::Simple);

    void bind(ItemList& list);
    void unbind() { bind(m_own); }
    ItemList& list() const { return *m_list; }

    void addItem(std::string sjisText) { m_list->add(std::move(sjisText)); }
    void removeItem(int i);
    void clear() { m_list->clear(); }
    int itemCount() const { return m_list->count(); }
    const std::string& itemText(int i) const { return m_list->item(i); }

    // The selected position, -1 when the edit line holds a text that matches no item.
    int selectedIndex() const;
    // Selects item i and shows its text; an index outside the list selects nothing and leaves
    // the edit line as it is.
    void setSelectedIndex(int i);

    void setTyping(ComboTyping typing) { m_typing = typing; }

    const std::string& text() const;
    // Sets the edit line and selects the matching item (or none); raises no event.
    void setText(std::string sjisText);

    std::function<void(KeyPress&)> onKeyPress;
    // Raised when the user selects an item (press or keys).
    std::function<void()> onClick;
    // Raised after the user typed into the edit line.
    std::function<void()> onChange;

    bool focusable() const override { return enabled() && visible(); }
    void paint(PaintContext& context) const override;
    Rect overlay() const override;
    void paintOverlay(PaintContext& context) const override;
    bool keyDown(const KeyEvent& key) override;
    void textInput(std::string_view sjisText) override;
    bool offerKey(int code) override;
    void mousePress(int row, int column, const MouseEvent& event) override;

    bool dropped() const { return m_dropped; }

  private:
    void sync() const;
    void matchText();
    void choose(int i);
    Rect listArea() const; // relative to the control
    bool simple() const { return m_kind == ComboKind::Simple && bounds().height >= 5; }

    ItemList m_own;
    ItemList* m_list = &m_own;
    ComboKind m_kind;
    mutable TextBox m_edit;
    mutable int m_synced = -1;
    mutable std::uint64_t m_syncedRevision = 0;
    ListView m_view;
    bool m_dropped = false;
    ComboTyping m_typing = ComboTyping::SelectsMatch;
};

} // namespace platform::ui

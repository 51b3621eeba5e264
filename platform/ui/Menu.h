#pragma once

#include "platform/backend/Events.h"
#include "platform/text/TextPlane.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

// One entry of a menu: a command, a separator line, or an entry with a menu of its own.
class MenuItem {
  public:
    MenuItem(std::string name, std::string caption, bool separator);

    MenuItem& add(std::string name, std::string sjisCaption);
    MenuItem& addSeparator(std::string name);

    const std::string& name() const { return m_name; }
    const std::string& caption() const { return m_caption; }
    bool isSeparator() const { return m_separator; }
    bool hasItems() const { return !m_items.empty(); }
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return m_items; }
    MenuItem* find(std::string_view name);

    // Raised when the entry is chosen; an entry with a menu of its own only opens it.
    std::function<void()> onClick;
    void click();

  private:
    std::string m_name;
    std::string m_caption;
    bool m_separator;
    std::vector<std::unique_ptr<MenuItem>> m_items;
};

// A menu bar on a form's top row with drop-down menus and their submenus.
//
// By mouse: a press on a top entry opens its menu (a top entry without items is a command and
// is chosen at once); a press on an entry chooses it or opens its submenu; a press anywhere
// else closes the menu. By keyboard: GRPH opens the bar with the first menu dropped down;
// Left and Right move between the top entries, Up and Down within a menu (separators are
// skipped), Right or Return opens a submenu, Return chooses, Esc closes one level and GRPH
// closes all. The chosen entry's onClick runs after the menu has closed.
class Menu {
  public:
    MenuItem& add(std::string name, std::string sjisCaption);
    MenuItem* find(std::string_view name);
    // Pre: an entry of that name exists; throws std::out_of_range naming it otherwise.
    MenuItem& item(std::string_view name);
    bool empty() const { return m_root.items().empty(); }

    bool isOpen() const { return !m_path.empty(); }
    void open();
    void close() { m_path.clear(); }

    // Handles a key while open; returns the entry chosen, or nullptr.
    MenuItem* keyDown(const KeyEvent& key);
    // A press at a screen cell while the bar is at (row, column); returns the entry chosen.
    MenuItem* press(int row, int column, int barRow, int barColumn);
    // True when the cell lies on one of the bar's top entries.
    bool onBar(int row, int column, int barRow, int barColumn) const;

    void paint(TextPlane& text, int barRow, int barColumn) const;

  private:
    struct Box {
        int row, column, height, width;
    };
    const MenuItem& top(int i) const { return *m_root.items()[static_cast<std::size_t>(i)]; }
    int entryColumn(int i) const; // offset of top entry i from the bar's column
    int entryWidth(int i) const;
    int topCount() const { return static_cast<int>(m_root.items().size()); }
    const MenuItem* itemsAt(std::size_t level) const; // the menu shown at a level (1 = drop-down)
    Box boxAt(std::size_t level, int barRow, int barColumn) const;
    int step(const MenuItem& menu, int from, int direction) const;
    void paintBox(TextPlane& text, const MenuItem& menu, Box box, int highlighted) const;
    MenuItem* enter();

    MenuItem m_root{"", "", false};
    // m_path[0] is the open top entry, m_path[k] the highlighted entry of the menu at level k
    // (-1 for none).
    std::vector<int> m_path;
};

} // namespace platform::ui

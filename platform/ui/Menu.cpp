#include "platform/ui/Menu.h"

#include "platform/ui/Control.h"
#include "platform/ui/Draw.h"

#include <stdexcept>

namespace platform::ui {

MenuItem::MenuItem(std::string name, std::string caption, bool separator)
    : m_name(std::move(name)), m_caption(std::move(caption)), m_separator(separator)
{
}

MenuItem& MenuItem::add(std::string name, std::string sjisCaption)
{
    m_items.push_back(std::make_unique<MenuItem>(std::move(name), std::move(sjisCaption), false));
    return *m_items.back();
}

MenuItem& MenuItem::addSeparator(std::string name)
{
    m_items.push_back(std::make_unique<MenuItem>(std::move(name), "", true));
    return *m_items.back();
}

MenuItem* MenuItem::find(std::string_view name)
{
    for (auto& child : m_items) {
        if (sameName(child->name(), name))
            return child.get();
        if (MenuItem* found = child->find(name))
            return found;
    }
    return nullptr;
}

void MenuItem::click()
{
    if (onClick)
        onClick();
}

MenuItem& Menu::add(std::string name, std::string sjisCaption)
{
    return m_root.add(std::move(name), std::move(sjisCaption));
}

MenuItem* Menu::find(std::string_view name)
{
    return m_root.find(name);
}

MenuItem& Menu::item(std::string_view name)
{
    if (MenuItem* found = find(name))
        return *found;
    throw std::out_of_range("no menu entry named " + std::string(name));
}

void Menu::open()
{
    if (topCount() == 0)
        return;
    m_path = {0, -1};
}

int Menu::entryWidth(int i) const
{
    return static_cast<int>(top(i).caption().size()) + 1;
}

int Menu::entryColumn(int i) const
{
    int column = 0;
    for (int k = 0; k < i; ++k)
        column += entryWidth(k);
    return column;
}

const MenuItem* Menu::itemsAt(std::size_t level) const
{
    if (level == 0 || level >= m_path.size())
        return nullptr;
    const MenuItem* menu = &top(m_path[0]);
    for (std::size_t k = 1; k < level; ++k) {
        const int i = m_path[k];
        if (i < 0)
            return nullptr;
        menu = menu->items()[static_cast<std::size_t>(i)].get();
    }
    return menu->hasItems() ? menu : nullptr;
}

Menu::Box Menu::boxAt(std::size_t level, int barRow, int barColumn) const
{
    Box box{barRow + 1, barColumn + entryColumn(m_path[0]), 0, 0};
    for (std::size_t k = 1; k <= level; ++k) {
        const MenuItem* menu = itemsAt(k);
        if (!menu)
            break;
        if (k > 1) {
            box.row += m_path[k - 1]; // its first entry beside the entry that opened it
            box.column += box.width;
        }
        int width = 0;
        for (const auto& entry : menu->items())
            width = std::max(width, static_cast<int>(entry->caption().size()));
        box.width = width + 5; // frame, a blank each side and the submenu mark
        box.height = static_cast<int>(menu->items().size()) + 2;
        box.column = std::min(box.column, TextColumns - box.width);
        box.row = std::min(box.row, TextRows - box.height);
    }
    return box;
}

int Menu::step(const MenuItem& menu, int from, int direction) const
{
    const int n = static_cast<int>(menu.items().size());
    int i = from;
    for (int tries = 0; tries < n; ++tries) {
        i = (i + direction + n) % n;
        if (i < 0)
            i = n - 1;
        if (!menu.items()[static_cast<std::size_t>(i)]->isSeparator())
            return i;
    }
    return from;
}

MenuItem* Menu::enter()
{
    const MenuItem* menu = itemsAt(m_path.size() - 1);
    if (!menu) {
        MenuItem* chosen = const_cast<MenuItem*>(&top(m_path[0]));
        close();
        return chosen;
    }
    const int i = m_path.back();
    if (i < 0) {
        m_path.back() = step(*menu, -1, 1);
        return nullptr;
    }
    MenuItem* entry = menu->items()[static_cast<std::size_t>(i)].get();
    if (entry->hasItems()) {
        m_path.push_back(step(*entry, -1, 1));
        return nullptr;
    }
    close();
    return entry;
}

MenuItem* Menu::keyDown(const KeyEvent& key)
{
    if (!isOpen())
        return nullptr;
    const MenuItem* menu = itemsAt(m_path.size() - 1);
    switch (key.key) {
    case Key::Escape:
        if (m_path.size() > 2)
            m_path.pop_back();
        else
            close();
        return nullptr;
    case Key::Grph:
        close();
        return nullptr;
    case Key::Left:
    case Key::Right: {
        const int direction = key.key == Key::Left ? -1 : 1;
        if (direction > 0 && menu && m_path.back() >= 0 &&
            menu->items()[static_cast<std::size_t>(m_path.back())]->hasItems())
            return enter();
        if (direction < 0 && m_path.size() > 2) {
            m_path.pop_back();
            return nullptr;
        }
        m_path = {(m_path[0] + direction + topCount()) % topCount(), -1};
        return nullptr;
    }
    case Key::Up:
    case Key::Down:
        if (menu)
            m_path.back() = step(*menu, m_path.back() < 0 && key.key == Key::Up ? 0 : m_path.back(),
                                 key.key == Key::Up ? -1 : 1);
        return nullptr;
    case Key::Return:
    case Key::Space:
        return enter();
    default:
        return nullptr;
    }
}

bool Menu::onBar(int row, int column, int barRow, int barColumn) const
{
    if (row != barRow)
        return false;
    const int offset = column - barColumn;
    return offset >= 0 && offset < entryColumn(topCount());
}

MenuItem* Menu::press(int row, int column, int barRow, int barColumn)
{
    if (onBar(row, column, barRow, barColumn)) {
        for (int i = 0; i < topCount(); ++i) {
            if (column - barColumn < entryColumn(i + 1)) {
                if (!top(i).hasItems()) {
                    close();
                    return const_cast<MenuItem*>(&top(i));
                }
                if (isOpen() && m_path[0] == i)
                    close();
                else
                    m_path = {i, -1};
                return nullptr;
            }
        }
    }
    for (std::size_t level = m_path.size() - 1; isOpen() && level >= 1; --level) {
        const MenuItem* menu = itemsAt(level);
        if (!menu)
            continue;
        const Box box = boxAt(level, barRow, barColumn);
        const int i = row - box.row - 1;
        if (column < box.column || column >= box.column + box.width || i < 0 ||
            i >= static_cast<int>(menu->items().size()))
            continue;
        if (menu->items()[static_cast<std::size_t>(i)]->isSeparator())
            return nullptr;
        m_path.resize(level + 1);
        m_path[level] = i;
        return enter();
    }
    close();
    return nullptr;
}

void Menu::paintBox(TextPlane& text, const MenuItem& menu, Box box, int highlighted) const
{
    drawFrame(text, Rect{box.row, box.column, box.height, box.width}, MenuStyle);
    for (int i = 0; i < static_cast<int>(menu.items().size()); ++i) {
        const MenuItem& entry = *menu.items()[static_cast<std::size_t>(i)];
        const int row = box.row + 1 + i;
        if (entry.isSeparator()) {
            drawDivider(text, row, box.column, box.width, MenuStyle);
            continue;
        }
        const Style style = i == highlighted ? HighlightStyle : MenuStyle;
        std::string line = " " + entry.caption();
        line.resize(static_cast<std::size_t>(box.width - 3), ' ');
        line += entry.hasItems() ? ">" : " ";
        text.write(row, box.column + 1, line, style.colour, style.reverse);
    }
}

void Menu::paint(TextPlane& text, int barRow, int barColumn) const
{
    for (int i = 0; i < topCount(); ++i) {
        const Style style = (isOpen() && m_path[0] == i) ? HighlightStyle : MenuStyle;
        text.write(barRow, barColumn + entryColumn(i), " " + top(i).caption(), style.colour,
                   style.reverse);
    }
    for (std::size_t level = 1; level < m_path.size(); ++level) {
        const MenuItem* menu = itemsAt(level);
        if (menu)
            paintBox(text, *menu, boxAt(level, barRow, barColumn), m_path[level]);
    }
}

} // namespace platform::ui

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The items of a list box or of a combo box's list, with the selected index (-1 for none).
// A list control shows an ItemList it does not own, so program data can hold the list and the
// control repaints from it. Texts are Shift-JIS bytes.
//
// Invariant: selected() is -1 or a valid index; revision() changes with every change.
class ItemList {
  public:
    int count() const { return static_cast<int>(m_items.size()); }
    const std::string& item(int i) const { return m_items.at(static_cast<std::size_t>(i)); }
    const std::vector<std::string>& items() const { return m_items; }

    void add(std::string text)
    {
        m_items.push_back(std::move(text));
        ++m_revision;
    }
    // Pre: 0 <= i < count(). A selection beyond the new end is cleared.
    void remove(int i)
    {
        m_items.erase(m_items.begin() + i);
        if (m_selected >= count())
            m_selected = -1;
        ++m_revision;
    }
    // Pre: 0 <= i < count().
    void replace(int i, std::string text)
    {
        m_items.at(static_cast<std::size_t>(i)) = std::move(text);
        ++m_revision;
    }
    void clear()
    {
        m_items.clear();
        m_selected = -1;
        ++m_revision;
    }

    int selected() const { return m_selected; }
    // Indexes outside the list select nothing.
    void select(int i)
    {
        m_selected = (i >= 0 && i < count()) ? i : -1;
        ++m_revision;
    }

    std::uint64_t revision() const { return m_revision; }

  private:
    std::vector<std::string> m_items;
    int m_selected = -1;
    std::uint64_t m_revision = 0;
};

} // namespace platform

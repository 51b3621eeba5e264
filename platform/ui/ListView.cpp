#include "platform/ui/ListView.h"

#include "platform/text/Sjis.h"
#include "platform/ui/Draw.h"

#include <algorithm>

namespace platform::ui {

namespace {
constexpr Style SelectedUnfocused{11, true};
constexpr Style MarkStyle{8, true}; // the marks that more rows lie above or below
} // namespace

void ListView::follow(const ItemList& list, int rows) const
{
    const int count = list.count();
    const int sel = list.selected();
    if (sel != m_followed && sel >= 0) {
        if (sel < m_top)
            m_top = sel;
        else if (sel >= m_top + rows)
            m_top = sel - rows + 1;
    }
    m_followed = sel;
    m_top = std::clamp(m_top, 0, std::max(0, count - rows));
}

std::string ListView::shownSlice(const std::string& item, int width) const
{
    const auto w = static_cast<std::size_t>(std::max(width, 1));
    if (m_longItems == LongItems::ShowStart || item.size() <= w)
        return item;
    // The last characters that fit after the mark, never starting inside a two-byte one.
    std::size_t from = 0;
    while (from < item.size() && item.size() - from > w - 1)
        from += sjisCharLength(item, from);
    return "<" + item.substr(std::min(from, item.size()));
}

void ListView::paint(TextPlane& text, Rect area, const ItemList& list, bool focused) const
{
    if (area.height <= 0 || area.width <= 0)
        return;
    follow(list, area.height);
    text.fill(area.row, area.column, area.height, area.width, FieldStyle.colour,
              FieldStyle.reverse);
    for (int r = 0; r < area.height; ++r) {
        const int i = m_top + r;
        if (i >= list.count())
            break;
        const Style style =
            i == list.selected() ? (focused ? HighlightStyle : SelectedUnfocused) : FieldStyle;
        writeField(text, area.row + r, area.column, shownSlice(list.item(i), area.width),
                   area.width, style);
    }
    const int last = area.column + area.width - 1;
    if (m_top > 0)
        text.writeLine(area.row, last, LineGlyph::UpTriangle, 1, MarkStyle.colour,
                       MarkStyle.reverse);
    if (m_top + area.height < list.count())
        text.writeLine(area.row + area.height - 1, last, LineGlyph::DownTriangle, 1,
                       MarkStyle.colour, MarkStyle.reverse);
}

std::optional<int> ListView::keyTarget(const KeyEvent& key, const ItemList& list, int rows) const
{
    const int count = list.count();
    if (count == 0)
        return std::nullopt;
    const int sel = list.selected();
    const int page = std::max(1, rows - 1);
    switch (key.key) {
    case Key::Up:
        return std::max(0, sel - 1);
    case Key::Down:
        return std::min(count - 1, sel + 1);
    case Key::PageUp:
        return std::max(0, sel - page);
    case Key::PageDown:
        return std::min(count - 1, std::max(sel, 0) + page);
    case Key::Home:
        return 0;
    case Key::End:
        return count - 1;
    default:
        return std::nullopt;
    }
}

std::optional<int> ListView::press(int row, int column, Rect area, const ItemList& list)
{
    if (row < 0 || row >= area.height || column < 0 || column >= area.width)
        return std::nullopt;
    const bool lastColumn = column == area.width - 1;
    if (lastColumn && row == 0 && m_top > 0) {
        m_top = std::max(0, m_top - area.height);
        m_followed = list.selected();
        return std::nullopt;
    }
    if (lastColumn && row == area.height - 1 && m_top + area.height < list.count()) {
        m_top = std::min(list.count() - area.height, m_top + area.height);
        m_followed = list.selected();
        return std::nullopt;
    }
    const int i = m_top + row;
    if (i >= list.count())
        return std::nullopt;
    return i;
}

} // namespace platform::ui

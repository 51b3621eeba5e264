#include "platform/ui/ListBox.h"

#include "platform/ui/Draw.h"

namespace platform::ui {

ListBox::ListBox(std::string name, Rect bounds, int tabIndex)
    : Control(std::move(name), bounds, tabIndex)
{
}

void ListBox::removeItem(int i)
{
    if (i >= 0 && i < m_list->count())
        m_list->remove(i);
}

Rect ListBox::inner() const
{
    const Rect b = bounds();
    if (b.height >= 3 && b.width >= 3)
        return Rect{1, 1, b.height - 2, b.width - 2};
    return Rect{0, 0, b.height, b.width};
}

void ListBox::paint(PaintContext& context) const
{
    const Rect b = bounds();
    const Rect in = inner();
    const int row0 = context.originRow + b.row;
    const int col0 = context.originColumn + b.column;
    if (in.row == 1)
        drawFrame(context.text, Rect{row0, col0, b.height, b.width},
                  context.focused ? HighlightStyle : context.formStyle);
    m_view.paint(context.text, Rect{row0 + in.row, col0 + in.column, in.height, in.width}, *m_list,
                 context.focused);
}

bool ListBox::keyDown(const KeyEvent& key)
{
    if (key.key == Key::Return) {
        if (onEnter)
            onEnter();
        return true;
    }
    const auto target = m_view.keyTarget(key, *m_list, inner().height);
    if (!target)
        return false;
    if (*target != m_list->selected()) {
        m_list->select(*target);
        if (onClick)
            onClick();
    }
    return true;
}

void ListBox::mousePress(int row, int column, const MouseEvent&)
{
    const Rect in = inner();
    const auto hit = m_view.press(row - in.row, column - in.column, in, *m_list);
    if (!hit)
        return;
    m_list->select(*hit);
    if (onClick)
        onClick();
}

} // namespace platform::ui

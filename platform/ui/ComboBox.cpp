/*
 * Joins a one-line edit field and an item list into one control, with the list either always
 * visible below the field or dropped down over the form. The list holds the selection and the edit
 * field holds the text. Changes in the list reach the text through sync, which runs before the
 * text is read, painted or edited; text set or typed reaches the list through matchText. Picks by
 * key or mouse both go through choose. The list is used without a null check, so bind has to come
 * first.
 */
#include "platform/ui/ComboBox.h"

#include "platform/ui/Draw.h"

#include <algorithm>

namespace platform::ui {

namespace {
constexpr int DropRows = 8;
}

ComboBox::ComboBox(std::string name, Rect bounds, int tabIndex, ComboKind kind)
    : Control(std::move(name), bounds, tabIndex), m_kind(kind),
      m_edit("", Rect{bounds.row + 1, bounds.column + 1, 1, std::max(1, bounds.width - 2)}, "",
             tabIndex)
{
    // The callbacks capture this, so the combo box must stay at its address. They look up the
    // program's handlers at each call, so those may be set later.
    m_edit.onKeyPress = [this](KeyPress& press) {
        if (onKeyPress)
            onKeyPress(press);
    };
    m_edit.onChange = [this] {
        // The match is selected before onChange runs, so the handler already sees the new
        // selection.
        if (m_typing == ComboTyping::SelectsMatch)
            matchText();
        if (onChange)
            onChange();
    };
}

void ComboBox::bind(ItemList& list)
{
    // Only the address is kept, so the list must outlive its use here. The mark -2 equals neither
    // an item index nor -1 for no selection, which makes the next sync run; if nothing is selected
    // then, the edit text is kept rather than emptied.
    m_list = &list;
    m_synced = -2;
    sync();
}

void ComboBox::removeItem(int i)
{
    if (i >= 0 && i < m_list->count())
        m_list->remove(i);
}

void ComboBox::sync() const
{
    // The edit line follows the list whenever the program changed the list or its selection:
    // it shows the selected item, and it is emptied when a change left nothing selected. A
    // text the user typed (which selects nothing) stays until the list changes.
    const int sel = m_list->selected();
    const std::uint64_t revision = m_list->revision();
    // The selection alone is not enough: a changed list can have another item at the same index.
    if (sel == m_synced && revision == m_syncedRevision)
        return;
    if (sel >= 0)
        m_edit.setText(m_list->item(sel));
    else if (m_synced != -2)
        m_edit.setText(std::string());
    m_synced = sel;
    m_syncedRevision = revision;
}

int ComboBox::selectedIndex() const
{
    sync();
    return m_list->selected();
}

void ComboBox::setSelectedIndex(int i)
{
    m_list->select(i);
    sync();
}

const std::string& ComboBox::text() const
{
    sync();
    return m_edit.text();
}

void ComboBox::setText(std::string sjisText)
{
    m_edit.setText(std::move(sjisText));
    matchText();
}

// Selects the first item equal to the edit text, or none. The result is recorded as already
// synced; otherwise, when typing moves the selection from 2 to -1, the next sync would take it for
// a change by the program and empty the typed text.
void ComboBox::matchText()
{
    const auto& items = m_list->items();
    const auto found = std::find(items.begin(), items.end(), m_edit.text());
    m_list->select(found == items.end() ? -1 : static_cast<int>(found - items.begin()));
    m_synced = m_list->selected();
    m_syncedRevision = m_list->revision();
}

void ComboBox::choose(int i)
{
    m_list->select(i);
    sync();
    // Called after sync, so the handler reads the chosen item's text.
    if (onClick)
        onClick();
}

// The rows of items, relative to the control's top left corner. In the simple kind, rows 0 to 2
// are frame, edit line and divider and the last row is frame, so height 10 leaves 6 rows from row
// 3. A dropped list has its own frame in row 3 and starts in row 4; an empty list still gets one
// row.
Rect ComboBox::listArea() const
{
    const Rect b = bounds();
    if (simple())
        return Rect{3, 1, b.height - 4, b.width - 2};
    const int rows = std::clamp(m_list->count(), 1, DropRows);
    return Rect{4, 1, rows, b.width - 2};
}

Rect ComboBox::overlay() const
{
    if (simple() || !m_dropped)
        return Rect{0, 0, 0, 0};
    const Rect b = bounds();
    return Rect{b.row + 3, b.column, listArea().height + 2, b.width};
}

void ComboBox::paint(PaintContext& context) const
{
    sync();
    const Rect b = bounds();
    const int row0 = context.originRow + b.row;
    const int col0 = context.originColumn + b.column;
    const Style frame = context.focused ? HighlightStyle : context.formStyle;
    drawFrame(context.text, Rect{row0, col0, simple() ? b.height : 3, b.width}, frame);
    // The drop-down kind gives up one more cell for the triangle: at width 20 the edit field has
    // columns 1 to 17, the triangle 18 and the frame 19.
    m_edit.setBounds(Rect{b.row + 1, b.column + 1, 1, b.width - (simple() ? 2 : 3)});
    PaintContext edit = context;
    m_edit.paint(edit);
    if (!simple()) {
        context.text.writeLine(row0 + 1, col0 + b.width - 2, LineGlyph::DownTriangle, 1,
                               ButtonStyle.colour, ButtonStyle.reverse);
        return;
    }
    drawDivider(context.text, row0 + 2, col0, b.width, frame);
    const Rect area = listArea();
    m_view.paint(context.text, Rect{row0 + area.row, col0 + area.column, area.height, area.width},
                 *m_list, context.focused);
}

void ComboBox::paintOverlay(PaintContext& context) const
{
    const Rect o = overlay();
    if (o.height == 0)
        return;
    const int row0 = context.originRow + o.row;
    const int col0 = context.originColumn + o.column;
    drawFrame(context.text, Rect{row0, col0, o.height, o.width}, HighlightStyle);
    m_view.paint(context.text, Rect{row0 + 1, col0 + 1, o.height - 2, o.width - 2}, *m_list, true);
}

bool ComboBox::keyDown(const KeyEvent& key)
{
    // Tested before the plain arrow keys, or Alt+Down would move the selection instead of opening
    // the list.
    if (!simple() && (key.key == Key::F4 || (key.key == Key::Down && (key.modifiers & ModAlt)))) {
        m_dropped = !m_dropped;
        return true;
    }
    // Closing does not undo a selection, since the arrow keys choose at once. With the list
    // closed, these keys go on to the edit field.
    if (m_dropped && (key.key == Key::Return || key.key == Key::Escape)) {
        m_dropped = false;
        return true;
    }
    if (key.key == Key::Up || key.key == Key::Down || key.key == Key::PageUp ||
        key.key == Key::PageDown) {
        const auto target = m_view.keyTarget(key, *m_list, listArea().height);
        // A key that stays on the selected item raises no onClick, yet it is still consumed.
        if (target && *target != m_list->selected())
            choose(*target);
        return true;
    }
    sync();
    return m_edit.keyDown(key);
}

void ComboBox::textInput(std::string_view sjisText)
{
    // Takes in a pending list change first, or a later sync would replace what was just typed.
    sync();
    m_edit.textInput(sjisText);
}

bool ComboBox::offerKey(int code)
{
    return m_edit.offerKey(code);
}

void ComboBox::mousePress(int row, int column, const MouseEvent& event)
{
    const Rect b = bounds();
    // The triangle counts with the cell on either side of it: columns 17 to 19 at width 20.
    if (!simple() && row == 1 && column >= b.width - 3) {
        m_dropped = !m_dropped;
        return;
    }
    if (row == 1) {
        sync();
        m_edit.mousePress(0, column - 1, event);
        return;
    }
    const Rect area = listArea();
    if (!simple() && !m_dropped)
        return;
    const auto hit = m_view.press(row - area.row, column - area.column, area, *m_list);
    if (!hit)
        return;
    choose(*hit);
    m_dropped = false;
}

} // namespace platform::ui

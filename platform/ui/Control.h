#pragma once

#include "platform/backend/Events.h"
#include "platform/text/TextPlane.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::ui {

class EventLoop;
class Form;

// A rectangle of text cells: top row, left column, height and width.
struct Rect {
    int row = 0;
    int column = 0;
    int height = 1;
    int width = 1;
    bool contains(int r, int c) const
    {
        return r >= row && r < row + height && c >= column && c < column + width;
    }
};

// How cells are written: a text colour 0..15 and whether the cell is reversed (filled with the
// colour, glyph in black).
struct Style {
    std::uint8_t colour = 7;
    bool reverse = false;
};

// A character typed into a control. `code` is the character code (a two-byte Shift-JIS
// character gives lead * 256 + trail; Backspace 8, Tab 9, Return 13). A handler sets `cancel`
// to discard the key.
struct KeyPress {
    int code = 0;
    bool cancel = false;
};

// What a control paints with: the plane, the screen cell of its form's client area, the form's
// own style (for labels and frames) and whether the control has the focus.
struct PaintContext {
    TextPlane& text;
    int originRow = 0;
    int originColumn = 0;
    Style formStyle;
    bool focused = false;
};

// Base of every control on a form. Bounds are text cells relative to the form's client area.
//
// Invariant: a control belongs to at most one form; its name is matched without regard to case.
class Control {
  public:
    Control(std::string name, Rect bounds, int tabIndex);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return m_name; }
    Rect bounds() const { return m_bounds; }
    void setBounds(Rect bounds) { m_bounds = bounds; }
    int tabIndex() const { return m_tabIndex; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    Form* form() const { return m_form; }

    // Moves the keyboard focus to this control (raising the focus events). Pre: on a form.
    void setFocus();
    bool hasFocus() const;

    // Whether Tab and clicks can give the control the focus.
    virtual bool focusable() const { return false; }
    // Whether presses on the control reach it (labels let them fall through to the form).
    virtual bool receivesMouse() const { return focusable(); }

    virtual void paint(PaintContext& context) const = 0;
    // A part drawn over later controls (an open drop-down list), in client cells; none by default.
    virtual Rect overlay() const { return Rect{0, 0, 0, 0}; }
    virtual void paintOverlay(PaintContext&) const {}

    // Returns true when the key was used.
    virtual bool keyDown(const KeyEvent&) { return false; }
    // Typed text, Shift-JIS, possibly several characters.
    virtual void textInput(std::string_view) {}
    // A character code offered to the key handler; false when the handler cancelled it.
    virtual bool offerKey(int) { return true; }
    // A press at a cell relative to the control's top-left cell.
    virtual void mousePress(int, int, const MouseEvent&) {}
    // While the control holds the mouse after a press: motion and release, same coordinates.
    virtual bool holdsMouse() const { return false; }
    virtual void mouseDrag(int, int) {}
    virtual void mouseRelease() {}

    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;

  protected:
    EventLoop* loop() const;

  private:
    friend class Form;
    std::string m_name;
    Rect m_bounds;
    int m_tabIndex;
    bool m_visible = true;
    bool m_enabled = true;
    Form* m_form = nullptr;
};

// Case-blind comparison of names (ASCII letters folded).
bool sameName(std::string_view a, std::string_view b);

} // namespace platform::ui

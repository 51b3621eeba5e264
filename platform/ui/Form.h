#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Menu.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::ui {

class EventLoop;
class Label;
class TextBox;
class CommandButton;
class ComboBox;
class ListBox;
class VScrollBar;

enum class Border { None, Single };

// A mouse press on a form's empty area: the button, the modifier keys held (Modifier bits)
// and the cell, counted from the top-left cell of the form's client area.
struct FormMouse {
    MouseButton button = MouseButton::Left;
    std::uint8_t shift = ModNone;
    int column = 0;
    int row = 0;
};

// A window on the text plane: its bounds in screen cells, a caption shown in the top line of
// its frame, a background colour (0 is transparent: the graphics plane shows through and
// presses on the empty area still reach the form) and its controls, placed in cells relative
// to the client area (inside the frame, or the whole form without one). A form may carry a
// menu bar on the top row of its client area.
//
// Invariant: the form is registered with its event loop from construction to destruction;
// control names are unique without regard to case.
class Form {
  public:
    Form(EventLoop& loop, std::string name, std::string sjisCaption, Rect bounds,
         Border border = Border::Single, std::uint8_t background = 7);
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Adds a control; the form owns it. Throws std::invalid_argument for a duplicate name.
    template <class T, class... Args> T& add(Args&&... args)
    {
        auto control = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *control;
        attach(std::move(control));
        return ref;
    }

    // The control of that name (case-blind), or nullptr.
    Control* find(std::string_view name) const;
    // Throws std::out_of_range naming the control when there is none.
    Control& control(std::string_view name) const;
    // The control of that name and kind; throws std::out_of_range when missing or of another kind.
    template <class T> T& get(std::string_view name) const
    {
        if (T* typed = dynamic_cast<T*>(&control(name)))
            return *typed;
        throw std::out_of_range("control " + std::string(name) + " is of another kind");
    }
    Label& label(std::string_view name) const;
    TextBox& textBox(std::string_view name) const;
    CommandButton& button(std::string_view name) const;
    ComboBox& comboBox(std::string_view name) const;
    ListBox& listBox(std::string_view name) const;
    VScrollBar& scrollBar(std::string_view name) const;

    // The menu bar (created empty on first use).
    Menu& menu();
    bool hasMenu() const { return m_menu && !m_menu->empty(); }

    // Runs onLoad the first time; later calls do nothing.
    void load();
    // Loads the form if needed, shows it in front of the others and makes it active.
    void show();
    void hide();
    bool visible() const { return m_visible; }
    bool loaded() const { return m_loaded; }

    const std::string& name() const { return m_name; }
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string sjisCaption) { m_caption = std::move(sjisCaption); }
    Rect bounds() const { return m_bounds; }
    void setBounds(Rect bounds) { m_bounds = bounds; }
    Rect client() const; // screen cells
    Border border() const { return m_border; }
    std::uint8_t background() const { return m_background; }
    void setBackground(std::uint8_t colour) { m_background = colour; }
    EventLoop& loop() const { return m_loop; }

    std::function<void()> onLoad;
    std::function<void(const FormMouse&)> onMouseDown;
    // Sees every key before the focused control; returns true when it used the key.
    std::function<bool(const KeyEvent&)> onKeyDown;

    // Used by the event loop.
    void paint(TextPlane& text, const Control* focused) const;
    void paintMenu(TextPlane& text) const;
    bool menuBarAt(int row, int column) const;
    Control* controlAt(int row, int column) const; // screen cells
    std::vector<Control*> tabOrder() const;
    Control* lastFocus() const { return m_lastFocus; }
    void setLastFocus(Control* control) { m_lastFocus = control; }
    void setVisibleFlag(bool visible) { m_visible = visible; }

  private:
    void attach(std::unique_ptr<Control> control);
    void writeCaption(TextPlane& text, Style style) const;

    EventLoop& m_loop;
    std::string m_name;
    std::string m_caption;
    Rect m_bounds;
    Border m_border;
    std::uint8_t m_background;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::unique_ptr<Menu> m_menu;
    Control* m_lastFocus = nullptr;
    bool m_visible = false;
    bool m_loaded = false;
};

} // namespace platform::ui

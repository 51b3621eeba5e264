#include "platform/ui/Form.h"

#include "platform/text/Sjis.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Draw.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/VScrollBar.h"

#include <algorithm>

namespace platform::ui {

Form::Form(EventLoop& loop, std::string name, std::string sjisCaption, Rect bounds, Border border,
           std::uint8_t background)
    : m_loop(loop), m_name(std::move(name)), m_caption(std::move(sjisCaption)), m_bounds(bounds),
      m_border(border), m_background(background)
{
    m_loop.registerForm(*this);
}

Form::~Form()
{
    m_loop.unregisterForm(*this);
}

void Form::attach(std::unique_ptr<Control> control)
{
    if (find(control->name()))
        throw std::invalid_argument("two controls named " + control->name());
    control->m_form = this;
    m_controls.push_back(std::move(control));
}

Control* Form::find(std::string_view name) const
{
    for (const auto& c : m_controls)
        if (sameName(c->name(), name))
            return c.get();
    return nullptr;
}

Control& Form::control(std::string_view name) const
{
    if (Control* c = find(name))
        return *c;
    throw std::out_of_range("form " + m_name + " has no control named " + std::string(name));
}

Label& Form::label(std::string_view name) const
{
    return get<Label>(name);
}
TextBox& Form::textBox(std::string_view name) const
{
    return get<TextBox>(name);
}
CommandButton& Form::button(std::string_view name) const
{
    return get<CommandButton>(name);
}
ComboBox& Form::comboBox(std::string_view name) const
{
    return get<ComboBox>(name);
}
ListBox& Form::listBox(std::string_view name) const
{
    return get<ListBox>(name);
}
VScrollBar& Form::scrollBar(std::string_view name) const
{
    return get<VScrollBar>(name);
}

Menu& Form::menu()
{
    if (!m_menu)
        m_menu = std::make_unique<Menu>();
    return *m_menu;
}

void Form::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (onLoad)
        onLoad();
}

void Form::show()
{
    load();
    m_loop.showForm(*this);
}

void Form::hide()
{
    m_loop.hideForm(*this);
}

Rect Form::client() const
{
    if (m_border == Border::Single)
        return Rect{m_bounds.row + 1, m_bounds.column + 1, m_bounds.height - 2, m_bounds.width - 2};
    return m_bounds;
}

void Form::writeCaption(TextPlane& text, Style style) const
{
    const int room = m_bounds.width - 4;
    const std::string shown = sjisCut(" " + m_caption + " ", static_cast<std::size_t>(room));
    const int left = (room - static_cast<int>(shown.size())) / 2;
    text.write(m_bounds.row, m_bounds.column + 2 + left, shown, style.colour, style.reverse);
}

void Form::paint(TextPlane& text, const Control* focused) const
{
    const Style style = formStyleFor(m_background);
    if (m_background != 0)
        text.fill(m_bounds.row, m_bounds.column, m_bounds.height, m_bounds.width, style.colour,
                  true);
    if (m_border == Border::Single) {
        drawFrame(text, m_bounds, style);
        if (!m_caption.empty())
            writeCaption(text, style);
    }
    const Rect c = client();
    PaintContext context{text, c.row, c.column, style, false};
    for (const auto& control : m_controls) {
        if (!control->visible())
            continue;
        context.focused = control.get() == focused;
        control->paint(context);
    }
    for (const auto& control : m_controls) {
        if (!control->visible())
            continue;
        context.focused = control.get() == focused;
        control->paintOverlay(context);
    }
}

void Form::paintMenu(TextPlane& text) const
{
    if (hasMenu())
        m_menu->paint(text, client().row, client().column);
}

bool Form::menuBarAt(int row, int column) const
{
    return hasMenu() && m_menu->onBar(row, column, client().row, client().column);
}

Control* Form::controlAt(int row, int column) const
{
    const Rect c = client();
    const int r = row - c.row;
    const int col = column - c.column;
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it)
        if ((*it)->visible() && (*it)->overlay().contains(r, col))
            return it->get();
    if (!c.contains(row, column))
        return nullptr;
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        Control& control = **it;
        if (control.visible() && control.receivesMouse() && control.bounds().contains(r, col))
            return &control;
    }
    return nullptr;
}

std::vector<Control*> Form::tabOrder() const
{
    std::vector<Control*> order;
    for (const auto& c : m_controls)
        if (c->focusable())
            order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        return a->tabIndex() < b->tabIndex();
    });
    return order;
}

} // namespace platform::ui

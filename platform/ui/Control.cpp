#include "platform/ui/Control.h"

#include "platform/ui/EventLoop.h"
#include "platform/ui/Form.h"

namespace platform::ui {

Control::Control(std::string name, Rect bounds, int tabIndex)
    : m_name(std::move(name)), m_bounds(bounds), m_tabIndex(tabIndex)
{
}

EventLoop* Control::loop() const
{
    return m_form ? &m_form->loop() : nullptr;
}

void Control::setFocus()
{
    if (EventLoop* l = loop())
        l->setFocus(this);
}

bool Control::hasFocus() const
{
    const EventLoop* l = loop();
    return l && l->focused() == this;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

} // namespace platform::ui

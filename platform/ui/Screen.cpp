#include "platform/ui/Screen.h"

#include "platform/ui/EventLoop.h"

namespace platform::ui {

void Screen::hide()
{
    m_loop.hideAll();
}
void Screen::show()
{
    m_loop.showAll();
}
bool Screen::hidden() const
{
    return m_loop.allHidden();
}

} // namespace platform::ui

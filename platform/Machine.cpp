#include "platform/Machine.h"

namespace platform {

void Machine::present()
{
    if (!m_backend)
        return;
    if (graphics.revision() == m_shownGraphics && text.revision() == m_shownText)
        return;
    m_backend->present(graphics, text);
    m_shownGraphics = graphics.revision();
    m_shownText = text.revision();
}

} // namespace platform

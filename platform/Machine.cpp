#include "platform/Machine.h"

namespace platform {

void Machine::present()
{
    if (!m_backend)
        return;
    if (m_shownOnce && graphics.revision() == m_shownGraphics &&
        (text.revision() == m_shownText || text.sameCells(m_shownCells))) {
        m_shownText = text.revision();
        return;
    }
    m_backend->present(graphics, text);
    m_shownOnce = true;
    m_shownGraphics = graphics.revision();
    m_shownText = text.revision();
    m_shownCells = text;
}

} // namespace platform

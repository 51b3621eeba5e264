#include "platform/graphics/GraphicsPlane.h"

namespace platform {

void GraphicsPlane::setDrawPage(int page)
{
    if (page == 0 || page == 1)
        m_drawPage = page;
}

void GraphicsPlane::setReadPage(int page)
{
    if (page == 0 || page == 1)
        m_readPage = page;
}

void GraphicsPlane::clearPage(int page)
{
    if (page != 0 && page != 1)
        return;
    for (auto& plane : m_pages[static_cast<std::size_t>(page)])
        plane.fill(0);
    ++m_revision;
}

void GraphicsPlane::copyPage(int from, int to)
{
    if ((from != 0 && from != 1) || (to != 0 && to != 1) || from == to)
        return;
    m_pages[static_cast<std::size_t>(to)] = m_pages[static_cast<std::size_t>(from)];
    ++m_revision;
}

void GraphicsPlane::setPalette(const Palette& palette)
{
    m_palette = palette;
    ++m_revision;
}

void GraphicsPlane::setPaletteEntry(int index, Rgb12 colour)
{
    if (index < 0 || index > 15)
        return;
    m_palette[static_cast<std::size_t>(index)] =
        Rgb12{static_cast<std::uint8_t>(colour.r & 15), static_cast<std::uint8_t>(colour.g & 15),
              static_cast<std::uint8_t>(colour.b & 15)};
    ++m_revision;
}

} // namespace platform

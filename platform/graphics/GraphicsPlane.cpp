#include "platform/graphics/GraphicsPlane.h"

#include <cstdlib>
#include <new>

namespace platform {

void GraphicsPlane::FreePages::operator()(Pages* pages) const
{
    std::free(pages);
}

// calloc: a large block comes straight from the system, zeroed and not yet mapped.
std::unique_ptr<GraphicsPlane::Pages, GraphicsPlane::FreePages> GraphicsPlane::zeroedPages()
{
    void* memory = std::calloc(1, sizeof(Pages));
    if (memory == nullptr)
        throw std::bad_alloc();
    return std::unique_ptr<Pages, FreePages>(static_cast<Pages*>(memory));
}

GraphicsPlane::GraphicsPlane() = default;

GraphicsPlane::GraphicsPlane(const GraphicsPlane& other)
    : m_palette(other.m_palette), m_drawPage(other.m_drawPage), m_readPage(other.m_readPage),
      m_revision(other.m_revision)
{
    for (std::size_t page = 0; page < PageCount; ++page)
        if (!other.m_blank[page]) {
            pages()[page] = other.pages()[page];
            m_blank[page] = false;
        }
}

GraphicsPlane& GraphicsPlane::operator=(const GraphicsPlane& other)
{
    if (this == &other)
        return *this;
    for (int page = 0; page < PageCount; ++page) {
        const auto p = static_cast<std::size_t>(page);
        if (other.m_blank[p]) {
            clearPage(page);
        } else {
            pages()[p] = other.pages()[p];
            m_blank[p] = false;
        }
    }
    m_palette = other.m_palette;
    m_drawPage = other.m_drawPage;
    m_readPage = other.m_readPage;
    m_revision = other.m_revision;
    return *this;
}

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
    ++m_revision;
    const auto p = static_cast<std::size_t>(page);
    if (m_blank[p])
        return;
    for (auto& plane : pages()[p])
        plane.fill(0);
    m_blank[p] = true;
}

void GraphicsPlane::copyPage(int from, int to)
{
    if ((from != 0 && from != 1) || (to != 0 && to != 1) || from == to)
        return;
    if (m_blank[static_cast<std::size_t>(from)]) {
        clearPage(to);
        return;
    }
    pages()[static_cast<std::size_t>(to)] = pages()[static_cast<std::size_t>(from)];
    m_blank[static_cast<std::size_t>(to)] = false;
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

#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/graphics/Png.h"

namespace platform {

HeadlessBackend::HeadlessBackend() : m_frame(FramePixels, 0xFF000000u) {}

HeadlessBackend::HeadlessBackend(const std::vector<Event>& events) : HeadlessBackend()
{
    pushAll(events);
}

void HeadlessBackend::push(Event event)
{
    m_events.push_back(std::move(event));
}

void HeadlessBackend::pushAll(const std::vector<Event>& events)
{
    m_events.insert(m_events.end(), events.begin(), events.end());
}

void HeadlessBackend::present(const GraphicsPlane& graphics, const TextPlane& text)
{
    composeFrame(graphics, text, m_frame);
    m_graphics = graphics;
    ++m_presentCount;
}

std::optional<Event> HeadlessBackend::waitEvent()
{
    if (m_events.empty())
        return std::nullopt;
    Event event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

std::optional<Event> HeadlessBackend::waitEventFor(std::chrono::milliseconds)
{
    return waitEvent();
}

std::string HeadlessBackend::saveScreenshot(const std::string& path) const
{
    return writeRgbPng(path, PlaneWidth, PlaneHeight, m_frame);
}

std::string HeadlessBackend::savePage(const std::string& path, int page) const
{
    if (page != 0 && page != 1)
        return "no graphics page " + std::to_string(page);
    return writeIndexedPng(path, m_graphics, page, m_graphics.palette());
}

} // namespace platform

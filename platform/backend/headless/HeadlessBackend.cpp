#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/graphics/Png.h"

#include <algorithm>
#include <utility>

namespace platform {

HeadlessBackend::HeadlessBackend() = default;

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

// Most presents in a long command change the text plane only (a progress map), so a bit plane
// is copied only when it differs from the kept one: comparing costs far less than copying.
void HeadlessBackend::present(const GraphicsPlane& graphics, const TextPlane& text)
{
    for (int page = 0; page < PageCount; ++page) {
        // A page blank on both sides needs no look (nor the memory of one).
        if (graphics.pageBlank(page)) {
            m_graphics.clearPage(page);
            continue;
        }
        for (int n = 0; n < BitPlaneCount; ++n)
            if (std::as_const(m_graphics).bitPlane(page, n) != graphics.bitPlane(page, n))
                m_graphics.bitPlane(page, n) = graphics.bitPlane(page, n);
    }
    m_graphics.setPalette(graphics.palette());
    m_graphics.setDrawPage(graphics.drawPage());
    m_graphics.setReadPage(graphics.readPage());
    m_text = text;
    m_frame.clear();
    ++m_presentCount;
}

std::span<const std::uint32_t> HeadlessBackend::frame() const
{
    if (m_frame.empty()) {
        m_frame.resize(FramePixels);
        composeFrame(m_graphics, m_text, m_frame);
    }
    return m_frame;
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

HeadlessBackend::IndexedFrame HeadlessBackend::indexedFrame() const
{
    IndexedFrame frame{std::vector<std::uint8_t>(FramePixels), frameColours(m_graphics.palette())};
    composeIndexedFrame(m_graphics, m_text, frame.indices);
    return frame;
}

std::string HeadlessBackend::encodeScreenshot(std::string& png) const
{
    // A picture of at most 16 colours (text in the palette's own colours, as in a map) is
    // composed straight into its packed rows, without the frame of one byte a pixel between.
    const FrameColours colours = frameColours(m_graphics.palette());
    if (paletteEntryCount(colours) <= 16) {
        return encodeNibblePalettePng(
            PlaneWidth, PlaneHeight, colours,
            [this](std::span<const std::uint8_t> entries, std::span<std::uint8_t> rows) {
                std::array<std::uint8_t, FrameIndexCount> entry{};
                std::copy(entries.begin(), entries.end(), entry.begin());
                composeNibbleRows(m_graphics, m_text, entry, rows);
            },
            png);
    }
    const IndexedFrame frame = indexedFrame();
    return encodePalettePng(PlaneWidth, PlaneHeight, frame.indices, frame.colours, png);
}

std::string HeadlessBackend::saveScreenshot(const std::string& path) const
{
    const IndexedFrame frame = indexedFrame();
    return writePalettePng(path, PlaneWidth, PlaneHeight, frame.indices, frame.colours);
}

std::string HeadlessBackend::savePage(const std::string& path, int page) const
{
    if (page != 0 && page != 1)
        return "no graphics page " + std::to_string(page);
    return writeIndexedPng(path, m_graphics, page, m_graphics.palette());
}

} // namespace platform

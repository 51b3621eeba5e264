#pragma once

#include "platform/backend/Backend.h"
#include "platform/compose/Compose.h"
#include "platform/graphics/GraphicsPlane.h"

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A back end without a window, for tests and batch tools. The caller queues the events the
// program will read; the pictures the program presents are kept as copies of the planes and
// composed into real pixels when a test or a tool looks at them or saves them as PNG files.
// Nobody watches a headless screen, so a present that nobody looks at costs no composing.
//
// Events come out in the order they were pushed. When the queue is empty, waitEvent() returns
// nullopt: no event will ever come, and a program waiting for input must stop waiting (the forms
// engine turns this into a failure naming the box that was waiting), so no test can hang.
//
// Time does not pass here: waitEventFor() never sleeps and ignores its timeout. It returns the
// next queued event at once, or nullopt at once when the queue is empty, exactly as if the
// timeout had run out.
class HeadlessBackend : public Backend {
  public:
    HeadlessBackend();
    explicit HeadlessBackend(const std::vector<Event>& events);

    // Queues events behind those already queued.
    void push(Event event);
    void pushAll(const std::vector<Event>& events);
    std::size_t pendingEvents() const { return m_events.size(); }

    // Keeps copies of both planes as the picture shown.
    void present(const GraphicsPlane& graphics, const TextPlane& text) override;
    std::optional<Event> waitEvent() override;
    std::optional<Event> waitEventFor(std::chrono::milliseconds timeout) override;

    // The last presented frame, FramePixels values 0xFFRRGGBB row by row; black before the
    // first present(). Composed on the first call after a present().
    std::span<const std::uint32_t> frame() const;
    int presentCount() const { return m_presentCount; }

    // The last presented frame as colour indices, row by row, and the 0xFFRRGGBB colour of
    // each index.
    struct IndexedFrame {
        std::vector<std::uint8_t> indices;
        FrameColours colours;
    };
    IndexedFrame indexedFrame() const;

    // Encodes the last presented frame as a palette PNG of its colours (16 unless text shows
    // in other colours than the graphics' palette) into png. Returns an empty string on
    // success, else an error message.
    std::string encodeScreenshot(std::string& png) const;

    // Writes that PNG to a file. Returns an empty string on success, else an error message.
    std::string saveScreenshot(const std::string& path) const;

    // Writes one page (0 or 1) of the last presented graphics plane as a 4-bit palette PNG
    // whose indices are the colour numbers, coloured with that plane's palette. Returns an
    // empty string on success, else an error message (also for a page other than 0 or 1).
    std::string savePage(const std::string& path, int page) const;

  private:
    std::deque<Event> m_events;
    GraphicsPlane m_graphics;
    TextPlane m_text;
    // The frame of the kept planes, once asked for; empty while out of date.
    mutable std::vector<std::uint32_t> m_frame;
    int m_presentCount = 0;
};

} // namespace platform

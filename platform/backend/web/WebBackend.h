#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/web/WebInput.h"
#include "platform/graphics/GraphicsPlane.h"
#include "platform/text/TextPlane.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

// The back end in a web page: the 640 x 400 picture on the page's canvas (#screen), which the
// page scales by a whole number with crisp pixels; keys and the mouse from the browser through
// Emscripten's HTML5 callbacks, typed and composed text from the page's input element.
//
// Waiting for an event gives the browser its turn (the program is built with Asyncify), so
// the nested loops of modal boxes wait like the main loop, and a waiting program uses next to
// no processor time.
//
// Keys the back end keeps for itself, as the desktop program does: Alt+Return switches full
// screen, F12 saves the picture as a PNG file (offered for download).
//
// Pre: one WebBackend at a time (the browser's callbacks reach it through a single pointer).
class WebBackend : public Backend {
  public:
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    void present(const GraphicsPlane& graphics, const TextPlane& text) override;
    std::optional<Event> waitEvent() override;
    std::optional<Event> waitEventFor(std::chrono::milliseconds timeout) override;

    // For the browser's callbacks.
    WebInputTranslator& input() { return m_input; }
    void push(Event event);
    std::size_t pendingEvents() const { return m_events.size(); }
    bool waiting() const { return m_waiting; }

  private:
    std::optional<Event> take();
    // Puts the planes last presented on the canvas, if they changed since it was last drawn.
    void showChanges();

    std::deque<Event> m_events;
    GraphicsPlane m_graphics;
    TextPlane m_text;
    bool m_changed = false;
    std::vector<std::uint32_t> m_frame;
    std::vector<std::uint8_t> m_rgba;
    WebInputTranslator m_input;
    bool m_waiting = false;
    double m_takenAt = 0; // when the last event was taken, in the page's milliseconds
};

// Mounts the browser's lasting storage (IndexedDB) at `folder`, reads what earlier visits
// saved there, and copies each file of `samples` that the folder does not hold yet into it.
// Returns false when the storage cannot be read; the folder then works for this visit only.
bool openWebStorage(const std::string& folder, const std::string& samples);

// Writes the storage's files to IndexedDB and waits until they are there; false on failure.
bool flushWebStorage();

} // namespace platform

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
// page scales by a whole number of screen pixels; keys from the browser through Emscripten's
// HTML5 callbacks, the mouse and touches (nimro_web_mouse) and typed and composed text
// (nimro_web_text) from the page.
//
// Waiting for an event gives the browser its turn (the program is built with Asyncify) until
// an event arrives, so the nested loops of modal boxes wait like the main loop, and a waiting
// program uses no processor time.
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
    // The page's title (the browser's tab).
    void setTitle(const std::string& utf8Title) override;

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

// The page's storage: `folder` is a folder in memory whose files are each also kept in the
// browser's lasting storage (IndexedDB) for this site. Opening reads what earlier visits (and
// other tabs) stored there and, on the first visit only, copies the files of `samples` into
// it. Returns false when the browser keeps no storage for the page (none, or refused); the
// folder then works for this visit only, and the page says so.
bool openWebStorage(const std::string& folder, const std::string& samples);

// Writes the files of the folder that changed since the storage was last read or written,
// and removes the ones deleted, each file on its own; other files are left as stored. False
// when the storage refused the change (full): the folder is then put back as it was stored.
bool flushWebStorage();

// Takes in what other tabs of the page stored or deleted since.
void refreshWebStorage();

// Tells the page that the program has ended.
void reportProgramEnded();

} // namespace platform

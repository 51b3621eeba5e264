#pragma once

#include "platform/backend/Events.h"

#include <chrono>
#include <optional>
#include <string>

namespace platform {

class GraphicsPlane;
class TextPlane;

// What stands in for the machine's display, keyboard and mouse. The program owns the planes;
// a back end shows them and hands over the user's input, one event at a time.
class Backend {
  public:
    virtual ~Backend() = default;

    // Shows page 0 of the graphics plane through its palette with the text plane over it.
    // Post: the picture the user sees matches the planes as they are now.
    virtual void present(const GraphicsPlane& graphics, const TextPlane& text) = 0;

    // Waits for the next event. nullopt means no event will ever come again (a headless
    // script has run out); the caller must then stop waiting.
    virtual std::optional<Event> waitEvent() = 0;

    // Waits at most `timeout` for an event; nullopt when none came in that time or none will
    // ever come. A headless back end does not sleep: it returns its next scripted event only
    // when the script says so, else nullopt at once.
    virtual std::optional<Event> waitEventFor(std::chrono::milliseconds timeout) = 0;

    // Names what the window shows (UTF-8), e.g. the program and its open file. A back end
    // without a window ignores it.
    virtual void setTitle(const std::string& /*utf8Title*/) {}
};

} // namespace platform

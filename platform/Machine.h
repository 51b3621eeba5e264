#pragma once

#include "platform/backend/Backend.h"
#include "platform/graphics/GraphicsPlane.h"
#include "platform/text/TextPlane.h"

namespace platform {

// The machine the program runs on: its graphics plane, its text plane and the back end that
// shows them. Every module that draws or prints holds a reference to one Machine.
class Machine {
  public:
    explicit Machine(Backend* backend = nullptr) : m_backend(backend) {}

    GraphicsPlane graphics;
    TextPlane text;

    Backend* backend() const { return m_backend; }
    void setBackend(Backend* backend)
    {
        m_backend = backend;
        m_shownOnce = false; // a new display has shown nothing yet
    }

    // Shows the planes now, in the middle of a long command, without returning to the event
    // loop. Does nothing without a back end or when nothing changed since the last call: the
    // graphics plane (pixels or palette) kept its revision and the text plane holds the same
    // cells, even if they were written again.
    void present();

  private:
    Backend* m_backend = nullptr;
    bool m_shownOnce = false;
    std::uint64_t m_shownGraphics = 0;
    std::uint64_t m_shownText = 0;
    TextPlane m_shownCells;
};

} // namespace platform

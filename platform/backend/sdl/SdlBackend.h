#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/sdl/SdlInput.h"

#include <SDL.h>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The back end with a window: the 640 x 400 picture at an integer scale, crisp pixels, centred
// in a resizable window with black borders; the window cannot be made smaller than the picture.
// The window carries the program's icon (platform/graphics/Icon.h).
// The picture is redrawn only by present() and when the window needs it (exposed, resized);
// waiting for input blocks in SDL, so an idle program uses no processor time.
//
// Presents are paced: a frame presented less than one display frame (1/60 s) after the last
// one shown is composed but held, and shown by the next present after that time or before the
// back end waits for input, whichever comes first. A command that presents many steps in a
// burst so costs two frames, and what the user sees when the program waits is always the
// planes as they are.
//
// The renderer is SDL's software renderer unless the environment variable SDL_RENDER_DRIVER
// names another (opengl, opengles2, ...): the picture is small, and the software renderer
// starts faster and needs a fraction of the memory of a GL driver, most of all where the
// desktop has no graphics hardware and GL itself runs in software.
//
// Keys the back end keeps for itself: Alt+Return switches between the window and full screen
// (at the desktop's resolution); F12 writes the picture last presented as a PNG file named after
// the local time (nimro-20261220-204500.png) into the current folder, and says so in the
// window's title until the next key.
//
// With the environment variable NIMRO_EVENT_TIMES set, the back end writes to stderr, for every
// event it hands over, the wall time the program took until it asked for the next one.
//
// Pre: one SdlBackend at a time (SDL's video system is started and stopped with it).
class SdlBackend : public Backend {
  public:
    // Opens the window, `scale` (at least 1) window pixels per plane pixel, with the given
    // UTF-8 title, and starts SDL's text input. Throws std::runtime_error when SDL, the window
    // or the renderer cannot be set up.
    explicit SdlBackend(const std::string& title = "Nimro10", int scale = 2);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;

    // Shows a UTF-8 message in a box of the desktop before any window is open, for a start-up
    // that cannot go on; does nothing where there is no desktop to show it.
    static void showError(const std::string& title, const std::string& message);
    SdlBackend& operator=(const SdlBackend&) = delete;

    void present(const GraphicsPlane& graphics, const TextPlane& text) override;
    // nullopt only when SDL can no longer deliver events.
    std::optional<Event> waitEvent() override;
    std::optional<Event> waitEventFor(std::chrono::milliseconds timeout) override;
    void setTitle(const std::string& utf8Title) override;

  private:
    struct SdlVideo {
        SdlVideo();
        ~SdlVideo();
        SdlVideo(const SdlVideo&) = delete;
        SdlVideo& operator=(const SdlVideo&) = delete;
    };
    struct Destroy {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };

    // Acts on what the back end handles itself; returns the event to hand on, if any.
    std::optional<Event> handle(const SDL_Event& event);
    void redraw();
    void showHeldFrame();
    void toggleFullScreen();
    void saveScreenshot();
    void showTitle(const std::string& utf8Title);
    // Called as an event is handed over and as the next one is asked for.
    std::optional<Event> handOver(std::optional<Event> event);
    void beginWaiting();

    SdlVideo m_video;
    std::unique_ptr<SDL_Window, Destroy> m_window;
    std::unique_ptr<SDL_Renderer, Destroy> m_renderer;
    std::unique_ptr<SDL_Texture, Destroy> m_texture;
    std::vector<std::uint32_t> m_frame;
    SdlInputTranslator m_input;
    std::string m_title;
    bool m_noteInTitle = false;
    bool m_frameHeld = false;
    std::chrono::steady_clock::time_point m_lastShown;
    bool m_timeEvents = false;
    std::optional<std::chrono::steady_clock::time_point> m_handedAt;
};

// The screenshot file name for a local time: nimro-YYYYMMDD-HHMMSS.png.
std::string screenshotFileName(const std::tm& localTime);

} // namespace platform

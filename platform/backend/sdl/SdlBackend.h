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
// in a resizable window with black borders. The picture is redrawn only by present() and when
// the window needs it (exposed, resized); waiting for input blocks in SDL, so an idle program
// uses no processor time.
//
// Keys the back end keeps for itself: Alt+Return switches between the window and full screen
// (at the desktop's resolution); F12 writes the picture last presented as a PNG file named after
// the local time (nimro-20261220-204500.png) into the current folder.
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
    SdlBackend& operator=(const SdlBackend&) = delete;

    void present(const GraphicsPlane& graphics, const TextPlane& text) override;
    // nullopt only when SDL can no longer deliver events.
    std::optional<Event> waitEvent() override;
    std::optional<Event> waitEventFor(std::chrono::milliseconds timeout) override;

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
    void toggleFullScreen();
    void saveScreenshot() const;

    SdlVideo m_video;
    std::unique_ptr<SDL_Window, Destroy> m_window;
    std::unique_ptr<SDL_Renderer, Destroy> m_renderer;
    std::unique_ptr<SDL_Texture, Destroy> m_texture;
    std::vector<std::uint32_t> m_frame;
    SdlInputTranslator m_input;
};

// The screenshot file name for a local time: nimro-YYYYMMDD-HHMMSS.png.
std::string screenshotFileName(const std::tm& localTime);

} // namespace platform

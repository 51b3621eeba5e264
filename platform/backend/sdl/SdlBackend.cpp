#include "platform/backend/sdl/SdlBackend.h"

#include "platform/compose/Compose.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/Png.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace platform {

namespace {

// One frame of a 60 Hz display.
constexpr std::chrono::microseconds FrameInterval{16667};

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// A name for a new screenshot that no file in the current folder has yet: a second shot in
// the same second gets a number after the time.
std::string freeScreenshotName()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string base = screenshotFileName(local);
    std::string name = base;
    for (int n = 2; std::filesystem::exists(name); ++n)
        name = base.substr(0, base.size() - 4) + "-" + std::to_string(n) + ".png";
    return name;
}

// The program's icon on the window, for the title bar and the task bar (_NET_WM_ICON on X11).
// A window without it still works, so a failure is left alone.
void setWindowIcon(SDL_Window* window)
{
    constexpr int Size = 64;
    std::vector<std::uint32_t> pixels = drawIconArgb(Size);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), Size, Size, 32, Size * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr)
        return;
    SDL_SetWindowIcon(window, icon); // copies the pixels
    SDL_FreeSurface(icon);
}

} // namespace

std::string screenshotFileName(const std::tm& localTime)
{
    char name[64];
    std::strftime(name, sizeof name, "nimro-%Y%m%d-%H%M%S.png", &localTime);
    return name;
}

SdlBackend::SdlVideo::SdlVideo()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        fail("cannot start SDL video");
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const std::string reason = noDisplayReason(driver ? driver : "", requested ? requested : "");
    if (!reason.empty()) {
        SDL_Quit();
        throw std::runtime_error(reason);
    }
}

void SdlBackend::showError(const std::string& title, const std::string& message)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

SdlBackend::SdlVideo::~SdlVideo()
{
    SDL_Quit();
}

SdlBackend::SdlBackend(const std::string& title, int scale)
    : m_frame(FramePixels, 0xFF000000u), m_title(title),
      m_timeEvents(std::getenv("NIMRO_EVENT_TIMES") != nullptr)
{
    scale = std::max(scale, 1);
    // A hint of default priority gives way to the environment variable of the same name.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    // The software renderer draws into the window's surface; left to itself SDL would show that
    // surface through a GL texture again, loading the GL driver after all.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Closing the window is a request the program may answer with a question; only a signal
    // sends SDL_QUIT.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    m_window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    PlaneWidth * scale, PlaneHeight * scale, SDL_WINDOW_RESIZABLE));
    if (!m_window)
        fail("cannot open the window");
    m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, 0));
    if (!m_renderer)
        fail("cannot create the renderer");
    // Below one plane pixel per window pixel the integer scale would be 0 and show nothing.
    // Set after the renderer: a renderer may recreate the window, which forgets the limit.
    SDL_SetWindowMinimumSize(m_window.get(), PlaneWidth, PlaneHeight);
    setWindowIcon(m_window.get());
    SDL_RenderSetLogicalSize(m_renderer.get(), PlaneWidth, PlaneHeight);
    SDL_RenderSetIntegerScale(m_renderer.get(), SDL_TRUE);
    m_texture.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, PlaneWidth, PlaneHeight));
    if (!m_texture)
        fail("cannot create the texture");
    SDL_SetTextureScaleMode(m_texture.get(), SDL_ScaleModeNearest);
    SDL_StartTextInput();
    redraw();
}

SdlBackend::~SdlBackend()
{
    SDL_StopTextInput();
}

void SdlBackend::present(const GraphicsPlane& graphics, const TextPlane& text)
{
    composeFrame(graphics, text, m_frame);
    if (std::chrono::steady_clock::now() - m_lastShown < FrameInterval) {
        m_frameHeld = true;
        return;
    }
    redraw();
}

void SdlBackend::showHeldFrame()
{
    if (m_frameHeld)
        redraw();
}

// The frame is uploaded again on every redraw: it costs little and survives a renderer that
// lost its textures.
void SdlBackend::redraw()
{
    SDL_Renderer* renderer = m_renderer.get();
    SDL_UpdateTexture(m_texture.get(), nullptr, m_frame.data(),
                      PlaneWidth * static_cast<int>(sizeof(std::uint32_t)));
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, m_texture.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer);
    m_frameHeld = false;
    m_lastShown = std::chrono::steady_clock::now();
}

void SdlBackend::beginWaiting()
{
    if (m_handedAt) {
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - *m_handedAt;
        std::cerr << "event handled in " << took.count() << " ms\n";
        m_handedAt.reset();
    }
    showHeldFrame();
}

std::optional<Event> SdlBackend::handOver(std::optional<Event> event)
{
    if (event && m_timeEvents)
        m_handedAt = std::chrono::steady_clock::now();
    return event;
}

std::optional<Event> SdlBackend::waitEvent()
{
    beginWaiting();
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (auto handed = handle(event))
            return handOver(std::move(handed));
    }
    std::cerr << "SDL cannot deliver events: " << SDL_GetError() << '\n';
    return std::nullopt;
}

std::optional<Event> SdlBackend::waitEventFor(std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    beginWaiting();
    const auto deadline = Clock::now() + timeout;
    SDL_Event event;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        const int left_ms = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 1 << 30));
        if (!SDL_WaitEventTimeout(&event, left_ms))
            return std::nullopt;
        if (auto handed = handle(event))
            return handOver(std::move(handed));
        if (left_ms == 0)
            return std::nullopt;
    }
}

void SdlBackend::setTitle(const std::string& utf8Title)
{
    m_title = utf8Title;
    m_noteInTitle = false;
    showTitle(m_title);
}

// Xlib sets the UTF-8 title of a window only under a locale of that character set; the program
// keeps the C locale otherwise (setting it for good makes SDL wait for an input method).
void SdlBackend::showTitle(const std::string& utf8Title)
{
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "");
    SDL_SetWindowTitle(m_window.get(), utf8Title.c_str());
    std::setlocale(LC_CTYPE, previous.c_str());
}

std::optional<Event> SdlBackend::handle(const SDL_Event& event)
{
    Translation translation = m_input.translate(event);
    // A note in the title stays until the next key.
    if (m_noteInTitle && (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT) &&
        translation.action != HostAction::Screenshot) {
        m_noteInTitle = false;
        showTitle(m_title);
    }
    switch (translation.action) {
    case HostAction::ToggleFullScreen:
        toggleFullScreen();
        break;
    case HostAction::Screenshot:
        saveScreenshot();
        break;
    case HostAction::Redraw:
        redraw();
        break;
    case HostAction::None:
        break;
    }
    return std::move(translation.event);
}

void SdlBackend::toggleFullScreen()
{
    const bool full = SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(m_window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw();
}

void SdlBackend::saveScreenshot()
{
    const std::string name = freeScreenshotName();
    const std::string error = writeRgbPng(name, PlaneWidth, PlaneHeight, m_frame);
    const std::string note =
        error.empty() ? "screenshot written to " + name : "screenshot not written: " + error;
    std::cerr << note << '\n';
    showTitle(m_title + " \xE2\x80\x94 " + note);
    m_noteInTitle = true;
}

} // namespace platform

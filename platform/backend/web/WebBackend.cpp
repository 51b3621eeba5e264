#include "platform/backend/web/WebBackend.h"

#include "platform/compose/Compose.h"
#include "platform/graphics/GraphicsPlane.h"

#include <algorithm>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace platform {

namespace {

WebBackend* g_backend = nullptr;

// clang-format off
// The page (nimro-page.js) defines window.nimroPage with the canvas and the actions.
EM_JS(void, showFrame, (const std::uint8_t* rgba, int width, int height), {
    window.nimroPage.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, pageAction, (int action), { window.nimroPage.action(action); });

// What the page (and the browser test) knows of the program: whether it waits for input, how
// many events are queued, and how long it took for the last event before waiting again.
EM_JS(void, reportWaiting, (int waiting, int pending), {
    window.nimroPage.waiting = waiting != 0;
    window.nimroPage.pending = pending;
});

EM_JS(void, reportBusy, (double milliseconds), { window.nimroPage.lastBusyMs = milliseconds; });

// Waits until an event arrives, or for at most timeout milliseconds (none when negative): the
// browser wakes the program only for input, never to poll.
EM_ASYNC_JS(void, waitForInput, (double timeout), {
    await window.nimroPage.waitForInput(timeout);
});

EM_JS(void, wakeWaiter, (), { window.nimroPage.wake(); });

EM_JS(void, setPageTitle, (const char* title), { document.title = UTF8ToString(title); });

EM_JS(void, reportEnded, (), { window.nimroPage.ended(); });

// The page's storage (nimro-page.js): the folder in memory, each file also in IndexedDB.
EM_ASYNC_JS(int, storageOpen, (const char* folder, const char* samples), {
    return await window.nimroPage.storage.open(UTF8ToString(folder), UTF8ToString(samples));
});

EM_ASYNC_JS(int, storageFlush, (), { return await window.nimroPage.storage.flush(); });

EM_ASYNC_JS(void, storageRefresh, (), { await window.nimroPage.storage.refresh(); });

// clang-format on

std::uint8_t modifiersOf(EM_BOOL shift, EM_BOOL ctrl, EM_BOOL alt)
{
    std::uint8_t mods = ModNone;
    if (shift)
        mods |= ModShift;
    if (ctrl)
        mods |= ModCtrl;
    if (alt)
        mods |= ModAlt;
    return mods;
}

EM_BOOL handleTranslation(WebTranslation translation)
{
    if (translation.action != WebAction::None)
        pageAction(static_cast<int>(translation.action));
    if (translation.event)
        g_backend->push(std::move(*translation.event));
    return translation.consumed ? EM_TRUE : EM_FALSE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*)
{
    if (!g_backend)
        return EM_FALSE;
    const std::uint8_t mods = modifiersOf(e->shiftKey, e->ctrlKey, e->altKey);
    WebInputTranslator& input = g_backend->input();
    if (type == EMSCRIPTEN_EVENT_KEYDOWN)
        return handleTranslation(input.keyDown(e->key, mods, e->repeat != 0));
    return handleTranslation(input.keyUp(e->key, mods));
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*)
{
    if (g_backend)
        g_backend->input().focusLost();
    return EM_FALSE;
}

} // namespace

// Typed and composed text from the page's input element (UTF-8).
extern "C" EMSCRIPTEN_KEEPALIVE void nimro_web_text(const char* utf8)
{
    if (!g_backend)
        return;
    if (std::optional<Event> event = g_backend->input().text(utf8))
        g_backend->push(std::move(*event));
}

// A mouse or touch event from the page, already in plane pixels: kind 0 motion, 1 press,
// 2 release; button and buttons as in the DOM's MouseEvent; modifiers as the program's.
extern "C" EMSCRIPTEN_KEEPALIVE void nimro_web_mouse(int kind, int button, int buttons, int x,
                                                     int y, int modifiers)
{
    if (!g_backend)
        return;
    const MouseEvent::Kind kinds[] = {MouseEvent::Kind::Motion, MouseEvent::Kind::Press,
                                      MouseEvent::Kind::Release};
    if (kind < 0 || kind > 2)
        return;
    if (std::optional<Event> event = g_backend->input().mouse(
            kinds[kind], button, buttons, x, y, static_cast<std::uint8_t>(modifiers & 0xFF)))
        g_backend->push(std::move(*event));
}

namespace {

using KeyCallback = EM_BOOL (*)(int, const EmscriptenKeyboardEvent*, void*);
using FocusCallback = EM_BOOL (*)(int, const EmscriptenFocusEvent*, void*);

// Sets the browser's callbacks, or clears them with nullptr.
void setCallbacks(KeyCallback key, FocusCallback blur)
{
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, key);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, key);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, blur);
}

} // namespace

WebBackend::WebBackend()
    : m_frame(FramePixels, 0xFF000000u), m_rgba(FramePixels * 4, 0), m_takenAt(emscripten_get_now())
{
    g_backend = this;
    setCallbacks(onKey, onBlur);
}

WebBackend::~WebBackend()
{
    setCallbacks(nullptr, nullptr);
    g_backend = nullptr;
}

// The canvas changes only when the browser has its turn, so a present() keeps a copy of the
// planes, and the frame is composed once, from the last copy, when the program next waits.
void WebBackend::present(const GraphicsPlane& graphics, const TextPlane& text)
{
    m_graphics = graphics;
    m_text = text;
    m_changed = true;
}

void WebBackend::showChanges()
{
    if (!m_changed)
        return;
    m_changed = false;
    composeFrame(m_graphics, m_text, m_frame);
    // 0xFFRRGGBB values to the canvas's R, G, B, A bytes.
    std::uint8_t* out = m_rgba.data();
    for (const std::uint32_t pixel : m_frame) {
        out[0] = static_cast<std::uint8_t>(pixel >> 16);
        out[1] = static_cast<std::uint8_t>(pixel >> 8);
        out[2] = static_cast<std::uint8_t>(pixel);
        out[3] = 0xFF;
        out += 4;
    }
    showFrame(m_rgba.data(), PlaneWidth, PlaneHeight);
}

void WebBackend::push(Event event)
{
    m_events.push_back(std::move(event));
    reportWaiting(m_waiting ? 1 : 0, static_cast<int>(m_events.size()));
    wakeWaiter();
}

void WebBackend::setTitle(const std::string& utf8Title)
{
    setPageTitle(utf8Title.c_str());
}

std::optional<Event> WebBackend::take()
{
    if (m_events.empty())
        return std::nullopt;
    Event event = std::move(m_events.front());
    m_events.pop_front();
    m_waiting = false;
    m_takenAt = emscripten_get_now();
    reportWaiting(0, static_cast<int>(m_events.size()));
    return event;
}

// Waiting hands control back to the browser until an event arrives (or the time is up): the
// browser then delivers the input callbacks and draws the canvas, and an idle page does
// nothing at all.
std::optional<Event> WebBackend::waitEvent()
{
    for (;;) {
        if (std::optional<Event> event = take())
            return event;
        showChanges();
        if (!m_waiting) {
            m_waiting = true;
            reportBusy(emscripten_get_now() - m_takenAt);
            reportWaiting(1, 0);
        }
        waitForInput(-1);
    }
}

std::optional<Event> WebBackend::waitEventFor(std::chrono::milliseconds timeout)
{
    const double deadline = emscripten_get_now() + static_cast<double>(timeout.count());
    for (;;) {
        if (std::optional<Event> event = take())
            return event;
        showChanges();
        const double left = deadline - emscripten_get_now();
        if (left <= 0)
            return std::nullopt;
        waitForInput(left);
    }
}

bool openWebStorage(const std::string& folder, const std::string& samples)
{
    return storageOpen(folder.c_str(), samples.c_str()) != 0;
}

bool flushWebStorage()
{
    return storageFlush() != 0;
}

void refreshWebStorage()
{
    storageRefresh();
}

void reportProgramEnded()
{
    reportEnded();
}

} // namespace platform

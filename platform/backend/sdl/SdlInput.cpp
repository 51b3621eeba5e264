#include "platform/backend/sdl/SdlInput.h"

#include "platform/graphics/GraphicsPlane.h"
#include "platform/text/ShiftJisCodec.h"
#include "platform/text/Sjis.h"

#include <algorithm>

namespace platform {

namespace {

bool isAltKey(SDL_Keycode key)
{
    return key == SDLK_LALT || key == SDLK_RALT;
}

bool isModifierKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
        return true;
    default:
        return false;
    }
}

struct KeyName {
    SDL_Keycode code;
    Key key;
};

// Keys that mean the same whatever the modifiers and whether Num Lock is on.
constexpr KeyName FixedKeys[] = {
    {SDLK_RETURN, Key::Return},
    {SDLK_KP_ENTER, Key::Return},
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_TAB, Key::Tab},
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_DELETE, Key::Delete},
    {SDLK_INSERT, Key::Insert},
    {SDLK_SPACE, Key::Space},
    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},
    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},
    {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},
    {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_F1, Key::F1},
    {SDLK_F2, Key::F2},
    {SDLK_F3, Key::F3},
    {SDLK_F4, Key::F4},
    {SDLK_F5, Key::F5},
    {SDLK_F6, Key::F6},
    {SDLK_F7, Key::F7},
    {SDLK_F8, Key::F8},
    {SDLK_F9, Key::F9},
    {SDLK_F10, Key::Grph},
    {SDLK_F11, Key::F11},
    {SDLK_F12, Key::F12},
};

// The keypad's second meaning, used while Num Lock is off.
constexpr KeyName KeypadKeys[] = {
    {SDLK_KP_8, Key::Up},          {SDLK_KP_2, Key::Down},     {SDLK_KP_4, Key::Left},
    {SDLK_KP_6, Key::Right},       {SDLK_KP_7, Key::Home},     {SDLK_KP_1, Key::End},
    {SDLK_KP_9, Key::PageUp},      {SDLK_KP_3, Key::PageDown}, {SDLK_KP_0, Key::Insert},
    {SDLK_KP_PERIOD, Key::Delete},
};

template <std::size_t N> std::optional<Key> lookUp(const KeyName (&table)[N], SDL_Keycode code)
{
    for (const KeyName& entry : table) {
        if (entry.code == code)
            return entry.key;
    }
    return std::nullopt;
}

std::optional<MouseButton> translateButton(std::uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace

std::uint8_t translateModifiers(std::uint16_t sdlMods)
{
    std::uint8_t mods = ModNone;
    if (sdlMods & KMOD_SHIFT)
        mods |= ModShift;
    if (sdlMods & KMOD_CTRL)
        mods |= ModCtrl;
    if (sdlMods & KMOD_ALT)
        mods |= ModAlt;
    return mods;
}

std::optional<KeyEvent> translateKey(SDL_Keycode key, std::uint16_t sdlMods)
{
    const std::uint8_t mods = translateModifiers(sdlMods);
    std::optional<Key> named = lookUp(FixedKeys, key);
    if (!named && !(sdlMods & KMOD_NUM))
        named = lookUp(KeypadKeys, key);
    if (named)
        return KeyEvent{*named, 0, mods};
    const bool printable = key >= 0x21 && key <= 0x7E;
    if (printable && (mods & (ModCtrl | ModAlt)))
        return KeyEvent{Key::Character, static_cast<char>(key), mods};
    return std::nullopt;
}

std::optional<TextEvent> translateText(std::string_view utf8, std::uint16_t heldSdlMods)
{
    if (heldSdlMods & (KMOD_CTRL | KMOD_ALT))
        return std::nullopt;
    // A character Shift-JIS cannot hold is typed as "？", so that the user sees it did not go
    // in as typed; dropped, "PREC€" would silently become "PREC".
    static const std::string standIn = sjis("？");
    static ShiftJisCodec codec;
    std::string text = codec.toSjisShowing(utf8, standIn);
    if (text.empty())
        return std::nullopt;
    return TextEvent{std::move(text)};
}

int clampPlaneX(int x)
{
    return std::clamp(x, 0, PlaneWidth - 1);
}

int clampPlaneY(int y)
{
    return std::clamp(y, 0, PlaneHeight - 1);
}

bool insidePlane(int x, int y)
{
    return x >= 0 && x < PlaneWidth && y >= 0 && y < PlaneHeight;
}

std::string noDisplayReason(std::string_view driver, std::string_view requested)
{
    if ((driver != "offscreen" && driver != "dummy") || (!requested.empty() && requested == driver))
        return {};
    return "no display found (DISPLAY and WAYLAND_DISPLAY are unset or cannot be opened): "
           "Nimro10 needs a desktop";
}

Translation SdlInputTranslator::translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        return keyDown(event.key);
    case SDL_KEYUP:
        return keyUp(event.key);
    case SDL_TEXTINPUT:
        return {translateText(event.text.text, m_mods), HostAction::None};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return mouseButton(event.button);
    case SDL_MOUSEMOTION:
        return mouseMotion(event.motion);
    case SDL_WINDOWEVENT:
        return windowEvent(event.window);
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        return {std::nullopt, HostAction::Redraw};
    case SDL_QUIT:
        return {QuitEvent{}, HostAction::None};
    default:
        return {};
    }
}

Translation SdlInputTranslator::keyDown(const SDL_KeyboardEvent& key)
{
    const SDL_Keycode code = key.keysym.sym;
    m_mods = key.keysym.mod;
    if (isAltKey(code)) {
        if (!key.repeat)
            m_altAlone = true;
        return {};
    }
    if (isModifierKey(code))
        return {};
    m_altAlone = false;
    if (code == SDLK_F12)
        return {std::nullopt, key.repeat ? HostAction::None : HostAction::Screenshot};
    const bool isReturn = code == SDLK_RETURN || code == SDLK_KP_ENTER;
    if (isReturn && (m_mods & KMOD_ALT))
        return {std::nullopt, key.repeat ? HostAction::None : HostAction::ToggleFullScreen};
    if (auto translated = translateKey(code, m_mods))
        return {*translated, HostAction::None};
    return {};
}

Translation SdlInputTranslator::keyUp(const SDL_KeyboardEvent& key)
{
    m_mods = key.keysym.mod;
    if (!isAltKey(key.keysym.sym) || !m_altAlone)
        return {};
    m_altAlone = false;
    return {KeyEvent{Key::Grph, 0, translateModifiers(m_mods)}, HostAction::None};
}

Translation SdlInputTranslator::mouseButton(const SDL_MouseButtonEvent& button)
{
    const auto which = translateButton(button.button);
    if (!which)
        return {};
    m_altAlone = false;
    MouseEvent mouse;
    mouse.kind =
        button.type == SDL_MOUSEBUTTONDOWN ? MouseEvent::Kind::Press : MouseEvent::Kind::Release;
    // A press on the black border around the picture (a window that is no whole multiple of
    // 640 x 400, full screen) points at nothing; a release ends a drag wherever it happens.
    if (mouse.kind == MouseEvent::Kind::Press && !insidePlane(button.x, button.y))
        return {};
    mouse.button = *which;
    mouse.x_px = clampPlaneX(button.x);
    mouse.y_px = clampPlaneY(button.y);
    mouse.modifiers = translateModifiers(m_mods);
    mouse.clicks = button.clicks == 0 ? std::uint8_t{1} : button.clicks;
    return {mouse, HostAction::None};
}

// A motion event names the button held during the move, the left one first, or Left when
// none is held.
Translation SdlInputTranslator::mouseMotion(const SDL_MouseMotionEvent& motion) const
{
    MouseEvent mouse;
    mouse.kind = MouseEvent::Kind::Motion;
    if (!(motion.state & SDL_BUTTON_LMASK) && (motion.state & SDL_BUTTON_RMASK))
        mouse.button = MouseButton::Right;
    else if (!(motion.state & SDL_BUTTON_LMASK) && (motion.state & SDL_BUTTON_MMASK))
        mouse.button = MouseButton::Middle;
    mouse.x_px = clampPlaneX(motion.x);
    mouse.y_px = clampPlaneY(motion.y);
    mouse.modifiers = translateModifiers(m_mods);
    return {mouse, HostAction::None};
}

// Losing the focus forgets the modifiers: their releases go to another window.
Translation SdlInputTranslator::windowEvent(const SDL_WindowEvent& window)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        return {QuitEvent{true}, HostAction::None};
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_mods = KMOD_NONE;
        m_altAlone = false;
        return {};
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        return {std::nullopt, HostAction::Redraw};
    default:
        return {};
    }
}

} // namespace platform

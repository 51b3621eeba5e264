#pragma once

#include "platform/backend/Events.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Translation of the browser's input events into the program's events. It reads only the
// fields of the DOM events (KeyboardEvent.key, the modifier flags, typed text, mouse
// positions in plane pixels), so it builds and is tested on the desktop too.

// What the web back end does itself instead of handing an event to the program.
enum class WebAction : std::uint8_t {
    None,
    ToggleFullScreen, // Alt+Return
    Screenshot,       // F12
};

struct WebTranslation {
    std::optional<Event> event;
    WebAction action = WebAction::None;
    // True when the browser must not act on the event itself: every key the program or the
    // back end takes as a key. Keys that type text are left to the browser, whose input
    // method turns them into text (see text()).
    bool consumed = false;
};

// The KeyEvent for a key named by KeyboardEvent.key, or nullopt for keys the program does not
// see as keys: printable characters (they arrive as text), modifier keys, keys the program has
// no use for and every key with Ctrl, which the browser keeps for itself (F5, Ctrl+R, Ctrl+L,
// the zoom keys, F11...). " " sends Key::Space (and its text arrives as well). F10 sends
// Key::Grph.
std::optional<KeyEvent> translateWebKey(std::string_view key, std::uint8_t modifiers);

// Turns the browser's events into the program's events and the back end's own actions.
//
// GRPH is sent for F10 and for Alt on its own: a press and release of Alt with no other key
// and no mouse button pressed in between, sent when Alt is released.
class WebInputTranslator {
  public:
    WebTranslation keyDown(std::string_view key, std::uint8_t modifiers, bool repeat);
    WebTranslation keyUp(std::string_view key, std::uint8_t modifiers);
    // Text the browser's input method has committed (UTF-8), as Shift-JIS; nothing while Ctrl
    // or Alt is held or when no character of it fits Shift-JIS.
    std::optional<Event> text(std::string_view utf8) const;
    // A mouse event at a position in plane pixels (clamped to the plane); button is the DOM's
    // MouseEvent.button (0 left, 1 middle, 2 right), heldButtons its MouseEvent.buttons.
    std::optional<Event> mouse(MouseEvent::Kind kind, int button, int heldButtons, int x_px,
                               int y_px, std::uint8_t modifiers);
    // The page lost the focus: the releases of held keys go elsewhere.
    void focusLost();

  private:
    std::uint8_t m_mods = ModNone;
    bool m_altAlone = false;
};

} // namespace platform

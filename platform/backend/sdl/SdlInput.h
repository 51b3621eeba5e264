#pragma once

#include "platform/backend/Events.h"

#include <SDL.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Translation of SDL's input events into the program's events. Nothing here opens a window or
// calls into SDL: the functions only read SDL's event structures, so they can be tested
// without a display.

// What the SDL back end does itself instead of handing an event to the program.
enum class HostAction : std::uint8_t {
    None,
    ToggleFullScreen, // Alt+Return
    Screenshot,       // F12
    Redraw,           // the window was exposed, resized or lost its textures
};

struct Translation {
    std::optional<Event> event;
    HostAction action = HostAction::None;
};

// Shift, Ctrl and Alt of an SDL modifier state as Modifier bits.
std::uint8_t translateModifiers(std::uint16_t sdlMods);

// The KeyEvent for a key press, or nullopt for keys the program does not see as keys: letters,
// digits and punctuation pressed without Ctrl or Alt (they arrive as typed text), modifier
// keys, and keys the program has no use for. Space is sent as Key::Space, and its text " "
// arrives as typed text too. A key pressed with Ctrl or Alt whose key code is printable ASCII
// becomes Key::Character with that character (letters in lower case). F10 sends Key::Grph.
// With Num Lock off the keypad's keys send the cursor and editing keys printed on them.
std::optional<KeyEvent> translateKey(SDL_Keycode key, std::uint16_t sdlMods);

// Typed UTF-8 text as Shift-JIS, or nullopt when nothing is left: characters Shift-JIS cannot
// hold are dropped, and all text is dropped while Ctrl or Alt is held (SDL sends text for
// Alt+letter, which is a key, not typing).
std::optional<TextEvent> translateText(std::string_view utf8, std::uint16_t heldSdlMods);

// A mouse position in logical (plane) coordinates, clamped to the plane: SDL reports positions
// on the black border around the picture outside 0..639 and 0..399.
int clampPlaneX(int x);
int clampPlaneY(int y);
// True when a logical position lies on the picture, not on the border around it.
bool insidePlane(int x, int y);

// Why SDL's video driver `driver` shows nothing to the user, or "" when it shows a window. SDL
// falls back to its offscreen driver when it finds no display, and the program would then run
// unseen and never end; a driver the user asked for by name (SDL_VIDEODRIVER, `requested`) is
// taken as wanted.
std::string noDisplayReason(std::string_view driver, std::string_view requested);

// Turns the stream of SDL events into the program's events and the back end's own actions.
//
// The GRPH key of the original keyboard is sent for F10 and for Alt on its own: a press and
// release of Alt with no other key pressed and no mouse button pressed in between. It is sent
// when Alt is released, so Alt+letter, Alt+Return and Alt+click never send it.
//
// A button press on the border around the picture is dropped; releases and motions are
// clamped to the plane, so a drag that leaves the picture goes on along its edge.
//
// The translator keeps the modifier state of the last key event, which decides whether typed
// text is dropped and which modifiers a mouse event carries.
class SdlInputTranslator {
  public:
    Translation translate(const SDL_Event& event);

  private:
    Translation keyDown(const SDL_KeyboardEvent& key);
    Translation keyUp(const SDL_KeyboardEvent& key);
    Translation mouseButton(const SDL_MouseButtonEvent& button);
    Translation mouseMotion(const SDL_MouseMotionEvent& motion) const;
    Translation windowEvent(const SDL_WindowEvent& window);

    std::uint16_t m_mods = KMOD_NONE;
    bool m_altAlone = false;
};

} // namespace platform

#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace platform {

// Keys the program tells apart. Letters, digits and punctuation arrive as typed text
// (TextEvent); a KeyEvent with Key::Character carries the ASCII character of a key pressed
// together with Ctrl or Alt, or of a key whose text the host does not send.
enum class Key : std::uint8_t {
    Character,
    Return,
    Escape,
    Tab,
    Backspace,
    Delete,
    Insert,
    Space,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Grph, // the GRPH key of the original keyboard: Alt and F10 both send it
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F11,
    F12,
};

enum Modifier : std::uint8_t { ModNone = 0, ModShift = 1, ModCtrl = 2, ModAlt = 4 };

struct KeyEvent {
    Key key = Key::Character;
    char character = 0; // for Key::Character
    std::uint8_t modifiers = ModNone;
};

// Text typed by the user, already converted to Shift-JIS (a character it cannot hold is shown
// as "？", never dropped).
struct TextEvent {
    std::string sjis;
};

enum class MouseButton : std::uint8_t { Left, Right, Middle };

struct MouseEvent {
    enum class Kind : std::uint8_t { Press, Release, Motion } kind = Kind::Press;
    MouseButton button = MouseButton::Left;
    int x_px = 0; // plane pixels, 0..639
    int y_px = 0; // plane pixels, 0..399
    std::uint8_t modifiers = ModNone;
    std::uint8_t clicks = 1; // presses in quick succession at one place: 2 for a double click
    int column() const { return x_px / 8; }
    int row() const { return y_px / 16; }
};

// The user closed the window.
struct QuitEvent {};

using Event = std::variant<KeyEvent, TextEvent, MouseEvent, QuitEvent>;

} // namespace platform

#include "platform/backend/sdl/SdlInput.h"

#include "platform/text/Sjis.h"

#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <utility>
#include <vector>

namespace {

using namespace platform;

SDL_Event keyEvent(Uint32 type, SDL_Keycode key, Uint16 mods, bool repeat = false)
{
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mods;
    return e;
}
SDL_Event down(SDL_Keycode key, Uint16 mods = KMOD_NONE, bool repeat = false)
{
    return keyEvent(SDL_KEYDOWN, key, mods, repeat);
}
SDL_Event up(SDL_Keycode key, Uint16 mods = KMOD_NONE)
{
    return keyEvent(SDL_KEYUP, key, mods);
}
SDL_Event textInput(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

std::string describe(const Translation& t)
{
    std::string s = "action " + std::to_string(static_cast<int>(t.action)) + ", event ";
    if (!t.event)
        return s + "none";
    if (const auto* k = std::get_if<KeyEvent>(&*t.event))
        return s + "key " + std::to_string(static_cast<int>(k->key)) + " char " +
               std::to_string(k->character) + " mods " + std::to_string(k->modifiers);
    if (const auto* text = std::get_if<TextEvent>(&*t.event))
        return s + "text [" + sjisToUtf8(text->sjis) + "]";
    if (const auto* m = std::get_if<MouseEvent>(&*t.event))
        return s + "mouse kind " + std::to_string(static_cast<int>(m->kind)) + " button " +
               std::to_string(static_cast<int>(m->button)) + " at " + std::to_string(m->x_px) +
               "," + std::to_string(m->y_px) + " mods " + std::to_string(m->modifiers);
    return s + "quit";
}

std::string describe(const std::optional<KeyEvent>& k)
{
    return k ? describe(Translation{*k, HostAction::None}) : describe(Translation{});
}

TEST(SdlInput, KeysMapToTheProgramsKeysWithModifiers)
{
    struct Case {
        SDL_Keycode key;
        Uint16 mods;
        std::optional<KeyEvent> expected;
    };
    const Case cases[] = {
        {SDLK_RETURN, KMOD_NONE, KeyEvent{Key::Return, 0, ModNone}},
        {SDLK_KP_ENTER, KMOD_NUM, KeyEvent{Key::Return, 0, ModNone}},
        {SDLK_ESCAPE, KMOD_NONE, KeyEvent{Key::Escape, 0, ModNone}},
        {SDLK_TAB, KMOD_LSHIFT, KeyEvent{Key::Tab, 0, ModShift}},
        {SDLK_BACKSPACE, KMOD_NONE, KeyEvent{Key::Backspace, 0, ModNone}},
        {SDLK_DELETE, KMOD_NONE, KeyEvent{Key::Delete, 0, ModNone}},
        {SDLK_LEFT, KMOD_RCTRL, KeyEvent{Key::Left, 0, ModCtrl}},
        {SDLK_HOME, KMOD_NONE, KeyEvent{Key::Home, 0, ModNone}},
        {SDLK_END, KMOD_NONE, KeyEvent{Key::End, 0, ModNone}},
        {SDLK_PAGEUP, KMOD_NONE, KeyEvent{Key::PageUp, 0, ModNone}},
        {SDLK_PAGEDOWN, KMOD_NONE, KeyEvent{Key::PageDown, 0, ModNone}},
        {SDLK_SPACE, KMOD_NONE, KeyEvent{Key::Space, 0, ModNone}},
        {SDLK_F1, KMOD_NONE, KeyEvent{Key::F1, 0, ModNone}},
        {SDLK_F9, KMOD_NONE, KeyEvent{Key::F9, 0, ModNone}},
        {SDLK_F10, KMOD_NONE, KeyEvent{Key::Grph, 0, ModNone}},
        {SDLK_F11, KMOD_NONE, KeyEvent{Key::F11, 0, ModNone}},
        {SDLK_a, KMOD_NONE, std::nullopt},
        {SDLK_1, KMOD_LSHIFT, std::nullopt},
        {SDLK_c, KMOD_LCTRL, KeyEvent{Key::Character, 'c', ModCtrl}},
        {SDLK_f, KMOD_LALT, KeyEvent{Key::Character, 'f', ModAlt}},
        {SDLK_KP_8, KMOD_NONE, KeyEvent{Key::Up, 0, ModNone}},
        {SDLK_KP_8, KMOD_NUM, std::nullopt},
        {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto actual = translateKey(c.key, c.mods);
        const bool same = actual.has_value() == c.expected.has_value() &&
                          (!actual || (actual->key == c.expected->key &&
                                       actual->character == c.expected->character &&
                                       actual->modifiers == c.expected->modifiers));
        EXPECT_TRUE(same) << "key " << SDL_GetKeyName(c.key) << " mods " << c.mods << ": got "
                          << describe(actual) << ", expected " << describe(c.expected);
    }
}

TEST(SdlInput, TypedTextBecomesShiftJisWithAStandInAndIsDroppedUnderCtrlOrAlt)
{
    struct Case {
        const char* utf8;
        Uint16 held;
        std::optional<std::string> expected;
    };
    // clang-format off
    const Case cases[] = {
        {        "a",   KMOD_NONE,  std::string("a")},
        {        "A", KMOD_LSHIFT,  std::string("A")},
        {   "気圧",   KMOD_NONE,    sjis("気圧")},
        {"ｷｱﾂ",   KMOD_NONE, sjis("ｷｱﾂ")},
        {    "a€b",   KMOD_NONE, sjis("a？b")}, // the euro sign has no Shift-JIS code
        {      "€",   KMOD_NONE,      sjis("？")},
        {        "f",   KMOD_LALT,      std::nullopt},
        {        "c",  KMOD_RCTRL,      std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto actual = translateText(c.utf8, c.held);
        const bool same = actual.has_value() == c.expected.has_value() &&
                          (!actual || actual->sjis == *c.expected);
        EXPECT_TRUE(same) << "text [" << c.utf8 << "] held " << c.held;
    }
}

// The translator learns the held modifiers from the key events themselves.
TEST(SdlInput, TextAfterAltPressIsDroppedAndAfterReleaseKept)
{
    SdlInputTranslator input;
    input.translate(down(SDLK_LALT, KMOD_LALT));
    input.translate(down(SDLK_x, KMOD_LALT));
    EXPECT_FALSE(input.translate(textInput("x")).event);
    input.translate(up(SDLK_x, KMOD_LALT));
    input.translate(up(SDLK_LALT, KMOD_NONE));
    EXPECT_TRUE(input.translate(textInput("x")).event);
}

TEST(SdlInput, AltAloneSendsGrphOnReleaseButNotAfterAnotherKeyOrClick)
{
    struct Case {
        const char* name;
        std::vector<SDL_Event> before; // between Alt's press and its release
        bool grph;
    };
    const Case cases[] = {
        {"alone", {}, true},
        {"held with repeats", {down(SDLK_LALT, KMOD_LALT, true)}, true},
        {"Alt+letter", {down(SDLK_f, KMOD_LALT), up(SDLK_f, KMOD_LALT)}, false},
        {"Alt+Return", {down(SDLK_RETURN, KMOD_LALT), up(SDLK_RETURN, KMOD_LALT)}, false},
        {"Alt+click", {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5)}, false},
    };
    for (const Case& c : cases) {
        SdlInputTranslator input;
        input.translate(down(SDLK_LALT, KMOD_LALT));
        for (const SDL_Event& e : c.before)
            input.translate(e);
        const Translation release = input.translate(up(SDLK_LALT, KMOD_NONE));
        const bool grph = release.event && std::holds_alternative<KeyEvent>(*release.event) &&
                          std::get<KeyEvent>(*release.event).key == Key::Grph;
        EXPECT_EQ(grph, c.grph) << c.name << ": " << describe(release);
    }
}

TEST(SdlInput, HostKeysAreActionsAndNotPassedOn)
{
    struct Case {
        const char* name;
        SDL_Event event;
        HostAction action;
    };
    const Case cases[] = {
        {"F12", down(SDLK_F12), HostAction::Screenshot},
        {"F12 repeat", down(SDLK_F12, KMOD_NONE, true), HostAction::None},
        {"Alt+Return", down(SDLK_RETURN, KMOD_LALT), HostAction::ToggleFullScreen},
        {"Alt+keypad Enter", down(SDLK_KP_ENTER, KMOD_RALT), HostAction::ToggleFullScreen},
    };
    for (const Case& c : cases) {
        SdlInputTranslator input;
        const Translation t = input.translate(c.event);
        EXPECT_EQ(t.action, c.action) << c.name;
        EXPECT_FALSE(t.event) << c.name << ": " << describe(t);
    }
}

TEST(SdlInput, MousePositionsAreClampedToThePlane)
{
    struct Case {
        SDL_Event event;
        MouseEvent::Kind kind;
        MouseButton button;
        int x, y;
    };
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 700;
    motion.motion.y = 450;
    motion.motion.state = SDL_BUTTON_RMASK;
    const Case cases[] = {
        {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 320, 200), MouseEvent::Kind::Press,
         MouseButton::Left, 320, 200},
        {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, -3, -9), MouseEvent::Kind::Release,
         MouseButton::Right, 0, 0},
        {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 639, 399), MouseEvent::Kind::Press,
         MouseButton::Middle, 639, 399},
        {motion, MouseEvent::Kind::Motion, MouseButton::Right, 639, 399},
    };
    for (const Case& c : cases) {
        SdlInputTranslator input;
        const Translation t = input.translate(c.event);
        ASSERT_TRUE(t.event && std::holds_alternative<MouseEvent>(*t.event)) << describe(t);
        const auto& m = std::get<MouseEvent>(*t.event);
        EXPECT_TRUE(m.kind == c.kind && m.button == c.button && m.x_px == c.x && m.y_px == c.y)
            << describe(t);
    }
}

// The black border around the picture (a window that is no whole multiple of 640 x 400, full
// screen) is no part of the map or the menu bar: a press there reaches nothing. A drag begun on
// the picture goes on along its edge and ends where the button is let go.
TEST(SdlInput, PressesOnTheBorderAreDroppedAndADragLeavingThePictureIsClamped)
{
    const std::pair<int, int> outside[] = {
        {-1, 200}, {640, 200}, {320, -1}, {320, 400}, {-40, -110}, {700, 450}, {-1, 0},
    };
    for (const auto& [x, y] : outside)
        for (const Uint8 button :
             {Uint8{SDL_BUTTON_LEFT}, Uint8{SDL_BUTTON_RIGHT}, Uint8{SDL_BUTTON_MIDDLE}}) {
            SdlInputTranslator input;
            const Translation t = input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, button, x, y));
            EXPECT_FALSE(t.event) << x << ", " << y << ": " << describe(t);
        }

    SdlInputTranslator input;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = -30;
    motion.motion.y = 500;
    motion.motion.state = SDL_BUTTON_LMASK;
    const SDL_Event drag[] = {
        mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 399),
        motion,
        mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, -30, 500),
    };
    const MouseEvent::Kind kinds[] = {MouseEvent::Kind::Press, MouseEvent::Kind::Motion,
                                      MouseEvent::Kind::Release};
    for (std::size_t i = 0; i < std::size(drag); ++i) {
        const Translation t = input.translate(drag[i]);
        ASSERT_TRUE(t.event && std::holds_alternative<MouseEvent>(*t.event)) << i;
        const auto& m = std::get<MouseEvent>(*t.event);
        EXPECT_TRUE(m.kind == kinds[i] && m.x_px == 0 && m.y_px == 399) << describe(t);
    }
}

// Without a display SDL falls back to a driver that shows nothing; the program must then say so
// and end instead of running unseen. A driver asked for by name is what the user wants.
TEST(SdlInput, ADriverThatShowsNothingIsNoDisplayUnlessAskedFor)
{
    struct Case {
        const char* driver;
        const char* requested;
        bool display;
    };
    const Case cases[] = {
        {"x11", "", true},
        {"wayland", "", true},
        {"KMSDRM", "", true},
        {"offscreen", "", false},
        {"dummy", "", false},
        {"offscreen", "x11", false},
        {"offscreen", "offscreen", true},
        {"dummy", "dummy", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::noDisplayReason(c.driver, c.requested).empty(), c.display)
            << c.driver << " asked " << c.requested;
}

// A double click reaches the program as the second press of a pair, so that a file dialog can
// choose the file clicked twice.
TEST(SdlInput, PressesCarryTheirClickCount)
{
    for (const Uint8 clicks : {Uint8{1}, Uint8{2}}) {
        SDL_Event press = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
        press.button.clicks = clicks;
        SdlInputTranslator input;
        const Translation t = input.translate(press);
        ASSERT_TRUE(t.event && std::holds_alternative<MouseEvent>(*t.event));
        EXPECT_EQ(std::get<MouseEvent>(*t.event).clicks, clicks);
    }
}

// The window's close button may be answered with a question; a signal (SDL_QUIT) may not.
TEST(SdlInput, WindowCloseIsAQuitByTheUserAndASignalIsNot)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SdlInputTranslator input;
    const Translation bySignal = input.translate(quit);
    ASSERT_TRUE(bySignal.event && std::holds_alternative<QuitEvent>(*bySignal.event));
    EXPECT_FALSE(std::get<QuitEvent>(*bySignal.event).byUser);
    const Translation byUser = input.translate(close);
    ASSERT_TRUE(byUser.event && std::holds_alternative<QuitEvent>(*byUser.event));
    EXPECT_TRUE(std::get<QuitEvent>(*byUser.event).byUser);
}

} // namespace

// The web back end's translation of the browser's key, text and mouse events.

#include "platform/backend/web/WebInput.h"

#include "platform/text/Sjis.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

struct KeyCase {
    const char* key;
    std::uint8_t mods;
    std::optional<KeyEvent> expected;
};

TEST(WebInput, KeysAsTheProgramSeesThem)
{
    const KeyCase cases[] = {
        {"Enter", ModNone, KeyEvent{Key::Return, 0, ModNone}},
        {"Tab", ModShift, KeyEvent{Key::Tab, 0, ModShift}},
        {"ArrowUp", ModNone, KeyEvent{Key::Up, 0, ModNone}},
        {"PageDown", ModNone, KeyEvent{Key::PageDown, 0, ModNone}},
        {"F10", ModNone, KeyEvent{Key::Grph, 0, ModNone}},
        {"F4", ModNone, KeyEvent{Key::F4, 0, ModNone}},
        {"ArrowDown", ModAlt, KeyEvent{Key::Down, 0, ModAlt}},
        {" ", ModNone, KeyEvent{Key::Space, 0, ModNone}},
        {"a", ModNone, std::nullopt},
        {"A", ModCtrl, std::nullopt},
        {"x", ModAlt, std::nullopt},
        // The browser's own keys.
        {"F5", ModNone, std::nullopt},
        {"F11", ModNone, std::nullopt},
        {"Insert", ModNone, std::nullopt},
        {"r", ModCtrl, std::nullopt},
        {"+", ModCtrl, std::nullopt},
        {"Tab", ModCtrl, std::nullopt},
        {"あ", ModCtrl, std::nullopt},
        {"Shift", ModShift, std::nullopt},
        {"AudioVolumeUp", ModNone, std::nullopt},
    };
    for (const KeyCase& c : cases) {
        const auto got = translateWebKey(c.key, c.mods);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.key;
        if (got) {
            EXPECT_EQ(got->key, c.expected->key) << c.key;
            EXPECT_EQ(got->character, c.expected->character) << c.key;
            EXPECT_EQ(got->modifiers, c.expected->modifiers) << c.key;
        }
    }
}

TEST(WebInput, TypingKeysAreLeftToTheBrowserAndOthersAreKept)
{
    WebInputTranslator input;
    EXPECT_FALSE(input.keyDown("a", ModNone, false).consumed);
    EXPECT_FALSE(input.keyDown(" ", ModNone, false).consumed);       // its text still arrives
    EXPECT_FALSE(input.keyDown("Process", ModNone, false).consumed); // the input method's
    EXPECT_TRUE(input.keyDown("Tab", ModNone, false).consumed);
    EXPECT_TRUE(input.keyDown("Backspace", ModNone, false).consumed);
    EXPECT_TRUE(input.keyDown("F4", ModNone, false).consumed);
    for (const char* browserKey : {"F5", "F11", "F6", "Insert"})
        EXPECT_FALSE(input.keyDown(browserKey, ModNone, false).consumed) << browserKey;
    for (const char* browserKey : {"r", "l", "0", "-", "w"})
        EXPECT_FALSE(input.keyDown(browserKey, ModCtrl, false).consumed) << browserKey;
}

TEST(WebInput, AltAloneSendsGrphOnRelease)
{
    WebInputTranslator input;
    EXPECT_FALSE(input.keyDown("Alt", ModAlt, false).event);
    const auto released = input.keyUp("Alt", ModNone);
    ASSERT_TRUE(released.event);
    EXPECT_EQ(std::get<KeyEvent>(*released.event).key, Key::Grph);

    // Alt with a key, or with a click, is no GRPH.
    input.keyDown("Alt", ModAlt, false);
    input.keyDown("f", ModAlt, false);
    EXPECT_FALSE(input.keyUp("Alt", ModNone).event);
    input.keyDown("Alt", ModAlt, false);
    input.mouse(MouseEvent::Kind::Press, 0, 1, 10, 10, ModAlt);
    EXPECT_FALSE(input.keyUp("Alt", ModNone).event);
}

TEST(WebInput, BackEndKeys)
{
    WebInputTranslator input;
    const auto full = input.keyDown("Enter", ModAlt, false);
    EXPECT_EQ(full.action, WebAction::ToggleFullScreen);
    EXPECT_FALSE(full.event);
    EXPECT_EQ(input.keyDown("Enter", ModAlt, true).action, WebAction::None);
    EXPECT_EQ(input.keyDown("F12", ModNone, false).action, WebAction::Screenshot);
}

TEST(WebInput, TextIsShiftJisAndDroppedWhileCtrlOrAltIsHeld)
{
    WebInputTranslator input;
    const auto typed = input.text("日本");
    ASSERT_TRUE(typed);
    EXPECT_EQ(std::get<TextEvent>(*typed).sjis, sjis("日本"));
    EXPECT_FALSE(input.text("\xF0\x9F\x98\x80")); // nothing of it fits Shift-JIS
    input.keyDown("Control", ModCtrl, false);
    EXPECT_FALSE(input.text("c"));
    input.focusLost();
    EXPECT_TRUE(input.text("c"));
}

TEST(WebInput, MouseEventsAreClampedAndNameTheirButton)
{
    WebInputTranslator input;
    const auto press = input.mouse(MouseEvent::Kind::Press, 2, 2, 700, -3, ModShift);
    ASSERT_TRUE(press);
    const auto& mouse = std::get<MouseEvent>(*press);
    EXPECT_EQ(mouse.button, MouseButton::Right);
    EXPECT_EQ(mouse.x_px, 639);
    EXPECT_EQ(mouse.y_px, 0);
    EXPECT_EQ(mouse.modifiers, ModShift);
    const auto motion = input.mouse(MouseEvent::Kind::Motion, 0, 4, 5, 5, ModNone);
    EXPECT_EQ(std::get<MouseEvent>(*motion).button, MouseButton::Middle);
    EXPECT_FALSE(input.mouse(MouseEvent::Kind::Press, 3, 8, 5, 5, ModNone)); // a side button
}

} // namespace

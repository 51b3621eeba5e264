#include "platform/backend/web/WebInput.h"

#include "platform/graphics/GraphicsPlane.h"
#include "platform/text/Sjis.h"

#include <algorithm>

namespace platform {

namespace {

struct KeyName {
    std::string_view name;
    Key key;
};

// The keys the program uses, and no others: the browser keeps its own (F5, F11, Insert...).
constexpr KeyName NamedKeys[] = {
    {"Enter", Key::Return},   {"Escape", Key::Escape},
    {"Tab", Key::Tab},        {"Backspace", Key::Backspace},
    {"Delete", Key::Delete},  {" ", Key::Space},
    {"ArrowUp", Key::Up},     {"ArrowDown", Key::Down},
    {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
    {"Home", Key::Home},      {"End", Key::End},
    {"PageUp", Key::PageUp},  {"PageDown", Key::PageDown},
    {"F4", Key::F4},          {"F10", Key::Grph},
};

bool isModifierKey(std::string_view key)
{
    return key == "Shift" || key == "Control" || key == "Alt" || key == "AltGraph" ||
           key == "Meta" || key == "OS" || key == "CapsLock" || key == "NumLock" ||
           key == "ScrollLock";
}

// Keys the browser's input method is busy with.
bool isCompositionKey(std::string_view key)
{
    return key == "Process" || key == "Unidentified" || key == "Dead";
}

std::optional<MouseButton> translateButton(int button)
{
    switch (button) {
    case 0:
        return MouseButton::Left;
    case 1:
        return MouseButton::Middle;
    case 2:
        return MouseButton::Right;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<KeyEvent> translateWebKey(std::string_view key, std::uint8_t modifiers)
{
    // With Ctrl the browser's own keys (Ctrl+R, Ctrl+L, Ctrl+Tab...) stay the browser's.
    if (modifiers & ModCtrl)
        return std::nullopt;
    for (const KeyName& named : NamedKeys) {
        if (named.name == key)
            return KeyEvent{named.key, 0, modifiers};
    }
    return std::nullopt;
}

WebTranslation WebInputTranslator::keyDown(std::string_view key, std::uint8_t modifiers,
                                           bool repeat)
{
    m_mods = modifiers;
    if (key == "Alt") {
        if (!repeat)
            m_altAlone = true;
        return {std::nullopt, WebAction::None, true};
    }
    if (isModifierKey(key) || isCompositionKey(key))
        return {};
    m_altAlone = false;
    if (key == "F12")
        return {std::nullopt, repeat ? WebAction::None : WebAction::Screenshot, true};
    if (key == "Enter" && (modifiers & ModAlt))
        return {std::nullopt, repeat ? WebAction::None : WebAction::ToggleFullScreen, true};
    std::optional<KeyEvent> translated = translateWebKey(key, modifiers);
    if (!translated)
        return {};
    // Space types its text as well, so the browser still handles it.
    const bool typesText = translated->key == Key::Space && !(modifiers & (ModCtrl | ModAlt));
    return {*translated, WebAction::None, !typesText};
}

WebTranslation WebInputTranslator::keyUp(std::string_view key, std::uint8_t modifiers)
{
    m_mods = modifiers;
    if (key != "Alt" || !m_altAlone)
        return {};
    m_altAlone = false;
    return {KeyEvent{Key::Grph, 0, modifiers}, WebAction::None, true};
}

std::optional<Event> WebInputTranslator::text(std::string_view utf8) const
{
    if (m_mods & (ModCtrl | ModAlt))
        return std::nullopt;
    std::string sjisText = utf8ToSjisLossy(utf8);
    if (sjisText.empty())
        return std::nullopt;
    return TextEvent{std::move(sjisText)};
}

std::optional<Event> WebInputTranslator::mouse(MouseEvent::Kind kind, int button, int heldButtons,
                                               int x_px, int y_px, std::uint8_t modifiers)
{
    MouseEvent event;
    event.kind = kind;
    event.x_px = std::clamp(x_px, 0, PlaneWidth - 1);
    event.y_px = std::clamp(y_px, 0, PlaneHeight - 1);
    event.modifiers = modifiers;
    if (kind == MouseEvent::Kind::Motion) {
        // A motion names the button held, the left one first, or Left when none is held.
        if (!(heldButtons & 1) && (heldButtons & 2))
            event.button = MouseButton::Right;
        else if (!(heldButtons & 1) && (heldButtons & 4))
            event.button = MouseButton::Middle;
        return event;
    }
    const std::optional<MouseButton> which = translateButton(button);
    if (!which)
        return std::nullopt;
    m_altAlone = false;
    event.button = *which;
    return event;
}

void WebInputTranslator::focusLost()
{
    m_mods = ModNone;
    m_altAlone = false;
}

} // namespace platform

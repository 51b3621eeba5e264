#include "tools/replay_script.h"

#include "platform/text/ShiftJisCodec.h"
#include "platform/text/Sjis.h"

#include <charconv>
#include <map>
#include <optional>
#include <sstream>

namespace nimro10 {

namespace {

using platform::Event;
using platform::Key;
using platform::KeyEvent;
using platform::MouseButton;
using platform::MouseEvent;

const std::map<std::string, Key, std::less<>>& keyNames()
{
    static const std::map<std::string, Key, std::less<>> names = {
        {"tab", Key::Tab},
        {"return", Key::Return},
        {"enter", Key::Return},
        {"esc", Key::Escape},
        {"escape", Key::Escape},
        {"up", Key::Up},
        {"down", Key::Down},
        {"left", Key::Left},
        {"right", Key::Right},
        {"home", Key::Home},
        {"end", Key::End},
        {"pageup", Key::PageUp},
        {"pagedown", Key::PageDown},
        {"backspace", Key::Backspace},
        {"delete", Key::Delete},
        {"insert", Key::Insert},
        {"space", Key::Space},
        {"grph", Key::Grph},
        {"f1", Key::F1},
        {"f2", Key::F2},
        {"f3", Key::F3},
        {"f4", Key::F4},
        {"f5", Key::F5},
        {"f6", Key::F6},
        {"f7", Key::F7},
        {"f8", Key::F8},
        {"f9", Key::F9},
        {"f10", Key::Grph},
        {"f11", Key::F11},
        {"f12", Key::F12},
    };
    return names;
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<std::string> words(std::string_view s)
{
    std::vector<std::string> out;
    std::istringstream in{std::string(s)};
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

std::optional<int> number(const std::string& s)
{
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

// "key" items: a named key, or a single character sent as typed text.
std::optional<Event> keyItem(std::string name)
{
    std::uint8_t modifiers = platform::ModNone;
    for (;;) {
        const std::string l = lower(name);
        if (l.rfind("shift+", 0) == 0) {
            modifiers |= platform::ModShift;
            name = name.substr(6);
        } else if (l.rfind("ctrl+", 0) == 0) {
            modifiers |= platform::ModCtrl;
            name = name.substr(5);
        } else if (l.rfind("alt+", 0) == 0) {
            modifiers |= platform::ModAlt;
            name = name.substr(4);
        } else {
            break;
        }
    }
    if (const auto it = keyNames().find(lower(name)); it != keyNames().end())
        return KeyEvent{it->second, 0, modifiers};
    if (name.size() == 1 && static_cast<unsigned char>(name[0]) > 32 &&
        static_cast<unsigned char>(name[0]) < 127) {
        if (modifiers & (platform::ModCtrl | platform::ModAlt))
            return KeyEvent{Key::Character, name[0], modifiers};
        return platform::TextEvent{name};
    }
    return std::nullopt;
}

std::optional<MouseButton> buttonWord(const std::vector<std::string>& w, std::size_t at)
{
    if (w.size() <= at)
        return MouseButton::Left;
    const std::string b = lower(w[at]);
    if (b == "left")
        return MouseButton::Left;
    if (b == "right")
        return MouseButton::Right;
    if (b == "middle")
        return MouseButton::Middle;
    return std::nullopt;
}

// One line that holds an item, blank lines and comments passed over.
struct ScriptLine {
    int number;
    std::string_view text; // without its line end and leading blanks
};

std::vector<ScriptLine> itemLines(std::string_view script)
{
    std::vector<ScriptLine> lines;
    int number = 0;
    std::size_t start = 0;
    while (start < script.size() || (start == 0 && script.empty())) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos)
            end = script.size();
        std::string_view line = script.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos && line[first] != '#')
            lines.push_back({number, line.substr(first)});
        if (end == script.size())
            break;
    }
    return lines;
}

// A verb turns its line into items; it returns why the line is wrong, or nothing.
using Verb = std::optional<std::string> (*)(const ScriptLine& line,
                                            const std::vector<std::string>& w,
                                            std::vector<ScriptItem>& items);

std::optional<std::string> textVerb(const ScriptLine& line, const std::vector<std::string>&,
                                    std::vector<ScriptItem>& items)
{
    const std::string_view rest = line.text.size() > 5 ? line.text.substr(5) : std::string_view{};
    platform::ShiftJisCodec codec;
    platform::Conversion sjisText = codec.toSjis(rest);
    if (!sjisText)
        return "text holds \"" +
               std::string(rest.substr(sjisText.failedAt, sjisText.failedLength)) +
               "\", which Shift-JIS cannot hold";
    items.push_back({line.number, Event{platform::TextEvent{sjisText.text}}});
    return std::nullopt;
}

std::optional<std::string> keyVerb(const ScriptLine& line, const std::vector<std::string>& w,
                                   std::vector<ScriptItem>& items)
{
    if (w.size() != 2)
        return "key takes one name";
    const auto e = keyItem(w[1]);
    if (!e)
        return "unknown key \"" + w[1] + "\"";
    items.push_back({line.number, *e});
    return std::nullopt;
}

std::optional<std::string> screenshotVerb(const ScriptLine& line, const std::vector<std::string>& w,
                                          std::vector<ScriptItem>& items)
{
    if (w.size() != 2)
        return "screenshot takes one file name";
    items.push_back({line.number, ScreenshotItem{w[1]}});
    return std::nullopt;
}

std::optional<std::string> waitVerb(const ScriptLine& line, const std::vector<std::string>& w,
                                    std::vector<ScriptItem>& items)
{
    if (w.size() != 1)
        return "wait takes nothing";
    items.push_back({line.number, WaitItem{}});
    return std::nullopt;
}

// click, clickpx, doubleclick, press, release and move: a position in cells (pixels for clickpx)
// and a button.
std::optional<std::string> mouseVerb(const ScriptLine& line, const std::vector<std::string>& w,
                                     std::vector<ScriptItem>& items)
{
    const std::string verb = lower(w[0]);
    if (w.size() < 3)
        return verb + " takes a column and a row";
    const auto a = number(w[1]);
    const auto b = number(w[2]);
    const auto button = buttonWord(w, 3);
    if (!a || !b || !button || w.size() > 4)
        return "bad position or button in \"" + std::string(line.text) + "\"";
    const bool pixels = verb == "clickpx";
    const int x = pixels ? *a : *a * 8 + 4;
    const int y = pixels ? *b : *b * 16 + 8;
    if (x < 0 || x > 639 || y < 0 || y > 399)
        return "position outside the screen";
    auto push = [&](MouseEvent::Kind kind, std::uint8_t clicks = 1) {
        items.push_back(
            {line.number, Event{MouseEvent{kind, *button, x, y, platform::ModNone, clicks}}});
    };
    if (verb == "doubleclick") {
        push(MouseEvent::Kind::Press);
        push(MouseEvent::Kind::Release);
        push(MouseEvent::Kind::Press, 2);
        push(MouseEvent::Kind::Release, 2);
    }
    if (verb == "click" || verb == "clickpx" || verb == "press")
        push(MouseEvent::Kind::Press);
    if (verb == "click" || verb == "clickpx" || verb == "release")
        push(MouseEvent::Kind::Release);
    if (verb == "move")
        push(MouseEvent::Kind::Motion);
    return std::nullopt;
}

const std::map<std::string, Verb, std::less<>>& verbs()
{
    static const std::map<std::string, Verb, std::less<>> table = {
        {"text", textVerb},     {"key", keyVerb},     {"screenshot", screenshotVerb},
        {"wait", waitVerb},     {"click", mouseVerb}, {"doubleclick", mouseVerb},
        {"clickpx", mouseVerb}, {"press", mouseVerb}, {"release", mouseVerb},
        {"move", mouseVerb},
    };
    return table;
}

} // namespace

ScriptParse parseReplayScript(std::string_view script)
{
    ScriptParse result;
    for (const ScriptLine& line : itemLines(script)) {
        const auto w = words(line.text);
        const auto verb = verbs().find(lower(w[0]));
        std::optional<std::string> error = verb == verbs().end()
                                               ? "unknown command \"" + w[0] + "\""
                                               : verb->second(line, w, result.items);
        if (error) {
            result.error = "line " + std::to_string(line.number) + ": " + *error;
            result.items.clear();
            return result;
        }
    }
    return result;
}

} // namespace nimro10

#pragma once

#include "platform/Machine.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/text/Sjis.h"
#include "platform/text/TextDump.h"
#include "platform/ui/EventLoop.h"

#include <string>
#include <vector>

namespace uitest {

using platform::Event;
using platform::Key;

inline Event key(Key k, std::uint8_t modifiers = platform::ModNone)
{
    return platform::KeyEvent{k, 0, modifiers};
}

inline Event typed(const std::string& utf8)
{
    return platform::TextEvent{platform::sjis(utf8)};
}

inline platform::MouseEvent mouseAt(platform::MouseEvent::Kind kind, int row, int column,
                                    platform::MouseButton button = platform::MouseButton::Left)
{
    platform::MouseEvent m;
    m.kind = kind;
    m.button = button;
    m.x_px = column * 8 + 3;
    m.y_px = row * 16 + 7;
    return m;
}

// A press and release on the cell (row, column) of the screen.
inline std::vector<Event> click(int row, int column,
                                platform::MouseButton button = platform::MouseButton::Left)
{
    using Kind = platform::MouseEvent::Kind;
    return {mouseAt(Kind::Press, row, column, button), mouseAt(Kind::Release, row, column, button)};
}

// The text of a row of a plane as UTF-8 (line glyphs as box-drawing characters), trailing
// blanks dropped.
inline std::string rowText(const platform::TextPlane& plane, int r)
{
    const std::string dump = platform::dumpText(plane);
    std::size_t start = 0;
    for (int i = 0; i < r; ++i)
        start = dump.find('\n', start) + 1;
    return dump.substr(start, dump.find('\n', start) - start);
}

// The headless back end, keeping a copy of every text plane presented.
class RecordingBackend : public platform::HeadlessBackend {
  public:
    void present(const platform::GraphicsPlane& graphics, const platform::TextPlane& text) override
    {
        presented.push_back(text);
        HeadlessBackend::present(graphics, text);
    }
    std::vector<platform::TextPlane> presented;
};

// Joins groups of events into one script.
inline std::vector<Event> seq(std::initializer_list<std::vector<Event>> groups)
{
    std::vector<Event> all;
    for (const auto& g : groups)
        all.insert(all.end(), g.begin(), g.end());
    return all;
}

// A machine on the headless back end with an event loop over it.
struct Rig {
    RecordingBackend backend;
    platform::Machine machine{&backend};
    platform::ui::EventLoop loop{machine};

    void script(const std::vector<Event>& events) { backend.pushAll(events); }
    void script(std::initializer_list<std::vector<Event>> groups)
    {
        for (const auto& g : groups)
            backend.pushAll(g);
    }
    // Handles every queued event.
    void drain()
    {
        while (auto e = backend.waitEvent())
            loop.dispatch(*e);
    }
    // The text of a screen row as UTF-8, trailing blanks dropped.
    std::string row(int r) const { return rowText(machine.text, r); }
};

} // namespace uitest

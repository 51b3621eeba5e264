#pragma once

#include "platform/backend/Events.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nimro10 {

// The script language of nimro-replay, one item per line:
//
//   # a comment (blank lines are ignored too)
//   key NAME            a key press: Tab, Shift+Tab, Return, Esc, Up, Down, Left, Right, Home,
//                       End, PageUp, PageDown, Backspace, Delete, Insert, Space, GRPH, F1..F12,
//                       or a single letter or digit (sent as typed text); Shift+, Ctrl+ and
//                       Alt+ may stand before a name
//   text ANY TEXT       text typed in UTF-8 (everything after "text ")
//   click COL ROW [left|right]     a press and release at a text cell (from 0)
//   clickpx X Y [left|right]       a press and release at a pixel
//   doubleclick COL ROW [left|right] two clicks at a text cell, the second one a double click
//   press COL ROW [left|right] / release COL ROW [left|right] / move COL ROW
//                                  a press, a release or a motion alone (for dragging)
//   screenshot FILE.png            the composite picture as it is at this point
//
// A mouse item at a text cell points at the middle of the cell.
struct ScreenshotItem {
    std::string path;
};

struct ScriptItem {
    int line = 0;
    std::variant<platform::Event, ScreenshotItem> what;
};

struct ScriptParse {
    std::vector<ScriptItem> items;
    std::string error; // "line N: ..." when the script is malformed; empty when it parsed
};

ScriptParse parseReplayScript(std::string_view script);

} // namespace nimro10

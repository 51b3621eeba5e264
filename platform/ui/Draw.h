#pragma once

#include "platform/text/TextPlane.h"
#include "platform/ui/Control.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// The engine's look. Frames are drawn with the half-width line-drawing glyphs of the text
// plane (the box-drawing characters of Shift-JIS are full-width, and controls have odd widths).
constexpr Style FieldStyle{15, true};     // edit lines and list interiors: black on white
constexpr Style ButtonStyle{15, true};    // button faces
constexpr Style HighlightStyle{14, true}; // focus mark, selected rows, open menu entries
constexpr Style MenuStyle{7, true};       // menu bar and drop-downs: black on light grey
constexpr Style TrackStyle{7, true};      // scroll bar track: a light shade on light grey

// The style of a form's own cells: reversed in its background colour, or white text on the
// transparent background.
Style formStyleFor(std::uint8_t background);

// A frame around the rectangle (screen cells), corners included.
void drawFrame(TextPlane& text, Rect r, Style style);

// A horizontal line across a frame `width` cells wide, joined to its sides: ├───┤.
void drawDivider(TextPlane& text, int row, int column, int width, Style style);

// Where a centred modal box goes and what it shows: the first `maxRows` lines of its text (a
// line wider than the screen allows continued in the next), in a box as wide as the widest line,
// the title with two blanks either side or `minimumInner`, within the screen. The box is `inner` +
// 4 columns wide (frame and a margin each side) and `extraRows` taller than its lines.
struct BoxLayout {
    Rect bounds;
    int inner = 0;    // columns inside the margins
    int rows = 0;     // lines shown
    std::string text; // those lines, each ended by CR LF
};
BoxLayout layoutBox(std::string_view sjisText, std::string_view sjisTitle, int maxRows,
                    int minimumInner, int extraRows);

// Writes text cut to `width` bytes (never half a character) and padded with blanks to `width`.
void writeField(TextPlane& text, int row, int column, std::string_view sjisText, int width,
                Style style);

// Text centred in `width` bytes, padded with blanks.
void writeCentred(TextPlane& text, int row, int column, std::string_view sjisText, int width,
                  Style style);

// Splits a text at CR LF (a lone LF also ends a line); a final line end adds no empty line.
std::vector<std::string> splitLines(std::string_view text);

// Copies every cell of `from` onto `to` through the plane's own writes.
void copyPlane(TextPlane& to, const TextPlane& from);

} // namespace platform::ui

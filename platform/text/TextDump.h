#pragma once

#include "platform/text/TextPlane.h"

#include <string>

namespace platform {

// The 25 rows of the text plane as UTF-8 text, each row ended by '\n'. A full-width character
// appears once; trailing half-width blanks of a row are dropped. The byte 0x5C reads as a
// backslash, as code page 932 converts it. A byte that is no character (a control byte, or a
// lead byte left alone) reads as U+FFFD. A line-drawing cell reads as the Unicode character it
// looks like (─ │ ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼ ░ ▲ ▼).
std::string dumpText(const TextPlane& text);

// The attributes of the text plane as 25 rows of 80 characters, one per cell, each row ended
// by '\n'. A cell shows its colour as a lower-case hex digit 0..9, a..f; a reversed cell shows
// an upper-case letter counted from A for colour 0 (H is reversed light grey, P reversed white).
std::string dumpAttributes(const TextPlane& text);

} // namespace platform

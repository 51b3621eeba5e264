#pragma once

#include "platform/dosfs/FileSystem.h"

#include <string>
#include <string_view>

namespace nimro10 {

// The text of an observation or isobar file as the readers take it: Shift-JIS, without the
// end-of-file mark. A file written in UTF-8 (with or without its byte order mark) is the same
// text and is converted; the program itself always writes Shift-JIS. A file that is valid
// UTF-8 and holds a byte above 0x7F is taken as UTF-8: no file the program writes is one,
// since every Shift-JIS title and entry name begins with a byte no UTF-8 text can begin a
// character with. A failure's message (Shift-JIS) says what is wrong: no text at all, UTF-16,
// or the line of a character Shift-JIS cannot hold.
platform::dosfs::Status shiftJisText(std::string_view bytes, std::string& text);

// True when the bytes can be a Shift-JIS text file: no control bytes but CR, LF and tab, and
// every two-byte character whole.
bool looksLikeText(std::string_view bytes);

// The bytes of a text file without the end-of-file mark (Ctrl-Z, 0x1A) that DOS editors put
// after the last line; a mark followed by anything else stays (and the file is no text).
std::string_view withoutEndOfFileMark(std::string_view bytes);

} // namespace nimro10

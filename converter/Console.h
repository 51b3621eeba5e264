#pragma once

#include "platform/text/ShiftJisCodec.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace oskra {

// The terminal the converter talks to. Its texts are Shift-JIS inside the program; they are
// shown in the terminal's own encoding, and typed lines are converted back to Shift-JIS. What
// is printed is buffered and reaches the terminal when a question waits for its answer, on
// flush(), or when the program ends, so that the progress lines of a run cost a few writes.
class Console {
  public:
    // terminalCodeset is an iconv encoding name ("UTF-8", "EUC-JP", "CP932"); an empty or
    // plain-ASCII name, or one iconv does not know, means UTF-8.
    Console(std::istream& in, std::ostream& out, std::string_view terminalCodeset);

    // Prints a Shift-JIS text without a line end. A byte sequence that is no character, or a
    // character the terminal cannot show, is printed as "?".
    void print(std::string_view sjisText);
    // Prints a Shift-JIS text and a line end.
    void printLine(std::string_view sjisText);
    // Sends what is printed to the terminal now.
    void flush();
    // Shows the question followed by "? " and reads one line, with surrounding blanks (and a
    // CR of a CR LF line end) dropped, converted to Shift-JIS. When the input ends before
    // anything is read, the answer has ended set. A line holding a character that Shift-JIS
    // cannot hold (or a byte that is no character) comes back as a failed conversion.
    struct Answer {
        bool ended = false;        // the input ended: there is no answer
        platform::Conversion line; // the answer in Shift-JIS, or where it failed
        std::string typed;         // the line as typed, in the terminal's encoding
    };
    Answer ask(std::string_view sjisQuestion);

    // A text in the terminal's encoding (a command-line argument) as Shift-JIS, or where it
    // holds a character that Shift-JIS cannot.
    platform::Conversion fromTerminal(std::string_view terminalText);

    // Prints a text in the terminal's own encoding as it was typed, control characters shown
    // as ^ and a letter (ESC as ^[), so that nothing typed is obeyed by the terminal.
    void printTyped(std::string_view terminalText);

  private:
    std::istream& m_in;
    std::ostream& m_out;
    platform::ShiftJisCodec m_codec;
};

// The encoding name the terminal uses according to the locale (LC_CTYPE as set by the caller
// with setlocale), mapped to UTF-8 when the locale names plain ASCII or nothing.
std::string terminalCodeset();

} // namespace oskra

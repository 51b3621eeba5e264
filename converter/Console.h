#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace oskra {

// The terminal the converter talks to. Its texts are Shift-JIS inside the program; they are
// shown in the terminal's own encoding, and typed lines are converted back to Shift-JIS.
class Console {
  public:
    // terminalCodeset is an iconv encoding name ("UTF-8", "EUC-JP", "CP932"); an empty or
    // plain-ASCII name, or one iconv does not know, means UTF-8.
    Console(std::istream& in, std::ostream& out, std::string_view terminalCodeset);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Prints a Shift-JIS text without a line end.
    void print(std::string_view sjisText);
    // Prints a Shift-JIS text and a line end.
    void printLine(std::string_view sjisText);
    // Shows the question followed by "? " and reads one line, returned in Shift-JIS with
    // surrounding blanks (and a CR of a CR LF line end) dropped. nullopt when the input ended.
    std::optional<std::string> ask(std::string_view sjisQuestion);

    // A text in the terminal's encoding (a command-line argument) as Shift-JIS.
    std::string fromTerminal(std::string_view terminalText);

  private:
    std::string convert(void* descriptor, std::string_view text);

    std::istream& m_in;
    std::ostream& m_out;
    void* m_toTerminal;
    void* m_fromTerminal;
};

// The encoding name the terminal uses according to the locale (LC_CTYPE as set by the caller
// with setlocale), mapped to UTF-8 when the locale names plain ASCII or nothing.
std::string terminalCodeset();

} // namespace oskra

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reads a text file as a stream of fields. A field is the text up to the next "," or the end
// of the line; leading blanks are skipped and trailing blanks (ASCII and the full-width blank
// of Shift-JIS) are dropped; an empty line is one empty field; reading runs on across line
// ends. Line ends are CR LF, LF or a lone CR.
//
// Invariant: the reader never reads past the view it was given.
class FieldReader {
  public:
    explicit FieldReader(std::string_view data) : m_data(data) {}

    // The next field, or nullopt when the data has ended (the file ended early).
    std::optional<std::string> next();

    // True when no further field can be read.
    bool atEnd() const { return m_pos >= m_data.size() && !m_pendingEmpty; }

    // The line (from 1) of the field read last; 0 before the first.
    std::size_t lineOfLastField() const { return m_lastLine; }

    // True when the field read last is the empty one after a "," that ends the data with no
    // line end: the mark of a file cut off right after a comma.
    bool lastFieldCutOff() const { return m_lastCutOff; }

  private:
    std::string_view m_data;
    std::size_t m_pos = 0;
    std::size_t m_line = 1; // the line m_pos lies on
    std::size_t m_lastLine = 0;
    bool m_pendingEmpty = false; // a "," just ended the previous field at the very end
    bool m_lastCutOff = false;
};

// Drops trailing ASCII blanks and trailing full-width blanks (0x81 0x40) of a Shift-JIS text.
std::string trimTrailingBlanks(std::string_view text);

} // namespace platform

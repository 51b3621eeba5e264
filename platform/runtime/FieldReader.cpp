#include "platform/runtime/FieldReader.h"

#include "platform/text/Sjis.h"

namespace platform {

std::string trimTrailingBlanks(std::string_view text)
{
    // Walk the characters from the start so that a trail byte 0x40 is never taken for a blank.
    std::size_t keep = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t len = sjisCharLength(text, i);
        const bool asciiBlank = len == 1 && (text[i] == ' ' || text[i] == '\t');
        const bool wideBlank = len == 2 && static_cast<unsigned char>(text[i]) == 0x81 &&
                               static_cast<unsigned char>(text[i + 1]) == 0x40;
        i += len;
        if (!asciiBlank && !wideBlank)
            keep = i;
    }
    return std::string(text.substr(0, keep));
}

std::optional<std::string> FieldReader::next()
{
    if (m_pos >= m_data.size()) {
        if (!m_pendingEmpty)
            return std::nullopt;
        m_pendingEmpty = false;
        m_lastCutOff = true;
        m_lastLine = m_line;
        return std::string();
    }
    m_pendingEmpty = false;
    m_lastCutOff = false;
    m_lastLine = m_line;
    while (m_pos < m_data.size() && (m_data[m_pos] == ' ' || m_data[m_pos] == '\t'))
        ++m_pos;
    const std::size_t start = m_pos;
    std::size_t i = m_pos;
    while (i < m_data.size()) {
        const char c = m_data[i];
        if (c == ',' || c == '\r' || c == '\n')
            break;
        i += sjisCharLength(m_data, i);
    }
    if (i > m_data.size())
        i = m_data.size();
    std::string field = trimTrailingBlanks(m_data.substr(start, i - start));
    if (i < m_data.size()) {
        const char c = m_data[i];
        ++i;
        if (c == ',') {
            m_pendingEmpty = i >= m_data.size();
        } else {
            if (c == '\r' && i < m_data.size() && m_data[i] == '\n')
                ++i;
            ++m_line;
        }
    }
    m_pos = i;
    return field;
}

} // namespace platform

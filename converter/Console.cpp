#include "converter/Console.h"

#include <langinfo.h>
#include <stdexcept>

namespace oskra {

namespace {

std::string normalisedCodeset(std::string_view codeset)
{
    if (codeset.empty() || codeset == "ANSI_X3.4-1968" || codeset == "ASCII" ||
        codeset == "US-ASCII" || codeset == "C")
        return "UTF-8";
    return std::string(codeset);
}

// The codec for the terminal; an encoding iconv does not know is taken for UTF-8.
platform::ShiftJisCodec terminalCodec(std::string_view codeset)
{
    const std::string terminal = normalisedCodeset(codeset);
    try {
        return platform::ShiftJisCodec(terminal);
    } catch (const std::runtime_error&) {
        return platform::ShiftJisCodec("UTF-8");
    }
}

std::string trimmed(std::string line)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && isBlank(line.back()))
        line.pop_back();
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    return line.substr(start);
}

} // namespace

std::string terminalCodeset()
{
    return normalisedCodeset(nl_langinfo(CODESET));
}

Console::Console(std::istream& in, std::ostream& out, std::string_view codeset)
    : m_in(in), m_out(out), m_codec(terminalCodec(codeset))
{
}

void Console::print(std::string_view sjisText)
{
    m_out << m_codec.fromSjisShowing(sjisText, "?");
}

void Console::printLine(std::string_view sjisText)
{
    print(sjisText);
    m_out << '\n';
}

void Console::flush()
{
    m_out.flush();
}

platform::Conversion Console::fromTerminal(std::string_view terminalText)
{
    return m_codec.toSjis(terminalText);
}

void Console::printTyped(std::string_view terminalText)
{
    for (const char c : terminalText) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            m_out << '^' << static_cast<char>(byte ^ 0x40);
        else
            m_out << c;
    }
}

Console::Answer Console::ask(std::string_view sjisQuestion)
{
    print(sjisQuestion);
    print("? ");
    // Everything printed so far is shown before the answer is awaited.
    flush();
    Answer answer;
    std::string line;
    if (!std::getline(m_in, line)) {
        m_out << '\n';
        answer.ended = true;
        return answer;
    }
    answer.typed = trimmed(std::move(line));
    answer.line = m_codec.toSjis(answer.typed);
    return answer;
}

} // namespace oskra

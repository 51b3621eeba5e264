#include "converter/Console.h"

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>
#include <stdexcept>

namespace oskra {

namespace {

constexpr const char* ProgramEncoding = "CP932";

std::string normalisedCodeset(std::string_view codeset)
{
    if (codeset.empty() || codeset == "ANSI_X3.4-1968" || codeset == "ASCII" ||
        codeset == "US-ASCII" || codeset == "C")
        return "UTF-8";
    return std::string(codeset);
}

bool convertible(const std::string& codeset)
{
    const iconv_t cd = iconv_open(codeset.c_str(), ProgramEncoding);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

iconv_t openDescriptor(const std::string& to, const std::string& from)
{
    const iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv cannot convert from " + from + " to " + to);
    return cd;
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
    : m_in(in), m_out(out)
{
    // An encoding iconv does not know is taken for UTF-8.
    std::string terminal = normalisedCodeset(codeset);
    if (!convertible(terminal))
        terminal = "UTF-8";
    m_toTerminal = openDescriptor(terminal, ProgramEncoding);
    m_fromTerminal = openDescriptor(ProgramEncoding, terminal);
}

Console::~Console()
{
    iconv_close(static_cast<iconv_t>(m_toTerminal));
    iconv_close(static_cast<iconv_t>(m_fromTerminal));
}

// Converts a whole text; a character the target cannot hold, or a malformed byte, is dropped.
std::string Console::convert(void* descriptor, std::string_view text)
{
    const auto cd = static_cast<iconv_t>(descriptor);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string result;
    char* inPtr = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[512];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        result.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ++inPtr;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return result;
}

void Console::print(std::string_view sjisText)
{
    m_out << convert(m_toTerminal, sjisText);
    m_out.flush();
}

void Console::printLine(std::string_view sjisText)
{
    print(sjisText);
    m_out << '\n';
    m_out.flush();
}

std::string Console::fromTerminal(std::string_view terminalText)
{
    return convert(m_fromTerminal, terminalText);
}

std::optional<std::string> Console::ask(std::string_view sjisQuestion)
{
    print(sjisQuestion);
    print("? ");
    std::string line;
    if (!std::getline(m_in, line)) {
        m_out << '\n';
        return std::nullopt;
    }
    return trimmed(convert(m_fromTerminal, line));
}

} // namespace oskra

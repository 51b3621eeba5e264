#include "platform/text/Sjis.h"

#ifdef NIMRO_CP932_TABLES
#include "platform/text/Cp932Table.h"
#endif

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace platform {

std::size_t sjisPreviousChar(std::string_view s, std::size_t i)
{
    std::size_t pos = 0;
    std::size_t last = 0;
    while (pos < i) {
        last = pos;
        pos += sjisCharLength(s, pos);
    }
    return last;
}

std::string sjisCut(std::string_view s, std::size_t n)
{
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t len = sjisCharLength(s, pos);
        if (pos + len > n)
            break;
        pos += len;
    }
    return std::string(s.substr(0, pos));
}

namespace {

#ifdef NIMRO_CP932_TABLES
using Converter = Cp932Converter;
#else
class Converter {
  public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " +
                                     to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    enum class OnBad { Fail, Skip, Replace };

    // Converts the whole input; returns false when a character could not be converted and
    // the policy is Fail.
    bool convert(std::string_view in, std::string& out, OnBad policy, std::string_view replacement,
                 std::size_t badStep)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        out.clear();
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char buffer[256];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t r = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (r != static_cast<std::size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: a character that cannot be converted, or a cut sequence.
            if (policy == OnBad::Fail)
                return false;
            if (policy == OnBad::Replace)
                out += replacement;
            const std::size_t step = std::min(inLeft, badStep == 0 ? utf8Length(*inPtr) : badStep);
            inPtr += step;
            inLeft -= step;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return true;
    }

  private:
    static std::size_t utf8Length(char lead)
    {
        const auto c = static_cast<unsigned char>(lead);
        if (c < 0x80)
            return 1;
        if (c >= 0xF0)
            return 4;
        if (c >= 0xE0)
            return 3;
        if (c >= 0xC0)
            return 2;
        return 1;
    }
    iconv_t m_cd;
};
#endif

Converter& toSjis()
{
    static Converter converter("CP932", "UTF-8");
    return converter;
}

Converter& fromSjis()
{
    static Converter converter("UTF-8", "CP932");
    return converter;
}

} // namespace

std::string sjis(std::string_view utf8)
{
    std::string out;
    if (!toSjis().convert(utf8, out, Converter::OnBad::Fail, {}, 0))
        throw std::invalid_argument("text cannot be written in Shift-JIS: " + std::string(utf8));
    return out;
}

std::string utf8ToSjisLossy(std::string_view utf8)
{
    std::string out;
    toSjis().convert(utf8, out, Converter::OnBad::Skip, {}, 0);
    return out;
}

bool utf8ToSjisExact(std::string_view utf8, std::string& out)
{
    std::string converted;
    if (!toSjis().convert(utf8, converted, Converter::OnBad::Fail, {}, 0))
        return false;
    out = std::move(converted);
    return true;
}

std::string sjisToUtf8(std::string_view sjisText)
{
    std::string out;
    fromSjis().convert(sjisText, out, Converter::OnBad::Replace, "\xEF\xBF\xBD", 1);
    return out;
}

} // namespace platform

#include "platform/text/Sjis.h"

#include "platform/text/ShiftJisCodec.h"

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

// The conversions between UTF-8 and Shift-JIS of text from outside, opened once.
ShiftJisCodec& utf8Codec()
{
    static ShiftJisCodec codec("UTF-8");
    return codec;
}

// The program's own texts go through the code page 932 tables, which are made from the C
// library's converter when the program is built and convert byte for byte as it does: a start
// then needs no converter loaded until text from outside comes.
ShiftJisCodec& ownTextCodec()
{
    static ShiftJisCodec codec = ShiftJisCodec::withTables();
    return codec;
}

} // namespace

std::string sjis(std::string_view utf8)
{
    Conversion converted = ownTextCodec().toSjis(utf8);
    if (!converted)
        throw std::invalid_argument("text cannot be written in Shift-JIS: " + std::string(utf8));
    return std::move(converted.text);
}

std::string utf8ToSjisLossy(std::string_view utf8)
{
    return utf8Codec().toSjisShowing(utf8, "");
}

bool utf8ToSjisExact(std::string_view utf8, std::string& out)
{
    Conversion converted = utf8Codec().toSjis(utf8);
    if (!converted)
        return false;
    out = std::move(converted.text);
    return true;
}

std::string sjisToUtf8(std::string_view sjisText)
{
    return utf8Codec().fromSjisShowing(sjisText, "\xEF\xBF\xBD");
}

} // namespace platform

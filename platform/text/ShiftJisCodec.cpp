#include "platform/text/ShiftJisCodec.h"

#include "platform/text/Cp932Table.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <optional>
#include <stdexcept>

namespace platform {

namespace {

constexpr const char* SjisEncoding = "CP932";

// Where the C library has no CP932 converter (the web build), the generated tables serve.
#ifdef NIMRO_CP932_TABLES
constexpr bool UseTables = true;
#else
constexpr bool UseTables = false;
#endif

bool isUtf8Name(std::string_view name)
{
    std::string upper;
    for (const char c : name)
        if (c != '-' && c != '_')
            upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return upper == "UTF8";
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

std::size_t utf8SequenceLength(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 1;
    }
    if (i + length > text.size())
        return 1;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high)
        return 1;
    for (std::size_t k = 2; k < length; ++k)
        if (!isContinuation(static_cast<unsigned char>(text[i + k])))
            return 1;
    return length;
}

// One direction of conversion: over an iconv descriptor, which it owns, or over the generated
// code page 932 tables where the C library has no CP932 converter. Between UTF-8 and Shift-JIS
// the descriptor is opened when the first character beyond ASCII comes (ASCII is the same in
// both, so most file names and numbers never need it), and should the C library have no
// converter then, the tables take over.
class ShiftJisCodec::Direction {
  public:
    enum class Opening { Now, WhenNeeded };
    Direction(const std::string& to, const std::string& from, Opening opening)
        : m_to(to), m_from(from), m_asciiPassesThrough(opening == Opening::WhenNeeded)
    {
        if (opening == Opening::Now && !open())
            throw std::runtime_error("iconv cannot convert from " + from + " to " + to);
    }
    explicit Direction(Cp932Converter table) : m_table(table), m_asciiPassesThrough(true) {}
    ~Direction()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Direction(const Direction&) = delete;
    Direction& operator=(const Direction&) = delete;

    // Converts the whole input. A character that cannot be converted ends a strict
    // conversion (standIn is null) with its place; otherwise it is replaced by *standIn.
    // badLength gives the length of the bad character at an offset.
    template <typename BadLength>
    Conversion convert(std::string_view in, const std::string_view* standIn, BadLength badLength)
    {
        Conversion result;
        std::size_t at = 0;
        while (at < in.size()) {
            at += passAscii(in.substr(at), result.text);
            if (at == in.size())
                break;
            if (!m_table && m_cd == reinterpret_cast<iconv_t>(-1) && !open())
                m_table = Cp932Converter(m_to == SjisEncoding ? Cp932Converter::Way::ToCp932
                                                              : Cp932Converter::Way::FromCp932);
            at += m_table ? convertByTable(in.substr(at), result.text)
                          : convertByIconv(in.substr(at), result.text);
            if (at == in.size())
                break;
            // A character that cannot be converted, or a cut sequence.
            const std::size_t length = std::min(in.size() - at, badLength(in, at));
            if (standIn == nullptr) {
                result.ok = false;
                result.failedAt = at;
                result.failedLength = length;
                return result;
            }
            result.text += *standIn;
            at += length;
        }
        return result;
    }

  private:
    bool open()
    {
        m_cd = iconv_open(m_to.c_str(), m_from.c_str());
        return m_cd != reinterpret_cast<iconv_t>(-1);
    }

    // Copies the ASCII characters at the start of `in`, where both sides share them; returns
    // the bytes used.
    std::size_t passAscii(std::string_view in, std::string& out) const
    {
        if (!m_asciiPassesThrough)
            return 0;
        const auto beyond = std::find_if(
            in.begin(), in.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        const auto used = static_cast<std::size_t>(beyond - in.begin());
        out.append(in.data(), used);
        return used;
    }

    // Converts as much of `in` as the tables can, from the start; returns the bytes used.
    std::size_t convertByTable(std::string_view in, std::string& out) const
    {
        std::size_t used = 0;
        while (used < in.size()) {
            const std::size_t length = m_table->convertOne(in.substr(used), out);
            if (length == 0)
                break;
            used += length;
        }
        return used;
    }

    // Converts as much of `in` as iconv can, from the start; returns the bytes used.
    std::size_t convertByIconv(std::string_view in, std::string& out)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char buffer[256];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t r = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG)
                break; // EILSEQ or EINVAL
        }
        return in.size() - inLeft;
    }

    std::string m_to;
    std::string m_from;
    iconv_t m_cd = reinterpret_cast<iconv_t>(-1);
    std::optional<Cp932Converter> m_table;
    bool m_asciiPassesThrough = false;
};

ShiftJisCodec::ShiftJisCodec(std::string_view outsideEncoding)
    : m_outsideIsUtf8(isUtf8Name(outsideEncoding))
{
    if constexpr (UseTables) {
        if (!m_outsideIsUtf8)
            throw std::runtime_error("the code page 932 tables convert to and from UTF-8 only");
        *this = withTables();
    } else {
        // Another outside encoding is opened at once, so that one the C library lacks is known
        // before any text.
        const auto opening =
            m_outsideIsUtf8 ? Direction::Opening::WhenNeeded : Direction::Opening::Now;
        m_toSjis = std::make_unique<Direction>(SjisEncoding, std::string(outsideEncoding), opening);
        m_fromSjis =
            std::make_unique<Direction>(std::string(outsideEncoding), SjisEncoding, opening);
    }
}

ShiftJisCodec::ShiftJisCodec(std::unique_ptr<Direction> toSjis, std::unique_ptr<Direction> fromSjis)
    : m_toSjis(std::move(toSjis)), m_fromSjis(std::move(fromSjis))
{
}

ShiftJisCodec ShiftJisCodec::withTables()
{
    return ShiftJisCodec(
        std::make_unique<Direction>(Cp932Converter(Cp932Converter::Way::ToCp932)),
        std::make_unique<Direction>(Cp932Converter(Cp932Converter::Way::FromCp932)));
}

ShiftJisCodec::~ShiftJisCodec() = default;
ShiftJisCodec::ShiftJisCodec(ShiftJisCodec&&) noexcept = default;
ShiftJisCodec& ShiftJisCodec::operator=(ShiftJisCodec&&) noexcept = default;

std::size_t ShiftJisCodec::outsideCharLength(std::string_view text, std::size_t i) const
{
    return m_outsideIsUtf8 ? utf8SequenceLength(text, i) : 1;
}

Conversion ShiftJisCodec::toSjis(std::string_view outside)
{
    return m_toSjis->convert(outside, nullptr, [this](std::string_view s, std::size_t i) {
        return outsideCharLength(s, i);
    });
}

// A bad Shift-JIS sequence is passed over one byte at a time, so that a stray lead byte does
// not take a good character after it along.
Conversion ShiftJisCodec::fromSjis(std::string_view sjisText)
{
    return m_fromSjis->convert(sjisText, nullptr,
                               [](std::string_view, std::size_t) { return std::size_t{1}; });
}

std::string ShiftJisCodec::toSjisShowing(std::string_view outside, std::string_view sjisStandIn)
{
    return m_toSjis
        ->convert(outside, &sjisStandIn,
                  [this](std::string_view s, std::size_t i) { return outsideCharLength(s, i); })
        .text;
}

std::string ShiftJisCodec::fromSjisShowing(std::string_view sjisText, std::string_view standIn)
{
    return m_fromSjis
        ->convert(sjisText, &standIn, [](std::string_view, std::size_t) { return std::size_t{1}; })
        .text;
}

} // namespace platform

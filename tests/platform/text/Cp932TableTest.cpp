// The generated code page 932 tables (used where the C library has no CP932 converter) must
// convert byte for byte as the host's iconv does.

#include "platform/text/Cp932Table.h"

#include "platform/text/ShiftJisCodec.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::ShiftJisCodec;

std::string utf8(std::uint32_t cp)
{
    std::string s;
    platform::appendUtf8(s, cp);
    return s;
}

// The two codecs compared: the tables and the host's iconv.
struct Codecs {
    ShiftJisCodec tables = ShiftJisCodec::withTables();
    ShiftJisCodec iconv{"UTF-8"};
};

// Both conversions of one text agree: the strict one to the place of failure, the showing one
// to the byte.
void expectSameToSjis(Codecs& c, std::string_view text)
{
    const platform::Conversion a = c.tables.toSjis(text);
    const platform::Conversion b = c.iconv.toSjis(text);
    ASSERT_EQ(a.text, b.text) << text;
    ASSERT_EQ(a.ok, b.ok) << text;
    ASSERT_EQ(a.failedAt, b.failedAt) << text;
    ASSERT_EQ(a.failedLength, b.failedLength) << text;
    ASSERT_EQ(c.tables.toSjisShowing(text, "?"), c.iconv.toSjisShowing(text, "?")) << text;
}

void expectSameFromSjis(Codecs& c, std::string_view text)
{
    const platform::Conversion a = c.tables.fromSjis(text);
    const platform::Conversion b = c.iconv.fromSjis(text);
    ASSERT_EQ(a.text, b.text);
    ASSERT_EQ(a.ok, b.ok);
    ASSERT_EQ(a.failedAt, b.failedAt);
    ASSERT_EQ(c.tables.fromSjisShowing(text, "\xEF\xBF\xBD"),
              c.iconv.fromSjisShowing(text, "\xEF\xBF\xBD"));
}

TEST(Cp932Table, EncodesEveryCodePointAsIconvDoes)
{
    Codecs c;
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; cp = cp < 0xFFFF ? cp + 1 : cp + 0x3FF) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        expectSameToSjis(c, "a" + utf8(cp) + "b");
        if (::testing::Test::HasFatalFailure())
            FAIL() << "U+" << std::hex << cp;
    }
}

TEST(Cp932Table, DecodesEveryByteAndPairAsIconvDoes)
{
    Codecs c;
    for (int lead = 0; lead < 0x100; ++lead) {
        expectSameFromSjis(c, std::string{'x', static_cast<char>(lead)});
        for (int trail = 0; trail < 0x100; ++trail)
            expectSameFromSjis(c,
                               std::string{static_cast<char>(lead), static_cast<char>(trail), 'y'});
        if (::testing::Test::HasFatalFailure())
            FAIL() << "lead byte " << std::hex << lead;
    }
}

TEST(Cp932Table, MalformedInputGoesAsWithIconv)
{
    Codecs c;
    const std::vector<std::string> utf8Cases = {
        "\xE3\x81", // cut at the end
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): the escape must end before "Ab".
        "a\xE3"
        "Ab",                                       // a lead byte followed by ASCII
        "\xC0\xAF",                                 // overlong
        "\xED\xA0\x80",                             // surrogate
        "\xF4\x90\x80\x80",                         // above U+10FFFF
        "\x80\xBF",                                 // continuation bytes alone
        "\xF8\x88\x80\x80\x80",                     // five-byte form
        "\xE6\x97\xA5\xF0\x9F\x98\x80\xE6\x9C\xAC", // 日😀本
        "\xEF\xBD\x9E\xEF\xBC\x8D\xE2\x80\x94",     // ～－—
    };
    for (const std::string& text : utf8Cases)
        expectSameToSjis(c, text);
    const std::vector<std::string> sjisCases = {
        "\x82", "abc\x82", "\x82\x20\x82\xA0", "\xFD\xFE\xFF", "\x81\x7F\x81\x40", "\xA0\x80",
    };
    for (const std::string& text : sjisCases)
        expectSameFromSjis(c, text);
}

} // namespace

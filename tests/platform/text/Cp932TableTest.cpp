// The generated code page 932 tables (used where the C library has no CP932 converter) must
// convert byte for byte as the host's iconv does.

#include "platform/text/Cp932Table.h"

#include "platform/text/Sjis.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::Cp932Converter;

std::string utf8(std::uint32_t cp)
{
    std::string s;
    platform::appendUtf8(s, cp);
    return s;
}

std::string tableLossy(std::string_view in)
{
    std::string out;
    Cp932Converter("CP932", "UTF-8").convert(in, out, Cp932Converter::OnBad::Skip, {}, 0);
    return out;
}

bool tableExact(std::string_view in, std::string& out)
{
    return Cp932Converter("CP932", "UTF-8").convert(in, out, Cp932Converter::OnBad::Fail, {}, 0);
}

std::string tableToUtf8(std::string_view in)
{
    std::string out;
    Cp932Converter("UTF-8", "CP932")
        .convert(in, out, Cp932Converter::OnBad::Replace, "\xEF\xBF\xBD", 1);
    return out;
}

TEST(Cp932Table, EncodesEveryCodePointAsIconvDoes)
{
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; cp = cp < 0xFFFF ? cp + 1 : cp + 0x3FF) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const std::string text = "a" + utf8(cp) + "b";
        ASSERT_EQ(tableLossy(text), platform::utf8ToSjisLossy(text)) << "U+" << std::hex << cp;
        std::string viaTable;
        std::string viaIconv;
        ASSERT_EQ(tableExact(text, viaTable), platform::utf8ToSjisExact(text, viaIconv))
            << "U+" << std::hex << cp;
    }
}

TEST(Cp932Table, DecodesEveryByteAndPairAsIconvDoes)
{
    for (int lead = 0; lead < 0x100; ++lead) {
        const std::string single{'x', static_cast<char>(lead)};
        ASSERT_EQ(tableToUtf8(single), platform::sjisToUtf8(single)) << std::hex << lead;
        for (int trail = 0; trail < 0x100; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail), 'y'};
            ASSERT_EQ(tableToUtf8(pair), platform::sjisToUtf8(pair))
                << std::hex << lead << ' ' << trail;
        }
    }
}

TEST(Cp932Table, MalformedInputGoesAsWithIconv)
{
    const std::vector<std::string> utf8Cases = {
        "\xE3\x81", // cut at the end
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
        EXPECT_EQ(tableLossy(text), platform::utf8ToSjisLossy(text)) << text;
    const std::vector<std::string> sjisCases = {
        "\x82", "abc\x82", "\x82\x20\x82\xA0", "\xFD\xFE\xFF", "\x81\x7F\x81\x40", "\xA0\x80",
    };
    for (const std::string& text : sjisCases)
        EXPECT_EQ(tableToUtf8(text), platform::sjisToUtf8(text)) << text;
}

TEST(Cp932Table, OnlyTheTwoDirectionsOfCp932Exist)
{
    EXPECT_THROW(Cp932Converter("SHIFT_JIS", "UTF-8"), std::runtime_error);
}

} // namespace

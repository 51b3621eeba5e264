#include "platform/text/ShiftJisCodec.h"

#include <gtest/gtest.h>

namespace {

using platform::ShiftJisCodec;

// A strict conversion names the first character it cannot convert instead of leaving it out.
TEST(ShiftJisCodec, StrictConversionStopsAtTheFirstCharacterShiftJisCannotHold)
{
    struct Case {
        const char* utf8;
        bool ok;
        std::size_t failedAt;
        std::size_t failedLength;
        const char* before; // Shift-JIS converted before it
    };
    const Case cases[] = {
        {"PREC", true, 0, 0, "PREC"},
        {"天気", true, 0, 0, "\x93\x56\x8B\x43"},
        {"PREC\xF0\x9F\x98\x80", false, 4, 4, "PREC"}, // an emoji
        {"caf\xC3\xA9", false, 3, 2, "caf"},           // é is not in code page 932
        {"F\xFF.001", false, 1, 1, "F"},               // no UTF-8
        {"F\xE3\x80", false, 1, 1, "F"},               // a cut sequence
        {"\xED\xA0\x80", false, 0, 1, ""},             // a surrogate
        {"A天B気C", true, 0, 0,
         "A\x93\x56"
         "B\x8B\x43"
         "C"}, // ASCII between characters
        {"天a\xC3\xA9", false, 4, 2,
         "\x93\x56"
         "a"}, // a bad one after both kinds
    };
    ShiftJisCodec codec;
    for (const Case& c : cases) {
        const platform::Conversion r = codec.toSjis(c.utf8);
        EXPECT_EQ(r.ok, c.ok) << c.utf8;
        EXPECT_EQ(r.failedAt, c.failedAt) << c.utf8;
        EXPECT_EQ(r.failedLength, c.failedLength) << c.utf8;
        EXPECT_EQ(r.text, c.before) << c.utf8;
    }
}

TEST(ShiftJisCodec, ShowingConversionsPutOneStandInPerBadCharacter)
{
    ShiftJisCodec codec;
    EXPECT_EQ(codec.toSjisShowing("a\xF0\x9F\x98\x80"
                                  "b\xFF\xFE"
                                  "c",
                                  "?"),
              "a?b??c");
    // A bad Shift-JIS pair is passed one byte at a time: its second byte may be a character.
    EXPECT_EQ(codec.fromSjisShowing("a\x85\x40"
                                    "b\x93\x56",
                                    "?"),
              "a?@b\xE5\xA4\xA9");
    EXPECT_FALSE(codec.fromSjis("\x81"));
}

// Both directions agree with code page 932 also for the characters other tables give
// differently: 0x8160 is the full-width tilde both ways.
TEST(ShiftJisCodec, OtherEncodingsAndCodePage932Characters)
{
    ShiftJisCodec utf8;
    EXPECT_EQ(utf8.fromSjis("\x81\x60").text, "\xEF\xBD\x9E");
    EXPECT_EQ(utf8.toSjis("\xE3\x80\x9C").text, "\x81\x60");
    ShiftJisCodec euc("EUC-JP");
    EXPECT_EQ(euc.fromSjis("\x93\x56").text, "\xC5\xB7");
    EXPECT_EQ(euc.toSjis("\xC5\xB7").text, "\x93\x56");
    EXPECT_THROW(ShiftJisCodec("NO-SUCH-ENCODING"), std::runtime_error);
}

} // namespace

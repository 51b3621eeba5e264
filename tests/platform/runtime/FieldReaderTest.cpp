#include "platform/runtime/FieldReader.h"

#include "platform/text/Sjis.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> allFields(std::string_view data)
{
    platform::FieldReader reader(data);
    std::vector<std::string> out;
    while (auto f = reader.next())
        out.push_back(*f);
    return out;
}

// The loaders count fields, not lines: an empty line must be one field, a line end must end a
// field, and blanks around a field must go.
TEST(FieldReader, SplitsAtCommasAndLineEnds)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(allFields("a, b ,c\r\nd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(allFields("x\r\n\r\ny"), (V{"x", "", "y"}));
    EXPECT_EQ(allFields("a,\r\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(allFields("a,"), (V{"a", ""}));
    EXPECT_EQ(allFields("a\nb\rc"), (V{"a", "b", "c"}));
    EXPECT_EQ(allFields(""), V{});
}

// Shift-JIS full-width blanks pad the heading lines; a trail byte 0x40 must not be mistaken
// for an ASCII blank.
TEST(FieldReader, DropsTrailingFullWidthBlanksButKeepsTrailBytes)
{
    const std::string name = platform::sjis("石垣島　　");
    EXPECT_EQ(allFields(name + "  ,1"), (std::vector<std::string>{platform::sjis("石垣島"), "1"}));
    const std::string trail40 = "\x83\x40"; // ァ ends in 0x40
    EXPECT_EQ(platform::trimTrailingBlanks(trail40 + " "), trail40);
}

TEST(FieldReader, ReportsTheEndOfTheData)
{
    platform::FieldReader reader("1,2");
    EXPECT_EQ(reader.next(), "1");
    EXPECT_EQ(reader.next(), "2");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.next().has_value());
}

// Only the empty field after a "," that ends the data is the mark of a cut file; an empty
// field ended by a line end, or a last field with text, is a field like any other.
TEST(FieldReader, KnowsAFieldCutOffAfterTheLastComma)
{
    struct Case {
        const char* data;
        std::vector<bool> cutOff; // for each field read
    };
    const Case cases[] = {
        {"1,2,", {false, false, true}},
        {"1,2,\r\n", {false, false, false}},
        {"1,2", {false, false}},
        {",", {false, true}},
        {"1,\r\n2,", {false, false, false, true}},
    };
    for (const Case& c : cases) {
        platform::FieldReader reader(c.data);
        std::vector<bool> cutOff;
        while (reader.next())
            cutOff.push_back(reader.lastFieldCutOff());
        EXPECT_EQ(cutOff, c.cutOff) << c.data;
    }
}

// A loader names the line of a bad value: each field knows the line it stands on, whatever
// the line ends are.
TEST(FieldReader, KnowsTheLineOfEachField)
{
    platform::FieldReader reader("a,b\r\n\r\nc\nd\re,");
    std::vector<std::size_t> lines;
    while (reader.next())
        lines.push_back(reader.lineOfLastField());
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 1, 2, 3, 4, 5, 5}));
}

} // namespace

#include "platform/text/TextPlane.h"

#include "platform/text/Sjis.h"
#include "platform/text/TextDump.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::CellKind;
using platform::sjis;
using platform::TextPlane;

std::vector<std::string> lines(const std::string& dump)
{
    std::vector<std::string> out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Every Lead cell is followed by its Trail cell and every Trail cell follows a Lead cell.
std::string pairingFault(const TextPlane& text)
{
    for (int r = 0; r < platform::TextRows; ++r) {
        for (int c = 0; c < platform::TextColumns; ++c) {
            const CellKind kind = text.cell(r, c).kind;
            const CellKind next =
                c + 1 < platform::TextColumns ? text.cell(r, c + 1).kind : CellKind::Single;
            const CellKind before = c > 0 ? text.cell(r, c - 1).kind : CellKind::Single;
            if ((kind == CellKind::Lead && next != CellKind::Trail) ||
                (kind == CellKind::Trail && before != CellKind::Lead))
                return "unpaired half at row " + std::to_string(r) + ", column " +
                       std::to_string(c);
        }
    }
    return {};
}

struct WriteCase {
    const char* what;
    std::function<void(TextPlane&)> act;
    int row;                  // -1: the whole plane must stay blank
    const char* expectedUtf8; // the row's text, trailing blanks dropped
};

TEST(TextPlane, WritesKeepCharactersWholeAndInsideThePlane)
{
    const WriteCase cases[] = {
        {"kanji at column 79 is dropped whole",
         [](TextPlane& t) { t.write(0, 77, sjis("abあ"), 7, false); }, 0,
         "                                                                             ab"},
        {"kanji at column 78 fits", [](TextPlane& t) { t.write(0, 78, sjis("あ"), 7, false); }, 0,
         "                                                                              あ"},
        {"writing over the lead half blanks the trail half",
         [](TextPlane& t) {
             t.write(1, 0, sjis("あい"), 7, false);
             t.write(1, 0, "x", 7, false);
         },
         1, "x い"},
        {"writing over the trail half blanks the lead half",
         [](TextPlane& t) {
             t.write(1, 0, sjis("あい"), 7, false);
             t.write(1, 1, "x", 7, false);
         },
         1, " xい"},
        {"a kanji across two kanji blanks both outer halves",
         [](TextPlane& t) {
             t.write(1, 0, sjis("あいう"), 7, false);
             t.write(1, 1, sjis("か"), 7, false);
         },
         1, " か う"},
        {"text left of column 0 is clipped", [](TextPlane& t) { t.write(2, -2, "abcd", 7, false); },
         2, "cd"},
        {"a kanji half left of column 0 is dropped whole",
         [](TextPlane& t) { t.write(2, -1, sjis("あb"), 7, false); }, 2, " b"},
        {"rows above and below the plane write nothing",
         [](TextPlane& t) {
             t.write(-1, 0, "above", 7, false);
             t.write(25, 0, "below", 7, false);
             t.write(INT_MIN, 0, "far", 7, false);
         },
         -1, ""},
        {"columns near the largest int write nothing",
         [](TextPlane& t) {
             t.write(3, INT_MAX - 1, "abc", 7, false);
             t.write(3, INT_MIN, "abc", 7, false);
         },
         -1, ""},
        {"print moves the cursor by bytes",
         [](TextPlane& t) {
             t.locate(4, 3);
             t.print(sjis("aあｱ"));
             t.print("b");
         },
         4, "   aあｱb"},
        {"a fill over a trail half blanks the lead half",
         [](TextPlane& t) {
             t.write(5, 0, sjis("あ"), 7, false);
             t.fill(5, 1, 1, 1, 4, true);
         },
         5, ""},
        {"a fill far past the plane is clipped",
         [](TextPlane& t) {
             t.write(6, 0, "abc", 7, false);
             t.fill(6, 1, INT_MAX, INT_MAX, 4, false);
             t.fill(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 4, false);
         },
         6, "a"},
    };
    for (const auto& c : cases) {
        TextPlane text;
        c.act(text);
        const auto rows = lines(platform::dumpText(text));
        ASSERT_EQ(rows.size(), 25u) << c.what;
        if (c.row < 0)
            EXPECT_EQ(platform::dumpText(text), std::string(25, '\n')) << c.what;
        else
            EXPECT_EQ(rows[static_cast<std::size_t>(c.row)], c.expectedUtf8) << c.what;
        EXPECT_EQ(pairingFault(text), "") << c.what;
    }
}

TEST(TextPlane, FillSetsAttributesOnlyInsideThePlane)
{
    TextPlane text;
    text.fill(23, 78, 5, 5, 4, true);
    text.fill(0, 0, 1, 2, 0x1C, false);
    const auto rows = lines(platform::dumpAttributes(text));
    EXPECT_EQ(rows[0], "cc" + std::string(78, '7'));
    EXPECT_EQ(rows[22], std::string(80, '7'));
    EXPECT_EQ(rows[23], std::string(78, '7') + "EE");
    EXPECT_EQ(rows[24], std::string(78, '7') + "EE");
}

TEST(TextPlane, OnlyBlankCellsWithoutReverseAreTransparent)
{
    TextPlane text;
    text.write(0, 0, sjis("x　"), 3, false);
    text.fill(0, 3, 1, 1, 3, true);
    EXPECT_FALSE(text.cell(0, 0).transparent());
    EXPECT_FALSE(text.cell(0, 1).transparent()); // a full-width space is a character
    EXPECT_FALSE(text.cell(0, 3).transparent());
    EXPECT_TRUE(text.cell(0, 4).transparent());
}

TEST(TextDump, ShowsFullWidthCharactersOnceAndReverseAsLetters)
{
    TextPlane text;
    text.write(0, 0, sjis("気圧ｱ\\"), 15, true);
    text.write(0, 6, "\x01", 2, false);
    const auto textRows = lines(platform::dumpText(text));
    EXPECT_EQ(textRows[0], "気圧ｱ\\\xEF\xBF\xBD");
    const auto attributeRows = lines(platform::dumpAttributes(text));
    ASSERT_EQ(attributeRows.size(), 25u);
    EXPECT_EQ(attributeRows[0], "PPPPPP2" + std::string(73, '7'));
}

// A line run that lands on half of a kanji must not leave the other half as a stray byte, and
// one that starts left of the plane or runs past its edge must write only inside it.
TEST(TextPlane, LineRunsBreakCharactersTheyCoverAndStayInsideThePlane)
{
    using platform::LineGlyph;
    TextPlane text;
    text.write(1, 4, sjis("気圧"), 7, false);
    text.writeLine(1, 5, LineGlyph::Horizontal, 2, 7, false);
    text.writeLine(2, -2, LineGlyph::Vertical, 4, 7, false);
    text.writeLine(3, 78, LineGlyph::TopTee, 5, 7, false);
    text.writeLine(4, 0, LineGlyph::Shade, -3, 7, false);
    const auto rows = lines(platform::dumpText(text));
    EXPECT_EQ(rows[1], "     ──");
    EXPECT_EQ(rows[2], "││");
    EXPECT_EQ(rows[3], std::string(78, ' ') + "┬┬");
    EXPECT_EQ(rows[4], "");
    EXPECT_EQ(text.cell(1, 7).kind, platform::CellKind::Single);
    EXPECT_FALSE(text.cell(2, 0).transparent());
}

} // namespace

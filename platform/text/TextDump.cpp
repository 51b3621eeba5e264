/*
 * Turns a text plane into strings, one for what the cells show and one for their attributes. Both
 * dumps walk the cells row by row and leave the plane unchanged. The text dump joins the UTF-8
 * piece each cell gives, which is empty for the right half of a full-width character.
 */
#include "platform/text/TextDump.h"

#include "platform/text/Sjis.h"

namespace platform {
namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// The line-drawing glyphs as the Unicode box-drawing and geometric characters they look like.
constexpr std::string_view LineCharacters[LineGlyphCount] = {
    "─", "│", "┌", "┐", "└", "┘", "├", "┤", "┬", "┴", "┼", "░", "▲", "▼",
};

std::string cellText(const TextPlane& text, int row, int column)
{
    const TextCell& c = text.cell(row, column);
    // The Lead cell to the left has already given the whole character.
    if (c.kind == CellKind::Trail)
        return {};
    // The glyph's number is the index, so LineCharacters must keep the order of LineGlyph.
    if (c.kind == CellKind::Line)
        return std::string(c.byte < LineGlyphCount ? LineCharacters[c.byte] : Replacement);
    if (c.kind == CellKind::Lead && column + 1 < TextColumns) {
        const char pair[] = {static_cast<char>(c.byte),
                             static_cast<char>(text.cell(row, column + 1).byte)};
        return sjisToUtf8(std::string_view(pair, 2));
    }
    // A Lead cell in the last column falls through to here and reads as U+FFFD.
    if (c.byte < 0x20 || c.byte == 0x7F || isSjisLeadByte(c.byte))
        return std::string(Replacement);
    return sjisToUtf8(std::string_view(reinterpret_cast<const char*>(&c.byte), 1));
}

} // namespace

std::string dumpText(const TextPlane& text)
{
    std::string out;
    for (int row = 0; row < TextRows; ++row) {
        std::string line;
        for (int column = 0; column < TextColumns; ++column)
            line += cellText(text, row, column);
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}

std::string dumpAttributes(const TextPlane& text)
{
    static constexpr std::string_view Normal = "0123456789abcdef";
    static constexpr std::string_view Reversed = "ABCDEFGHIJKLMNOP";
    std::string out;
    out.reserve(TextRows * (TextColumns + 1));
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < TextColumns; ++column) {
            const TextCell& c = text.cell(row, column);
            out += (c.reverse ? Reversed : Normal)[c.colour & 15];
        }
        out += '\n';
    }
    return out;
}

} // namespace platform

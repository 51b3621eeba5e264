/*
 * Stores Shift-JIS text, line glyphs and blanks as cells, keeping the two halves of full-width
 * characters paired. The public writers clip or walk their range and hand each character to
 * putSingle or putDouble, which drop what lies outside the plane and first break up any character
 * they partly cover. Each public writer then raises the revision once, even when nothing landed on
 * the plane. Only print uses the cursor and the current attributes.
 */
#include "platform/text/TextPlane.h"

#include "platform/text/Sjis.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace platform {

void TextPlane::clear()
{
    m_cells.fill(TextCell{});
    m_row = 0;
    m_column = 0;
    // The revision goes on counting rather than restarting, so a display that remembers an earlier
    // number still sees a change. The current colour and reverse setting also survive a clear.
    ++m_revision;
}

// Blanks the other half of a full-width character that covers this cell, keeping that half's
// colour and reverse. The cell itself stays as it was, so the caller must overwrite it straight
// afterwards. Pre: the position is inside the plane.
void TextPlane::breakCharacterAt(int row, int column)
{
    TextCell& c = m_cells[index(row, column)];
    if (c.kind == CellKind::Lead && column + 1 < TextColumns) {
        TextCell& trail = m_cells[index(row, column + 1)];
        trail = TextCell{' ', trail.colour, trail.reverse, CellKind::Single};
    } else if (c.kind == CellKind::Trail && column > 0) {
        TextCell& lead = m_cells[index(row, column - 1)];
        lead = TextCell{' ', lead.colour, lead.reverse, CellKind::Single};
    }
}

void TextPlane::putSingle(int row, int column, std::uint8_t byte, std::uint8_t colour, bool reverse,
                          CellKind kind)
{
    if (row < 0 || row >= TextRows || column < 0 || column >= TextColumns)
        return;
    breakCharacterAt(row, column);
    m_cells[index(row, column)] = TextCell{byte, colour, reverse, kind};
}

void TextPlane::putDouble(int row, int column, std::uint8_t lead, std::uint8_t trail,
                          std::uint8_t colour, bool reverse)
{
    if (row < 0 || row >= TextRows || column < 0 || column + 1 >= TextColumns)
        return;
    // Both cells may cut into a neighbour: with characters in columns 4-5 and 6-7, writing at
    // column 5 blanks columns 4 and 7.
    breakCharacterAt(row, column);
    breakCharacterAt(row, column + 1);
    m_cells[index(row, column)] = TextCell{lead, colour, reverse, CellKind::Lead};
    m_cells[index(row, column + 1)] = TextCell{trail, colour, reverse, CellKind::Trail};
}

void TextPlane::write(int row, int column, std::string_view text, std::uint8_t colour, bool reverse)
{
    colour &= 15;
    if (row >= 0 && row < TextRows) {
        // The column only grows, so the text ends where it leaves the plane on the right.
        int col = column;
        // A negative column is walked too, so text may enter from the left. A full-width character
        // starting at column -1 is dropped whole and column 0 keeps its old content.
        for (std::size_t i = 0; i < text.size() && col < TextColumns;) {
            const std::size_t len = sjisCharLength(text, i);
            const auto b0 = static_cast<std::uint8_t>(text[i]);
            if (len == 2)
                putDouble(row, col, b0, static_cast<std::uint8_t>(text[i + 1]), colour, reverse);
            else
                putSingle(row, col, b0, colour, reverse);
            col += static_cast<int>(len);
            i += len;
        }
    }
    ++m_revision;
}

void TextPlane::print(std::string_view text)
{
    write(m_row, m_column, text, m_colour, m_reverse);
    // The cursor moves by the text's width in bytes; far outside the plane it stops growing.
    const long long next = static_cast<long long>(m_column) + static_cast<long long>(text.size());
    m_column = static_cast<int>(std::min<long long>(next, INT_MAX));
}

void TextPlane::writeLine(int row, int column, LineGlyph glyph, int count, std::uint8_t colour,
                          bool reverse)
{
    const int left = std::max(column, 0);
    // Summed in long long so that a large count cannot overflow. Column -3 with count 10 gives end
    // 7 and so writes columns 0 to 6; a negative count writes nothing.
    const long long end = static_cast<long long>(column) + std::max(count, 0);
    const int right = static_cast<int>(std::min<long long>(end, TextColumns));
    for (int c = left; c < right; ++c)
        putSingle(row, c, static_cast<std::uint8_t>(glyph), static_cast<std::uint8_t>(colour & 15),
                  reverse, CellKind::Line);
    ++m_revision;
}

void TextPlane::fill(int row, int column, int rows, int columns, std::uint8_t colour, bool reverse)
{
    // Gives the half-open range of start and count inside the plane: row 20 with 10 rows becomes
    // 20 to 25, so rows 20 to 24 are filled.
    const auto clip = [](int start, int count, int limit) {
        const long long end = static_cast<long long>(start) + std::max(count, 0);
        return std::pair{std::max(start, 0), static_cast<int>(std::min<long long>(end, limit))};
    };
    const auto [top, bottom] = clip(row, rows, TextRows);
    const auto [left, right] = clip(column, columns, TextColumns);
    for (int r = top; r < bottom; ++r)
        for (int c = left; c < right; ++c)
            putSingle(r, c, ' ', static_cast<std::uint8_t>(colour & 15), reverse);
    ++m_revision;
}

} // namespace platform

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

constexpr int TextColumns = 80;
constexpr int TextRows = 25;
constexpr int CellWidth_px = 8;
constexpr int CellHeight_px = 16;

// How a cell takes part in a character: a whole half-width character, the left (lead) or
// right (trail) half of a full-width one, or one half-width line-drawing glyph.
enum class CellKind : std::uint8_t { Single, Lead, Trail, Line };

// The half-width line-drawing glyphs the window system draws its frames, menus, buttons and
// scroll bars with. Lines run through the middle of the cell, so neighbouring cells join.
// Shift-JIS has no half-width line characters (its box-drawing characters are full-width), so
// these glyphs live in cells of their own kind rather than in a byte range of the text.
enum class LineGlyph : std::uint8_t {
    Horizontal,   // ─
    Vertical,     // │
    TopLeft,      // ┌
    TopRight,     // ┐
    BottomLeft,   // └
    BottomRight,  // ┘
    LeftTee,      // ├
    RightTee,     // ┤
    TopTee,       // ┬
    BottomTee,    // ┴
    Cross,        // ┼
    Shade,        // ░ (a scroll bar's track)
    UpTriangle,   // ▲
    DownTriangle, // ▼
};
constexpr int LineGlyphCount = 14;

// One cell of the text plane. A full-width character occupies a Lead cell holding its first
// byte and the Trail cell after it holding its second byte; a Line cell holds a LineGlyph.
struct TextCell {
    std::uint8_t byte = ' ';
    std::uint8_t colour = 7; // text colour 0..15, always shown in the default palette's colours
    bool reverse = false;    // the cell is filled with the colour and the glyph shows in black
    CellKind kind = CellKind::Single;
    bool operator==(const TextCell&) const = default;

    // A blank cell without reverse is transparent: the graphics plane shows through it.
    bool transparent() const { return !reverse && byte == ' ' && kind == CellKind::Single; }
};

// The 80 x 25 text plane over the graphics plane, written with Shift-JIS bytes.
//
// Invariant: a Lead cell is always followed by a Trail cell in the same row, and a Trail cell
// always follows a Lead cell; writing over half of a full-width character blanks the other half.
// Nothing is ever written outside the 80 x 25 cells: text that runs past column 79 is dropped,
// and a full-width character that would start in column 79 is dropped whole.
class TextPlane {
  public:
    TextPlane() { clear(); }

    // Blanks every cell (transparent) and puts the cursor at row 0, column 0.
    void clear();

    // Moves the cursor; rows and columns count from 0. Positions outside the plane are allowed:
    // printing there writes nothing.
    void locate(int row, int column)
    {
        m_row = row;
        m_column = column;
    }
    int cursorRow() const { return m_row; }
    int cursorColumn() const { return m_column; }

    void setColour(std::uint8_t colour) { m_colour = static_cast<std::uint8_t>(colour & 15); }
    std::uint8_t colour() const { return m_colour; }
    void setReverse(bool reverse) { m_reverse = reverse; }

    // Prints Shift-JIS text at the cursor in the current colour and moves the cursor on by the
    // text's width in bytes. The text does not wrap.
    void print(std::string_view sjisText);

    // Writes text at (row, column) with the given attributes, without moving the cursor.
    void write(int row, int column, std::string_view sjisText, std::uint8_t colour, bool reverse);

    // Writes `count` line-drawing glyphs from (row, column) to the right, without moving the
    // cursor; clipped to the plane.
    void writeLine(int row, int column, LineGlyph glyph, int count, std::uint8_t colour,
                   bool reverse);

    // Fills a rectangle of cells with blanks of the given attributes; clipped to the plane.
    void fill(int row, int column, int rows, int columns, std::uint8_t colour, bool reverse);

    // Pre: 0 <= row < TextRows, 0 <= column < TextColumns.
    const TextCell& cell(int row, int column) const { return m_cells[index(row, column)]; }

    // Changes with every write, so a display knows when to redraw.
    std::uint64_t revision() const { return m_revision; }

    // Whether every cell equals the other plane's (the cursor and the current attributes are
    // not compared). Repainting the forms rewrites every cell, so a display compares contents
    // to tell whether a repaint changed anything.
    bool sameCells(const TextPlane& other) const { return m_cells == other.m_cells; }

  private:
    static std::size_t index(int row, int column)
    {
        return static_cast<std::size_t>(row) * TextColumns + static_cast<std::size_t>(column);
    }
    void putSingle(int row, int column, std::uint8_t byte, std::uint8_t colour, bool reverse,
                   CellKind kind = CellKind::Single);
    void putDouble(int row, int column, std::uint8_t lead, std::uint8_t trail, std::uint8_t colour,
                   bool reverse);
    void breakCharacterAt(int row, int column);

    std::array<TextCell, TextColumns * TextRows> m_cells;
    int m_row = 0;
    int m_column = 0;
    std::uint8_t m_colour = 7;
    bool m_reverse = false;
    std::uint64_t m_revision = 0;
};

} // namespace platform

// Turns the two bitmap fonts of the system font into a C++ source holding their glyph tables,
// so that the programs carry the font and need neither the font files nor FreeType.
//
// Usage: fontgen <half-width 8x16 font> <full-width 16x16 font> <output .cpp>
//
// Half-width codes are single bytes (JIS X 0201: ASCII with the yen sign at 0x5C, half-width
// katakana at 0xA1..0xDF). Full-width codes are JIS X 0208 row/cell codes 0x2121..0x7E7E.
// A glyph row is one byte (half-width) or two bytes, left byte first (full-width); the most
// significant bit is the leftmost pixel. Rows are placed by the font's ascent, so every glyph
// sits on the same baseline in its 16-pixel cell.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int CellHeight = 16;
constexpr int JisFirst = 0x21;
constexpr int JisCount = 94;

class Font {
  public:
    Font(FT_Library library, const char* path)
    {
        if (FT_New_Face(library, path, 0, &m_face) != 0) {
            m_face = nullptr;
            return;
        }
        // The only charmap of these fonts holds the font's own encoding (JIS codes) and is not
        // selected when the face opens. Only 16-pixel bitmap fonts fit the cells.
        if (m_face->num_charmaps < 1 || FT_Set_Charmap(m_face, m_face->charmaps[0]) != 0 ||
            m_face->num_fixed_sizes < 1 || m_face->available_sizes[0].height != CellHeight ||
            FT_Select_Size(m_face, 0) != 0 || ascent() <= 0 || ascent() > CellHeight) {
            FT_Done_Face(m_face);
            m_face = nullptr;
        }
    }
    ~Font()
    {
        if (m_face)
            FT_Done_Face(m_face);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const { return m_face != nullptr; }

    // The glyph of a code as 16 rows of bytesPerRow bytes each, or nothing
    // when the font has no glyph for the code.
    std::optional<std::vector<std::uint8_t>> glyph(unsigned long code, int bytesPerRow) const
    {
        const FT_UInt index = FT_Get_Char_Index(m_face, code);
        if (index == 0 || FT_Load_Glyph(m_face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            return std::nullopt;
        const FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.rows != 0)
            return std::nullopt;
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(CellHeight * bytesPerRow), 0);
        const int top = ascent() - slot->bitmap_top;
        for (int r = 0; r < static_cast<int>(bitmap.rows); ++r)
            for (int x = 0; x < static_cast<int>(bitmap.width); ++x)
                copyPixel(bitmap, r, x, top + r, slot->bitmap_left + x, bytesPerRow, rows);
        return rows;
    }

  private:
    // Rows from the top of the cell down to the baseline.
    int ascent() const { return static_cast<int>(m_face->size->metrics.ascender >> 6); }
    static void copyPixel(const FT_Bitmap& bitmap, int r, int x, int y, int outX, int bytesPerRow,
                          std::vector<std::uint8_t>& rows)
    {
        if (y < 0 || y >= CellHeight || outX < 0 || outX >= 8 * bytesPerRow)
            return;
        const std::uint8_t* line = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
        if (((line[x >> 3] >> (7 - (x & 7))) & 1) == 0)
            return;
        rows[static_cast<std::size_t>(y * bytesPerRow + (outX >> 3))] |=
            static_cast<std::uint8_t>(0x80u >> (outX & 7));
    }

    FT_Face m_face = nullptr;
};

void writeBytes(std::ostream& out, const std::vector<std::uint8_t>& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << static_cast<unsigned>(bytes[i]) << ',';
        if (i % 32 == 31)
            out << '\n';
    }
    out << '\n';
}

// Printable ASCII and half-width katakana. Control bytes stay blank: the font draws terminal
// line graphics there, which the machine this stands in for did not show.
bool isCharacterByte(unsigned long code)
{
    return (code >= 0x20 && code <= 0x7E) || (code >= 0xA1 && code <= 0xDF);
}

std::vector<std::uint8_t> halfWidthTable(const Font& font)
{
    std::vector<std::uint8_t> table;
    for (unsigned long code = 0; code < 256; ++code) {
        const auto rows = isCharacterByte(code) ? font.glyph(code, 1) : std::nullopt;
        const std::vector<std::uint8_t> blank(CellHeight, 0);
        const auto& g = rows ? *rows : blank;
        table.insert(table.end(), g.begin(), g.end());
    }
    return table;
}

struct FullWidthTables {
    std::vector<std::uint16_t> index; // per JIS cell: 0 for no glyph, else the glyph's slot
    std::vector<std::uint8_t> glyphs; // from slot 1 on; slot 0 (blank) is written first
};

FullWidthTables fullWidthTables(const Font& font)
{
    FullWidthTables t;
    std::uint16_t count = 0;
    for (int row = 0; row < JisCount; ++row) {
        for (int cell = 0; cell < JisCount; ++cell) {
            const auto code = static_cast<unsigned long>((JisFirst + row) << 8 | (JisFirst + cell));
            const auto rows = font.glyph(code, 2);
            if (!rows) {
                t.index.push_back(0);
                continue;
            }
            t.index.push_back(++count);
            t.glyphs.insert(t.glyphs.end(), rows->begin(), rows->end());
        }
    }
    return t;
}

std::string source(const std::vector<std::uint8_t>& half, const FullWidthTables& full)
{
    std::ostringstream out;
    out << "// Generated by fontgen from the system font's bitmap fonts. Do not edit.\n"
           "#include \"platform/text/FontTables.h\"\n\n"
           "namespace platform::font_tables {\n\n"
           "const std::uint8_t halfWidth[256 * 16] = {\n";
    writeBytes(out, half);
    out << "};\n\nconst std::uint16_t fullWidthIndex[94 * 94] = {\n";
    for (std::size_t i = 0; i < full.index.size(); ++i)
        out << full.index[i] << (i % 32 == 31 ? ",\n" : ",");
    out << "\n};\n\nconst std::uint8_t fullWidth[] = {\n";
    writeBytes(out, std::vector<std::uint8_t>(32, 0));
    writeBytes(out, full.glyphs);
    out << "};\n\n} // namespace platform::font_tables\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: fontgen <half-width font> <full-width font> <output.cpp>\n";
        return 2;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::cerr << "fontgen: FreeType does not start\n";
        return 1;
    }
    int status = 0;
    {
        const Font half(library, argv[1]);
        const Font full(library, argv[2]);
        if (!half.valid() || !full.valid()) {
            std::cerr << "fontgen: cannot read " << (half.valid() ? argv[2] : argv[1])
                      << " as a bitmap font\n";
            status = 1;
        } else {
            const auto tables = fullWidthTables(full);
            std::ofstream out(argv[3], std::ios::binary);
            out << source(halfWidthTable(half), tables);
            if (!out) {
                std::cerr << "fontgen: cannot write " << argv[3] << '\n';
                status = 1;
            }
        }
    }
    FT_Done_FreeType(library);
    return status;
}

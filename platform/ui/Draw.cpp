#include "platform/ui/Draw.h"

#include "platform/text/Sjis.h"

namespace platform::ui {

Style formStyleFor(std::uint8_t background)
{
    if (background == 0)
        return Style{15, false};
    return Style{static_cast<std::uint8_t>(background & 15), true};
}

void drawFrame(TextPlane& text, Rect r, Style style)
{
    if (r.width < 2 || r.height < 2)
        return;
    const std::string horizontal(static_cast<std::size_t>(r.width - 2), '-');
    const std::string edge = "+" + horizontal + "+";
    text.write(r.row, r.column, edge, style.colour, style.reverse);
    text.write(r.row + r.height - 1, r.column, edge, style.colour, style.reverse);
    for (int row = r.row + 1; row < r.row + r.height - 1; ++row) {
        text.write(row, r.column, "|", style.colour, style.reverse);
        text.write(row, r.column + r.width - 1, "|", style.colour, style.reverse);
    }
}

void writeField(TextPlane& text, int row, int column, std::string_view sjisText, int width,
                Style style)
{
    if (width <= 0)
        return;
    std::string shown = sjisCut(sjisText, static_cast<std::size_t>(width));
    shown.resize(static_cast<std::size_t>(width), ' ');
    text.write(row, column, shown, style.colour, style.reverse);
}

void writeCentred(TextPlane& text, int row, int column, std::string_view sjisText, int width,
                  Style style)
{
    if (width <= 0)
        return;
    const std::string cut = sjisCut(sjisText, static_cast<std::size_t>(width));
    const int left = (width - static_cast<int>(cut.size())) / 2;
    writeField(text, row, column, std::string(static_cast<std::size_t>(left), ' ') + cut, width,
               style);
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            continue;
        }
        line += c;
    }
    if (!line.empty() || lines.empty())
        lines.push_back(std::move(line));
    return lines;
}

void copyPlane(TextPlane& to, const TextPlane& from)
{
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < TextColumns; ++column) {
            const TextCell& c = from.cell(row, column);
            if (c.kind == CellKind::Trail)
                continue;
            std::string bytes(1, static_cast<char>(c.byte));
            if (c.kind == CellKind::Lead && column + 1 < TextColumns)
                bytes += static_cast<char>(from.cell(row, column + 1).byte);
            to.write(row, column, bytes, c.colour, c.reverse);
        }
    }
}

} // namespace platform::ui

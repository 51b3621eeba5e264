#include "platform/ui/Draw.h"

#include "platform/text/Sjis.h"

#include <algorithm>

namespace platform::ui {

Style formStyleFor(std::uint8_t background)
{
    if (background == 0)
        return Style{15, false};
    return Style{static_cast<std::uint8_t>(background & 15), true};
}

namespace {

// One row of a frame: `left`, a line across, `right`.
void drawEdge(TextPlane& text, int row, int column, int width, LineGlyph left, LineGlyph right,
              Style style)
{
    text.writeLine(row, column, left, 1, style.colour, style.reverse);
    text.writeLine(row, column + 1, LineGlyph::Horizontal, width - 2, style.colour, style.reverse);
    text.writeLine(row, column + width - 1, right, 1, style.colour, style.reverse);
}

} // namespace

void drawFrame(TextPlane& text, Rect r, Style style)
{
    if (r.width < 2 || r.height < 2)
        return;
    drawEdge(text, r.row, r.column, r.width, LineGlyph::TopLeft, LineGlyph::TopRight, style);
    drawEdge(text, r.row + r.height - 1, r.column, r.width, LineGlyph::BottomLeft,
             LineGlyph::BottomRight, style);
    for (int row = r.row + 1; row < r.row + r.height - 1; ++row) {
        text.writeLine(row, r.column, LineGlyph::Vertical, 1, style.colour, style.reverse);
        text.writeLine(row, r.column + r.width - 1, LineGlyph::Vertical, 1, style.colour,
                       style.reverse);
    }
}

void drawDivider(TextPlane& text, int row, int column, int width, Style style)
{
    if (width >= 2)
        drawEdge(text, row, column, width, LineGlyph::LeftTee, LineGlyph::RightTee, style);
}

BoxLayout layoutBox(std::string_view sjisText, std::string_view sjisTitle, int maxRows,
                    int minimumInner, int extraRows)
{
    // A line wider than the screen allows goes on in the next row, cut between characters,
    // so that no part of a message is out of sight.
    constexpr std::size_t Widest = static_cast<std::size_t>(TextColumns - 4);
    std::vector<std::string> lines;
    for (std::string line : splitLines(sjisText)) {
        while (line.size() > Widest) {
            std::string head = sjisCut(line, Widest);
            line.erase(0, head.size());
            lines.push_back(std::move(head));
        }
        lines.push_back(std::move(line));
    }
    BoxLayout box;
    box.rows = std::min(static_cast<int>(lines.size()), maxRows);
    box.inner = std::max(static_cast<int>(sjisTitle.size()) + 4, minimumInner);
    for (const auto& line : lines)
        box.inner = std::max(box.inner, static_cast<int>(line.size()));
    for (int i = 0; i < box.rows; ++i)
        box.text += lines[static_cast<std::size_t>(i)] + "\r\n";
    box.inner = std::min(box.inner, TextColumns - 4);
    const int width = box.inner + 4;
    const int height = box.rows + extraRows;
    box.bounds = Rect{(TextRows - height) / 2, (TextColumns - width) / 2, height, width};
    return box;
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
            if (c.kind == CellKind::Line) {
                to.writeLine(row, column, static_cast<LineGlyph>(c.byte), 1, c.colour, c.reverse);
                continue;
            }
            std::string bytes(1, static_cast<char>(c.byte));
            if (c.kind == CellKind::Lead && column + 1 < TextColumns)
                bytes += static_cast<char>(from.cell(row, column + 1).byte);
            to.write(row, column, bytes, c.colour, c.reverse);
        }
    }
}

} // namespace platform::ui

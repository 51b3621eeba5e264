#include "platform/ui/TextBox.h"

#include "platform/text/Sjis.h"
#include "platform/ui/Draw.h"

namespace platform::ui {

int characterCode(std::string_view s, std::size_t i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (sjisCharLength(s, i) == 2)
        return b0 * 256 + static_cast<unsigned char>(s[i + 1]);
    return b0;
}

TextBox::TextBox(std::string name, Rect bounds, std::string text, int tabIndex, TextLines lines)
    : Control(std::move(name), bounds, tabIndex), m_lines(lines)
{
    setText(std::move(text));
}

void TextBox::setText(std::string sjisText)
{
    m_text = std::move(sjisText);
    m_caret = m_text.size();
    m_allSelected = false;
}

Rect TextBox::inner() const
{
    const Rect b = bounds();
    if (b.height >= 3 && b.width >= 3)
        return Rect{b.row + 1, b.column + 1, b.height - 2, b.width - 2};
    return b;
}

bool TextBox::offerKey(int code)
{
    KeyPress press{code, false};
    if (onKeyPress)
        onKeyPress(press);
    return !press.cancel;
}

void TextBox::changed()
{
    if (onChange)
        onChange();
}

void TextBox::insert(std::string_view bytes)
{
    if (m_allSelected) {
        m_text.clear();
        m_caret = 0;
        m_allSelected = false;
    }
    if (m_lines == TextLines::Multi)
        m_caret = m_text.size();
    m_text.insert(m_caret, bytes);
    m_caret += bytes.size();
}

void TextBox::eraseBefore()
{
    if (m_allSelected) {
        setText("");
        return;
    }
    if (m_lines == TextLines::Multi)
        m_caret = m_text.size();
    if (m_caret == 0)
        return;
    std::size_t from = sjisPreviousChar(m_text, m_caret);
    if (m_text[from] == '\n' && from > 0 && m_text[from - 1] == '\r')
        --from;
    m_text.erase(from, m_caret - from);
    m_caret = from;
}

void TextBox::eraseAfter()
{
    if (m_allSelected) {
        setText("");
        return;
    }
    if (m_caret >= m_text.size())
        return;
    m_text.erase(m_caret, sjisCharLength(m_text, m_caret));
}

void TextBox::textInput(std::string_view s)
{
    bool any = false;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = sjisCharLength(s, i);
        if (offerKey(characterCode(s, i))) {
            insert(s.substr(i, len));
            any = true;
        }
        i += len;
    }
    if (any)
        changed();
}

bool TextBox::keyDown(const KeyEvent& key)
{
    switch (key.key) {
    case Key::Backspace:
        if (offerKey(8)) {
            eraseBefore();
            changed();
        }
        return true;
    case Key::Delete:
        eraseAfter();
        changed();
        return true;
    case Key::Return:
        if (offerKey(13) && m_lines == TextLines::Multi) {
            insert("\r\n");
            changed();
        }
        return true;
    case Key::Left:
        m_allSelected = false;
        if (m_caret > 0)
            m_caret = sjisPreviousChar(m_text, m_caret);
        return true;
    case Key::Right:
        m_allSelected = false;
        if (m_caret < m_text.size())
            m_caret += sjisCharLength(m_text, m_caret);
        return true;
    case Key::Home:
        m_allSelected = false;
        m_caret = 0;
        return true;
    case Key::End:
        m_allSelected = false;
        m_caret = m_text.size();
        return true;
    default:
        return false;
    }
}

void TextBox::mousePress(int, int column, const MouseEvent&)
{
    m_allSelected = false;
    if (m_lines == TextLines::Multi)
        return;
    const Rect in = inner();
    const std::size_t want =
        m_scroll + static_cast<std::size_t>(std::max(0, column - (in.column - bounds().column)));
    std::size_t i = m_scroll;
    while (i < m_text.size() && i + sjisCharLength(m_text, i) <= want)
        i += sjisCharLength(m_text, i);
    m_caret = std::min(i, m_text.size());
}

void TextBox::paint(PaintContext& context) const
{
    const Rect b = bounds();
    const Rect in = inner();
    const Style frame = context.focused ? HighlightStyle : context.formStyle;
    if (in.height != b.height)
        drawFrame(
            context.text,
            Rect{context.originRow + b.row, context.originColumn + b.column, b.height, b.width},
            frame);
    const Rect area{context.originRow + in.row, context.originColumn + in.column, in.height,
                    in.width};
    context.text.fill(area.row, area.column, area.height, area.width, FieldStyle.colour,
                      FieldStyle.reverse);
    if (m_lines == TextLines::Single)
        paintSingle(context, area, FieldStyle);
    else
        paintMulti(context, area, FieldStyle);
}

void TextBox::paintSingle(PaintContext& context, Rect area, Style style) const
{
    const auto width = static_cast<std::size_t>(area.width);
    // A box without the focus shows its text from the start (a minus sign, the first digits),
    // however far it was scrolled while it was edited.
    if (!context.focused)
        m_scroll = 0;
    else if (m_caret < m_scroll)
        m_scroll = m_caret;
    while (context.focused && m_scroll < m_caret && m_caret - m_scroll >= width)
        m_scroll += sjisCharLength(m_text, m_scroll);
    const std::string_view rest = std::string_view(m_text).substr(m_scroll);
    const Style shown = (context.focused && m_allSelected) ? HighlightStyle : style;
    writeField(context.text, area.row, area.column, rest, area.width, style);
    if (shown.colour != style.colour)
        context.text.write(area.row, area.column, sjisCut(rest, width), shown.colour,
                           shown.reverse);
    if (!context.focused || m_allSelected)
        return;
    const int column = area.column + static_cast<int>(m_caret - m_scroll);
    std::string under = " ";
    if (m_caret < m_text.size())
        under = m_text.substr(m_caret, sjisCharLength(m_text, m_caret));
    if (column + static_cast<int>(under.size()) <= area.column + area.width)
        context.text.write(area.row, column, under, HighlightStyle.colour, HighlightStyle.reverse);
}

void TextBox::paintMulti(PaintContext& context, Rect area, Style style) const
{
    std::vector<std::string> rows;
    const auto width = static_cast<std::size_t>(std::max(area.width, 2));
    for (const std::string& line : splitLines(m_text)) {
        std::string_view rest = line;
        do {
            std::string piece = sjisCut(rest, width);
            rows.push_back(piece);
            rest.remove_prefix(piece.size());
        } while (!rest.empty());
    }
    for (int i = 0; i < area.height && i < static_cast<int>(rows.size()); ++i)
        writeField(context.text, area.row + i, area.column, rows[static_cast<std::size_t>(i)],
                   area.width, style);
}

} // namespace platform::ui

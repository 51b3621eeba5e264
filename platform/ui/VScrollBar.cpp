#include "platform/ui/VScrollBar.h"

#include "platform/ui/Draw.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

VScrollBar::VScrollBar(std::string name, Rect bounds, int tabIndex, int minimum, int maximum)
    : Control(std::move(name), bounds, tabIndex), m_min(minimum), m_max(std::max(minimum, maximum)),
      m_value(minimum)
{
}

void VScrollBar::setValue(int value)
{
    value = std::clamp(value, m_min, m_max);
    if (value == m_value)
        return;
    m_value = value;
    if (onChange)
        onChange();
}

void VScrollBar::setRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = std::max(minimum, maximum);
    setValue(m_value);
}

int VScrollBar::thumbRow() const
{
    const int rows = trackRows();
    if (rows <= 1 || m_max == m_min)
        return 1;
    const double t = static_cast<double>(m_value - m_min) * (rows - 1) / (m_max - m_min);
    return 1 + static_cast<int>(std::lround(t));
}

int VScrollBar::valueAtTrack(int trackRow) const
{
    const int rows = trackRows();
    if (rows <= 1)
        return m_min;
    trackRow = std::clamp(trackRow, 0, rows - 1);
    const double v = static_cast<double>(trackRow) * (m_max - m_min) / (rows - 1);
    return m_min + static_cast<int>(std::lround(v));
}

void VScrollBar::paint(PaintContext& context) const
{
    const Rect b = bounds();
    const int row0 = context.originRow + b.row;
    const int col0 = context.originColumn + b.column;
    const int bottom = row0 + b.height - 1;
    context.text.fill(row0, col0, 1, b.width, ButtonStyle.colour, ButtonStyle.reverse);
    context.text.fill(bottom, col0, 1, b.width, ButtonStyle.colour, ButtonStyle.reverse);
    const int middle = col0 + (b.width - 1) / 2;
    context.text.writeLine(row0, middle, LineGlyph::UpTriangle, 1, ButtonStyle.colour,
                           ButtonStyle.reverse);
    context.text.writeLine(bottom, middle, LineGlyph::DownTriangle, 1, ButtonStyle.colour,
                           ButtonStyle.reverse);
    for (int row = row0 + 1; row < bottom; ++row)
        context.text.writeLine(row, col0, LineGlyph::Shade, b.width, TrackStyle.colour,
                               TrackStyle.reverse);
    const Style thumb = context.focused ? HighlightStyle : ButtonStyle;
    context.text.fill(row0 + thumbRow(), col0, 1, b.width, thumb.colour, thumb.reverse);
}

bool VScrollBar::keyDown(const KeyEvent& key)
{
    switch (key.key) {
    case Key::Up:
        setValue(m_value - m_small);
        return true;
    case Key::Down:
        setValue(m_value + m_small);
        return true;
    case Key::PageUp:
        setValue(m_value - m_large);
        return true;
    case Key::PageDown:
        setValue(m_value + m_large);
        return true;
    case Key::Home:
        setValue(m_min);
        return true;
    case Key::End:
        setValue(m_max);
        return true;
    default:
        return false;
    }
}

void VScrollBar::mousePress(int row, int, const MouseEvent&)
{
    const int thumb = thumbRow();
    if (row <= 0)
        setValue(m_value - m_small);
    else if (row >= bounds().height - 1)
        setValue(m_value + m_small);
    else if (row == thumb)
        m_dragging = true;
    else if (row < thumb)
        setValue(m_value - m_large);
    else
        setValue(m_value + m_large);
}

void VScrollBar::mouseDrag(int row, int)
{
    if (m_dragging)
        setValue(valueAtTrack(row - 1));
}

} // namespace platform::ui

#include "platform/ui/CommandButton.h"

#include "platform/ui/Draw.h"

namespace platform::ui {

CommandButton::CommandButton(std::string name, Rect bounds, std::string caption, int tabIndex)
    : Control(std::move(name), bounds, tabIndex), m_caption(std::move(caption))
{
}

void CommandButton::click()
{
    if (onClick)
        onClick();
}

void CommandButton::paint(PaintContext& context) const
{
    const Rect b = bounds();
    const Rect screen{context.originRow + b.row, context.originColumn + b.column, b.height,
                      b.width};
    const Style face = context.focused ? HighlightStyle : ButtonStyle;
    if (b.height >= 3) {
        drawFrame(context.text, screen, context.formStyle);
        context.text.fill(screen.row + 1, screen.column + 1, b.height - 2, b.width - 2, face.colour,
                          face.reverse);
        writeCentred(context.text, screen.row + b.height / 2, screen.column + 1, m_caption,
                     b.width - 2, face);
        return;
    }
    context.text.fill(screen.row, screen.column, b.height, b.width, face.colour, face.reverse);
    writeCentred(context.text, screen.row, screen.column, m_caption, b.width, face);
}

bool CommandButton::keyDown(const KeyEvent& key)
{
    if (key.key == Key::Return || key.key == Key::Space) {
        click();
        return true;
    }
    return false;
}

void CommandButton::mousePress(int, int, const MouseEvent& event)
{
    if (event.button == MouseButton::Left)
        click();
}

} // namespace platform::ui

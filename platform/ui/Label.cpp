#include "platform/ui/Label.h"

#include "platform/ui/Draw.h"

namespace platform::ui {

Label::Label(std::string name, Rect bounds, std::string caption)
    : Control(std::move(name), bounds, -1), m_caption(std::move(caption))
{
}

void Label::paint(PaintContext& context) const
{
    const Rect b = bounds();
    const auto lines = splitLines(m_caption);
    for (int i = 0; i < b.height; ++i) {
        const std::string_view line = i < static_cast<int>(lines.size())
                                          ? std::string_view(lines[static_cast<std::size_t>(i)])
                                          : std::string_view();
        writeField(context.text, context.originRow + b.row + i, context.originColumn + b.column,
                   line, b.width, context.formStyle);
    }
}

} // namespace platform::ui

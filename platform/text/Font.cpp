#include "platform/text/Font.h"

#include <array>

namespace platform {

// Placeholder until the generated glyph table is built in: every glyph is blank.
const std::uint8_t* halfWidthGlyph(std::uint8_t)
{
    static const std::array<std::uint8_t, 16> blank{};
    return blank.data();
}

const std::uint8_t* fullWidthGlyph(std::uint8_t, std::uint8_t) { return nullptr; }

} // namespace platform

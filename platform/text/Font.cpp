#include "platform/text/Font.h"

#include "platform/text/ByteStandIns.h"
#include "platform/text/FontTables.h"
#include "platform/text/Sjis.h"

namespace platform {

const std::uint8_t* halfWidthGlyph(std::uint8_t code)
{
    return &font_tables::halfWidth[static_cast<std::size_t>(code) * GlyphHeight_px];
}

const std::uint8_t* fullWidthGlyph(std::uint8_t lead, std::uint8_t trail)
{
    if (const std::optional<std::uint8_t> byte = byteOfStandIn(lead, trail))
        return byteStandInGlyph(*byte);
    const std::uint16_t jis = sjisToJis(lead, trail);
    if (jis == 0)
        return nullptr;
    const auto row = static_cast<std::size_t>((jis >> 8) - 0x21);
    const auto cell = static_cast<std::size_t>((jis & 0xFF) - 0x21);
    const std::uint16_t slot = font_tables::fullWidthIndex[row * 94 + cell];
    if (slot == 0)
        return nullptr;
    return &font_tables::fullWidth[static_cast<std::size_t>(slot) * 2 * GlyphHeight_px];
}

} // namespace platform

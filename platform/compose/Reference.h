#pragma once

#include "platform/graphics/GraphicsPlane.h"
#include "platform/text/TextPlane.h"

#include <cstdint>
#include <span>

// The plain version of the frame compositor: pixel by pixel, the colour number read from the
// four bit planes, then the text cell over it. It must give exactly what composeFrame gives.
// Only tests and benchmarks use it.
namespace platform::reference {

// Pre: out.size() == FramePixels.
void composeFrame(const GraphicsPlane& graphics, const TextPlane& text,
                  std::span<std::uint32_t> out);

} // namespace platform::reference

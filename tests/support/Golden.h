#pragma once

#include "platform/graphics/GraphicsPlane.h"

#include <cstdint>
#include <span>
#include <string>

namespace testing_support {

// Golden pictures.
//
// A golden is a PNG under tests/golden/, named without its extension ("platform/lines" is
// tests/golden/platform/lines.png). Graphics pages are kept as 4-bit palette PNGs and compared
// by colour number exactly, so a palette never hides a wrong pixel; composed frames are kept as
// RGB PNGs and compared by colour exactly.
//
// On a mismatch the helper writes <name>.actual.png and <name>.diff.png into the working
// directory of the test (the build tree; "/" in the name becomes "_"), and fails with the number
// of differing pixels. In the diff picture unchanged pixels are dimmed and differing ones are
// bright red.
//
// To accept new pictures on purpose, run the tests with NIMRO_UPDATE_GOLDEN=1 in the
// environment: the helpers then rewrite the goldens in the source tree instead of comparing.
// Look at the rewritten pictures before committing them.

// A rectangle of the plane; the default is the whole plane.
struct Region {
    int x = 0;
    int y = 0;
    int width = platform::PlaneWidth;
    int height = platform::PlaneHeight;
};

// Compares the given region of a page with the golden's colour numbers.
void expectPageMatchesGolden(const platform::GraphicsPlane& graphics, int page,
                             const std::string& goldenName, Region region = {});

// Compares a composed 640 x 400 frame (0xFFRRGGBB) with an RGB golden.
void expectFrameMatchesGolden(std::span<const std::uint32_t> frame, const std::string& goldenName);

// Compares a text (UTF-8, LF line ends) with the golden text tests/golden/<goldenName>.txt; on
// a mismatch the text is written to <name>.actual.txt and the first differing line is named.
// NIMRO_UPDATE_GOLDEN=1 rewrites the golden as for pictures.
void expectTextMatchesGolden(const std::string& text, const std::string& goldenName);

} // namespace testing_support

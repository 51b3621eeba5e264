#pragma once

#include "platform/text/TextPlane.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace nimro10 {

// A full-width mark of the progress map in its colour, with the two cells it leaves on the
// text plane, so that a pass can see whether a cell already shows it.
struct ProgressMark {
    ProgressMark(std::string_view sjisMark, std::uint8_t markColour)
        : text(sjisMark),
          colour(markColour), lead{byteAt(0), markColour, false, platform::CellKind::Lead},
          trail{byteAt(1), markColour, false, platform::CellKind::Trail}
    {
        const std::array<platform::TextCell, 2> cells{lead, trail};
        std::memcpy(&m_image, cells.data(), sizeof m_image);
    }

    // True when the mark is a full-width character lying wholly on the plane at (row, column)
    // and both cells already show it, so that writing it again would change no cell.
    bool shownAt(const platform::TextPlane& plane, int row, int column) const
    {
        const bool inside = text.size() == 2 && row >= 0 && row < platform::TextRows &&
                            column >= 0 && column + 1 < platform::TextColumns;
        return inside && shownIn(&plane.cell(row, column));
    }

    // True when the mark is a full-width character and the two cells from `cells` on show it.
    // The two cells lie side by side in the plane, so they compare as one word.
    // Pre: cells and the cell after it lie in one row of the plane.
    bool shownIn(const platform::TextCell* cells) const
    {
        return text.size() == 2 && pairAt(cells) == m_image;
    }

    // The lead and trail cells of the mark as they lie in the plane, for shownIn's comparison.
    std::uint64_t image() const { return m_image; }

    // Two cells side by side as one word. Pre: cells and the cell after it lie in one row.
    static std::uint64_t pairAt(const platform::TextCell* cells)
    {
        std::uint64_t pair = 0;
        std::memcpy(&pair, cells, sizeof pair);
        return pair;
    }

    std::string_view text;
    std::uint8_t colour;
    platform::TextCell lead, trail;

  private:
    static_assert(sizeof(platform::TextCell) == 4, "a cell is four bytes without padding");
    std::uint64_t m_image = 0; // the lead and trail cells as they lie in the plane
    std::uint8_t byteAt(std::size_t i) const
    {
        return i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
    }
};

} // namespace nimro10

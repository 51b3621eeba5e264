#pragma once

#include "platform/graphics/Palette.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform {

constexpr int PlaneWidth = 640;
constexpr int PlaneHeight = 400;
constexpr int PlaneBytesPerRow = 80;
constexpr int BitPlaneSize_bytes = PlaneBytesPerRow * PlaneHeight; // 32000
constexpr int BitPlaneCount = 4;
constexpr int PageCount = 2;

using BitPlane = std::array<std::uint8_t, BitPlaneSize_bytes>;

// The 640 x 400, 16-colour graphics plane with two pages. Each page is four bit planes of
// 400 rows of 80 bytes; in a byte the most significant bit is the leftmost pixel. The pixel
// value is v = b0 + 2 b1 + 4 b2 + 8 b3, where bn is the pixel's bit in bit plane n.
//
// Page 0 is always the page shown. Drawing goes to the draw page and pixel reads come from the
// read page; both start as page 0.
//
// Invariant: no operation reads or writes outside the pages; pixels outside the plane are
// ignored on write and read as 0.
//
// The pages are memory the system hands out zeroed and maps only where it is touched: a page
// never drawn on (the second page of most runs) costs no memory, and clearing a page that is
// blank already touches nothing.
class GraphicsPlane {
  public:
    GraphicsPlane();
    GraphicsPlane(const GraphicsPlane& other);
    GraphicsPlane& operator=(const GraphicsPlane& other);
    ~GraphicsPlane() = default;

    int drawPage() const { return m_drawPage; }
    int readPage() const { return m_readPage; }
    // Pages other than 0 and 1 are ignored.
    void setDrawPage(int page);
    void setReadPage(int page);

    // Sets one pixel of the draw page; outside the plane nothing happens.
    void setPixel(int x, int y, std::uint8_t colour)
    {
        if (x < 0 || y < 0 || x >= PlaneWidth || y >= PlaneHeight)
            return;
        setPixelUnchecked(m_drawPage, x, y, colour);
        ++m_revision;
    }
    // Reads one pixel of the read page; outside the plane gives 0.
    std::uint8_t pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= PlaneWidth || y >= PlaneHeight)
            return 0;
        return pixelOf(m_readPage, x, y);
    }

    // Pre: 0 <= x < PlaneWidth, 0 <= y < PlaneHeight, page 0 or 1.
    std::uint8_t pixelOf(int page, int x, int y) const
    {
        const std::size_t offset =
            static_cast<std::size_t>(y) * PlaneBytesPerRow + static_cast<std::size_t>(x >> 3);
        const int shift = 7 - (x & 7);
        const auto& p = pages()[static_cast<std::size_t>(page)];
        return static_cast<std::uint8_t>(
            ((p[0][offset] >> shift) & 1) | (((p[1][offset] >> shift) & 1) << 1) |
            (((p[2][offset] >> shift) & 1) << 2) | (((p[3][offset] >> shift) & 1) << 3));
    }
    // Pre: as pixelOf. Does not count a revision; callers that draw many pixels call touch().
    void setPixelUnchecked(int page, int x, int y, std::uint8_t colour)
    {
        const std::size_t offset =
            static_cast<std::size_t>(y) * PlaneBytesPerRow + static_cast<std::size_t>(x >> 3);
        const auto mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
        m_blank[static_cast<std::size_t>(page)] = false;
        auto& p = pages()[static_cast<std::size_t>(page)];
        for (std::size_t n = 0; n < BitPlaneCount; ++n) {
            if ((colour >> n) & 1)
                p[n][offset] = static_cast<std::uint8_t>(p[n][offset] | mask);
            else
                p[n][offset] = static_cast<std::uint8_t>(p[n][offset] & ~mask);
        }
    }

    // Raw access to one bit plane (0..3) of a page (0..1). Writing through the mutable form
    // must be followed by touch() so that the display redraws.
    BitPlane& bitPlane(int page, int bit)
    {
        m_blank[static_cast<std::size_t>(page & 1)] = false;
        return pages()[static_cast<std::size_t>(page & 1)][static_cast<std::size_t>(bit & 3)];
    }
    const BitPlane& bitPlane(int page, int bit) const
    {
        return pages()[static_cast<std::size_t>(page & 1)][static_cast<std::size_t>(bit & 3)];
    }

    // True when nothing was written to the page (0 or 1) since it was made or cleared: every
    // pixel is 0.
    bool pageBlank(int page) const { return m_blank[static_cast<std::size_t>(page & 1)]; }

    // Clears a page (default: the draw page) to colour 0.
    void clearPage(int page);
    void clear() { clearPage(m_drawPage); }
    // Copies page `from` onto page `to`.
    void copyPage(int from, int to);

    const Palette& palette() const { return m_palette; }
    void setPalette(const Palette& palette);
    // Entries outside 0..15 are ignored.
    void setPaletteEntry(int index, Rgb12 colour);

    // Changes with every change of pixels or palette, so a display knows when to redraw.
    std::uint64_t revision() const { return m_revision; }
    void touch() { ++m_revision; }

  private:
    using Page = std::array<BitPlane, BitPlaneCount>;
    using Pages = std::array<Page, PageCount>;
    struct FreePages {
        void operator()(Pages* pages) const;
    };
    static std::unique_ptr<Pages, FreePages> zeroedPages();

    Pages& pages() { return *m_storage; }
    const Pages& pages() const { return *m_storage; }

    std::unique_ptr<Pages, FreePages> m_storage = zeroedPages();
    std::array<bool, PageCount> m_blank{true, true};
    Palette m_palette = DefaultPalette;
    int m_drawPage = 0;
    int m_readPage = 0;
    std::uint64_t m_revision = 0;
};

} // namespace platform

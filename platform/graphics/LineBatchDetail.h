#pragma once

// The stores of a LineBatch, for LineBatch.cpp and for the callers of addSquareLine, which is
// defined here so that it is inlined into their loops.

#include "platform/graphics/LineBatch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::line_batch {

constexpr long SquareSide = LineBatch::SquareSide;
// The words of a square line: its rows 0..15 in the square's strip, then in the next strip,
// then row 16 in both, and two spare words.
constexpr std::size_t StripLineWords = 36;
// The strips: one for each 16 pixels of a row, of StripLength rows (a multiple of 8).
constexpr long StripCount = PlaneWidth / SquareSide;
constexpr long StripLength = PlaneHeight + 8;

// Rows top..bottom and columns first..last of a store still to be drawn; empty when
// bottom < top.
struct Area {
    long top = PlaneHeight, bottom = -1, first = PlaneBytesPerRow, last = -1;
    void widen(long t, long b, long f, long l)
    {
        top = std::min(top, t);
        bottom = std::max(bottom, b);
        first = std::min(first, f);
        last = std::max(last, l);
    }
};

// The rows of every line between two border points of a square (LineBatch.cpp).
class SquareLines;

// Square lines are kept apart from the other lines, in one strip of 16-bit rows for each column
// of squares, so that a line's 17 rows lie side by side: its own 16 pixels of each row in the
// square's strip, its pixels on the right side in the next strip.
class Strips {
  public:
    Strips(SquareLines& lines, const std::uint16_t* lineWords, const std::uint16_t* slots);

    void add(long left, long top, std::uint8_t a, std::uint8_t b)
    {
        const std::size_t pair = std::size_t{a} * 4 * SquareSide + b;
        if (m_slot[pair] == 0) [[unlikely]]
            build(pair);
        const std::uint16_t* rows = m_lineWords + std::size_t{m_slot[pair]} * StripLineWords;
        std::uint16_t* own = m_words.data() + (left / SquareSide) * StripLength + top;
        std::uint16_t* right = own + StripLength;
        orWords(own, rows);
        orWords(own + 8, rows + 8);
        orWords(right, rows + 16);
        orWords(right + 8, rows + 24);
        own[SquareSide] = static_cast<std::uint16_t>(own[SquareSide] | rows[32]);
        right[SquareSide] = static_cast<std::uint16_t>(right[SquareSide] | rows[33]);
    }

    // StripCount strips of StripLength rows, one after the other.
    std::uint16_t* words() { return m_words.data(); }
    // The area reach() was given, in strips.
    Area area;

  private:
    using Words = std::uint16_t __attribute__((vector_size(16)));
    static void orWords(std::uint16_t* to, const std::uint16_t* from)
    {
        Words x, y;
        std::memcpy(&x, to, sizeof x);
        std::memcpy(&y, from, sizeof y);
        x |= y;
        std::memcpy(to, &x, sizeof x);
    }
    void build(std::size_t pair);

    // The square lines' words, and each pair's slot among them (0 until it is built; both kept
    // by m_lines).
    const std::uint16_t* m_lineWords;
    const std::uint16_t* m_slot;
    SquareLines& m_lines;
    // Held in place, not behind a pointer of its own: one load fewer for each line.
    std::array<std::uint16_t, static_cast<std::size_t>(StripCount* StripLength)> m_words{};
};

// Everything a LineBatch holds.
struct Store {
    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    std::unique_ptr<SquareLines> squares;
    Strips strips;
    // PlaneHeight rows of PlaneBytesPerRow bytes, and a few spare bytes after the last row so
    // that a row of a short line can be ORed four bytes at a time anywhere in a row.
    std::vector<std::uint8_t> mask;
    // The mask's area the other lines reached, in bytes.
    Area maskArea;
};

} // namespace platform::line_batch

namespace platform {

inline void LineBatch::addSquareLine(long left, long top, std::uint8_t a, std::uint8_t b)
{
    m_store->strips.add(left, top, a, b);
}

} // namespace platform

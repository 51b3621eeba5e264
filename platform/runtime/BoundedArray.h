#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace platform {

// Thrown when an index lies outside an array's declared bounds. The program checks its bounds
// before it writes; reaching this is a fault that the event loop reports instead of letting a
// write land outside the array.
class BoundsError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// A one-dimensional array with inclusive bounds Lo..Hi, declared as the data model writes them
// (0..100 holds 101 elements). All elements start value-initialised (0 or empty).
template <typename T, int Lo, int Hi> class Array1 {
    static_assert(Hi >= Lo);

  public:
    static constexpr int lower = Lo;
    static constexpr int upper = Hi;
    static constexpr bool contains(long i) { return i >= Lo && i <= Hi; }

    T& operator()(long i) { return m_items[index(i)]; }
    const T& operator()(long i) const { return m_items[index(i)]; }
    void fill(const T& v) { m_items.fill(v); }
    bool operator==(const Array1&) const = default;

  private:
    static std::size_t index(long i)
    {
        if (!contains(i))
            throw BoundsError("index " + std::to_string(i) + " outside " + std::to_string(Lo) +
                              ".." + std::to_string(Hi));
        return static_cast<std::size_t>(i - Lo);
    }
    std::array<T, static_cast<std::size_t>(Hi - Lo + 1)> m_items{};
};

// A two-dimensional array indexed (i, j) with inclusive bounds Lo1..Hi1 and Lo2..Hi2.
template <typename T, int Lo1, int Hi1, int Lo2, int Hi2> class Array2 {
    static_assert(Hi1 >= Lo1 && Hi2 >= Lo2);

  public:
    static constexpr bool contains(long i, long j)
    {
        return i >= Lo1 && i <= Hi1 && j >= Lo2 && j <= Hi2;
    }

    T& operator()(long i, long j) { return m_items[index(i, j)]; }
    const T& operator()(long i, long j) const { return m_items[index(i, j)]; }
    void fill(const T& v) { m_items.fill(v); }
    bool operator==(const Array2&) const = default;

  private:
    static constexpr std::size_t columns = Hi2 - Lo2 + 1;
    static std::size_t index(long i, long j)
    {
        if (!contains(i, j))
            throw BoundsError("index (" + std::to_string(i) + ", " + std::to_string(j) +
                              ") outside (" + std::to_string(Lo1) + ".." + std::to_string(Hi1) +
                              ", " + std::to_string(Lo2) + ".." + std::to_string(Hi2) + ")");
        return static_cast<std::size_t>(i - Lo1) * columns + static_cast<std::size_t>(j - Lo2);
    }
    std::array<T, static_cast<std::size_t>((Hi1 - Lo1 + 1) * (Hi2 - Lo2 + 1))> m_items{};
};

} // namespace platform

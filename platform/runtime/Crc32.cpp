#include "platform/runtime/Crc32.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <nmmintrin.h>
#define NIMRO_CRC32C_INSTRUCTION 1
#endif

namespace platform {

namespace {

// Eight tables: table[0] is the byte-at-a-time table, table[k] advances a byte k places
// further, so that eight bytes are folded in with eight look-ups and no dependency between them.
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Tables makeTables(std::uint32_t polynomial)
{
    Tables t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) != 0 ? polynomial ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    for (std::uint32_t n = 0; n < 256; ++n)
        for (std::size_t k = 1; k < 8; ++k)
            t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFFu];
    return t;
}

constexpr Tables CrcTables = makeTables(0xEDB88320u);
constexpr Tables CastagnoliTables = makeTables(0x82F63B78u);

std::uint32_t byTables(const Tables& t, std::uint32_t crc, const std::uint8_t* bytes,
                       std::size_t size)
{
    std::uint32_t c = ~crc;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const std::uint32_t low =
            c ^ (std::uint32_t{bytes[i]} | std::uint32_t{bytes[i + 1]} << 8 |
                 std::uint32_t{bytes[i + 2]} << 16 | std::uint32_t{bytes[i + 3]} << 24);
        c = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^
            t[4][low >> 24] ^ t[3][bytes[i + 4]] ^ t[2][bytes[i + 5]] ^ t[1][bytes[i + 6]] ^
            t[0][bytes[i + 7]];
    }
    for (; i < size; ++i)
        c = t[0][(c ^ bytes[i]) & 0xFFu] ^ (c >> 8);
    return ~c;
}

const std::uint8_t* unsignedBytes(std::string_view bytes)
{
    return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

#ifdef NIMRO_CRC32C_INSTRUCTION
__attribute__((target("sse4.2"))) std::uint32_t
byInstruction(std::uint32_t crc, const std::uint8_t* bytes, std::size_t size)
{
    std::uint64_t c = ~crc;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, bytes + i, sizeof eight);
        c = _mm_crc32_u64(c, eight);
    }
    auto low = static_cast<std::uint32_t>(c);
    for (; i < size; ++i)
        low = _mm_crc32_u8(low, bytes[i]);
    return ~low;
}
#endif

} // namespace

std::uint32_t crc32c(std::uint32_t crc, std::string_view bytes)
{
#ifdef NIMRO_CRC32C_INSTRUCTION
    // Asked of the processor once; the answer never changes.
    static const bool hasInstruction = __builtin_cpu_supports("sse4.2") != 0;
    if (hasInstruction)
        return byInstruction(crc, unsignedBytes(bytes), bytes.size());
#endif
    return detail::crc32cByTable(crc, bytes);
}

std::uint32_t detail::crc32cByTable(std::uint32_t crc, std::string_view bytes)
{
    return byTables(CastagnoliTables, crc, unsignedBytes(bytes), bytes.size());
}

std::uint32_t crc32(std::uint32_t crc, std::string_view bytes)
{
    return byTables(CrcTables, crc, unsignedBytes(bytes), bytes.size());
}

} // namespace platform

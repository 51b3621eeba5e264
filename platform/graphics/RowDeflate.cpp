// The compressor of the palette pictures' rows. A map is mostly runs of one colour and rows that
// repeat the row above, so the only matches looked for are at one byte back and at one row
// back: at each place the longer of the two is taken (3 to 258 bytes), a byte of its own
// otherwise. The symbols go into blocks of a bounded count, each written with Huffman codes
// made for its own symbols, or stored as it is when that comes out smaller (noise, pictures of
// a few pixels).
#include "platform/graphics/RowDeflate.h"

#include "platform/graphics/RowDeflateDetail.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

namespace platform {

namespace {

// The symbols of one block at most: smaller blocks follow the picture's parts more closely,
// each block costs its code tables. Over the five pictures of the render benchmark's
// BM_CompressPictureRows (maps with and without fronts, the full map, a satellite picture, a
// grey one) 8192 wrote 0.2% more in all than 4096 and 0.4% less than 16384, in 16 kB.
constexpr std::size_t BlockSymbols = 8192;
constexpr std::size_t MinMatch = 3;
constexpr std::size_t MaxMatch = 258;
// The farthest a match may reach back.
constexpr std::size_t Window = 32768;
// The bytes a stored block holds at most.
constexpr std::size_t StoredBytes = 65535;

// Literal and length codes: 0..255 the bytes, 256 the end of the block, 257..285 the lengths.
constexpr std::size_t LiteralCodes = 286;
constexpr std::size_t DistanceCodes = 30;
// The code of the code lengths: 0..15 a length, 16..18 the repeats.
constexpr std::size_t LengthCodes = 19;
constexpr std::size_t EndOfBlock = 256;
constexpr unsigned MaxBits = 15;
constexpr unsigned MaxLengthBits = 7;

// A symbol of a block in 16 bits: a byte (below 256), or a match: MatchFlag, RowFlag when it
// reaches one row back (else one byte back), and its length less three in the low byte.
constexpr std::uint16_t MatchFlag = 0x8000;
constexpr std::uint16_t RowFlag = 0x4000;

// The bits written after a code, lowest first, and their count.
struct Extra {
    std::uint32_t value = 0;
    unsigned bits = 0;
};

// A match length's code (257..285) and its extra bits.
constexpr std::size_t lengthCode(std::size_t length, Extra& extra)
{
    const auto v = static_cast<unsigned>(length - MinMatch);
    extra = {};
    if (length == MaxMatch)
        return 285;
    if (v < 8)
        return 257 + v;
    const auto top = static_cast<unsigned>(std::bit_width(v)) - 1;
    extra.bits = top - 2;
    extra.value = v & ((1u << extra.bits) - 1);
    return 257 + 4 * (top - 1) + ((v >> extra.bits) & 3);
}

// The code and extra bits of each match length, by the length less three.
struct LengthEntry {
    std::uint16_t code = 0;
    std::uint8_t bits = 0;
    std::uint8_t value = 0;
};
constexpr std::array<LengthEntry, MaxMatch - MinMatch + 1> LengthTable = [] {
    std::array<LengthEntry, MaxMatch - MinMatch + 1> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        Extra extra;
        table[i].code = static_cast<std::uint16_t>(lengthCode(i + MinMatch, extra));
        table[i].bits = static_cast<std::uint8_t>(extra.bits);
        table[i].value = static_cast<std::uint8_t>(extra.value);
    }
    return table;
}();

// A distance's code (0..29) and its extra bits.
std::size_t distanceCode(std::size_t distance, Extra& extra)
{
    const auto v = static_cast<unsigned>(distance - 1);
    extra = {};
    if (v < 4)
        return v;
    const auto top = static_cast<unsigned>(std::bit_width(v)) - 1;
    extra.bits = top - 1;
    extra.value = v & ((1u << extra.bits) - 1);
    return 2 * top + ((v >> extra.bits) & 1);
}

// How many bytes from here repeat those from back on, at most limit; eight bytes a step.
std::size_t matchLength(const std::uint8_t* here, const std::uint8_t* back, std::size_t limit)
{
    std::size_t n = 0;
    for (; n + 8 <= limit; n += 8) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, here + n, sizeof a);
        std::memcpy(&b, back + n, sizeof b);
        if (const std::uint64_t differ = a ^ b; differ != 0) {
            const int same = std::endian::native == std::endian::little ? std::countr_zero(differ)
                                                                        : std::countl_zero(differ);
            return n + static_cast<std::size_t>(same) / 8;
        }
    }
    while (n < limit && here[n] == back[n])
        ++n;
    return n;
}

// A prefix code: each symbol's length in bits (0 for a symbol not used) and its bits, reversed,
// since the stream takes a code's first bit as its lowest.
template <std::size_t N> struct Code {
    std::array<std::uint8_t, N> length{};
    std::array<std::uint16_t, N> bits{};
};

// The canonical codes of the lengths: shorter codes first, symbols in order within a length.
template <std::size_t N> void assignBits(Code<N>& code)
{
    std::array<std::uint16_t, MaxBits + 1> count{};
    for (const std::uint8_t length : code.length)
        ++count[length];
    count[0] = 0;
    std::array<std::uint16_t, MaxBits + 1> next{};
    unsigned first = 0;
    for (std::size_t b = 1; b <= MaxBits; ++b) {
        first = (first + count[b - 1]) << 1;
        next[b] = static_cast<std::uint16_t>(first);
    }
    for (std::size_t s = 0; s < N; ++s) {
        const unsigned length = code.length[s];
        if (length == 0)
            continue;
        const unsigned bits = next[length]++;
        unsigned reversed = 0;
        for (unsigned i = 0; i < length; ++i)
            reversed |= ((bits >> i) & 1u) << (length - 1 - i);
        code.bits[s] = static_cast<std::uint16_t>(reversed);
    }
}

// The code of the counts: lengths of at most maxBits (codeLengths, below), then their bits.
template <std::size_t N>
void buildCode(const std::array<std::uint32_t, N>& counts, unsigned maxBits, Code<N>& code)
{
    row_deflate_detail::codeLengths(counts, maxBits, code.length);
    assignBits(code);
}

// The stream's bits, lowest first, put out four bytes at a time.
class BitWriter {
  public:
    explicit BitWriter(std::string& out) : m_out(out) {}

    // At most 32 bits.
    void put(std::uint32_t value, unsigned count)
    {
        m_bits |= std::uint64_t{value} << m_count;
        m_count += count;
        if (m_count >= 32) {
            const char bytes[4] = {static_cast<char>(m_bits), static_cast<char>(m_bits >> 8),
                                   static_cast<char>(m_bits >> 16),
                                   static_cast<char>(m_bits >> 24)};
            m_out.append(bytes, 4);
            m_bits >>= 32;
            m_count -= 32;
        }
    }

    // Puts out the bits left, the last byte filled with zeros.
    void flushToByte()
    {
        for (; m_count > 0; m_count -= std::min(m_count, 8u)) {
            m_out += static_cast<char>(m_bits);
            m_bits >>= 8;
        }
    }

    // Whole bytes, after flushToByte.
    void append(const std::uint8_t* bytes, std::size_t size)
    {
        m_out.append(reinterpret_cast<const char*>(bytes), size);
    }

  private:
    std::string& m_out;
    std::uint64_t m_bits = 0;
    unsigned m_count = 0;
};

// A code length or a repeat, and the value of its extra bits.
struct LengthToken {
    std::uint8_t symbol = 0;
    std::uint8_t extra = 0;
};

constexpr std::array<unsigned, 3> RepeatBits = {2, 3, 7}; // of 16, 17, 18

// The code lengths of both codes as one sequence, its runs folded into repeats: 16 repeats the
// length before it 3 to 6 times, 17 writes 3 to 10 zeros, 18 11 to 138. Returns the count.
std::size_t lengthTokens(std::span<const std::uint8_t> lengths, LengthToken* tokens)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < lengths.size();) {
        const std::uint8_t length = lengths[i];
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == length)
            ++run;
        i += run;
        if (length == 0) {
            for (; run >= 11; run -= std::min<std::size_t>(run, 138))
                tokens[n++] = {18, static_cast<std::uint8_t>(std::min<std::size_t>(run, 138) - 11)};
            if (run >= 3) {
                tokens[n++] = {17, static_cast<std::uint8_t>(run - 3)};
                run = 0;
            }
        } else {
            tokens[n++] = {length, 0};
            for (--run; run >= 3; run -= std::min<std::size_t>(run, 6))
                tokens[n++] = {16, static_cast<std::uint8_t>(std::min<std::size_t>(run, 6) - 3)};
        }
        for (; run > 0; --run)
            tokens[n++] = {length, 0};
    }
    return n;
}

// The order in which the code lengths' own lengths are written.
constexpr std::array<std::uint8_t, LengthCodes> LengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                               11, 4,  12, 3, 13, 2, 14, 1, 15};

// Adler-32 (RFC 1950): a is one more than the sum of the bytes, b the sum of the a's after each
// byte, both modulo 65521. Eight bytes are read as a word whose even and odd bytes spread over
// four 16-bit lanes each; over a step of 16 words the lanes gather the sums of the bytes at each
// of the eight places (at most 16 x 255) and the sums of those sums before each word (at most
// 120 x 255), which is how often a byte is counted again by the words after it.
std::uint32_t adler32(std::span<const std::uint8_t> bytes)
{
    constexpr std::uint32_t Base = 65521;
    constexpr std::uint64_t Low = 0x00FF00FF00FF00FFu;
    constexpr std::size_t Words = 16;
    constexpr std::size_t Step = 8 * Words;
    // The most bytes, in whole steps, whose sums cannot overflow 32 bits before the remainder is
    // taken (5552 in all).
    constexpr std::size_t Run = 5504;
    // The four 16-bit lanes of a word, added up.
    const auto lanes = [](std::uint64_t v) {
        v = (v & 0x0000FFFF0000FFFFu) + ((v >> 16) & 0x0000FFFF0000FFFFu);
        return static_cast<std::uint32_t>(v + (v >> 32));
    };
    // The lanes of the even and odd bytes, each times its place counted from the word's end (8
    // for the first byte, 1 for the last).
    const auto weighted = [](std::uint64_t even, std::uint64_t odd) {
        std::uint32_t sum = 0;
        for (unsigned lane = 0; lane < 4; ++lane)
            sum += (8 - 2 * lane) * static_cast<std::uint32_t>((even >> (16 * lane)) & 0xFFFF) +
                   (7 - 2 * lane) * static_cast<std::uint32_t>((odd >> (16 * lane)) & 0xFFFF);
        return sum;
    };
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    const std::uint8_t* p = bytes.data();
    for (std::size_t at = 0; at < bytes.size(); at += Run) {
        const std::size_t end = std::min(bytes.size(), at + Run);
        std::size_t i = at;
        for (; i + Step <= end; i += Step) {
            std::uint64_t even = 0;
            std::uint64_t odd = 0;
            std::uint64_t evenBefore = 0;
            std::uint64_t oddBefore = 0;
            for (std::size_t w = 0; w < Words; ++w) {
                std::uint64_t word = 0; // the first byte lowest
                if constexpr (std::endian::native == std::endian::little) {
                    std::memcpy(&word, p + i + 8 * w, sizeof word);
                } else {
                    for (std::size_t k = 0; k < 8; ++k)
                        word |= std::uint64_t{p[i + 8 * w + k]} << (8 * k);
                }
                evenBefore += even;
                oddBefore += odd;
                even += word & Low;
                odd += (word >> 8) & Low;
            }
            b += static_cast<std::uint32_t>(Step) * a + 8 * (lanes(evenBefore) + lanes(oddBefore)) +
                 weighted(even, odd);
            a += lanes(even) + lanes(odd);
        }
        for (; i < end; ++i) {
            a += p[i];
            b += a;
        }
        a %= Base;
        b %= Base;
    }
    return b << 16 | a;
}

// The deflate blocks of the rows, one after another, into the bit writer.
class RowEncoder {
  public:
    RowEncoder(std::span<const std::uint8_t> rows, std::size_t stride, std::string& out)
        : m_rows(rows),
          m_above(stride != 0 && stride <= Window ? stride
                                                  : std::numeric_limits<std::size_t>::max()),
          m_out(out), m_symbols(std::make_unique_for_overwrite<std::uint16_t[]>(
                          std::min(BlockSymbols, rows.size())))
    {
        if (m_above <= Window)
            m_rowCode = distanceCode(m_above, m_rowExtra);
    }

    void encode()
    {
        std::size_t at = 0;
        do {
            const std::size_t start = at;
            at = readBlock(at);
            writeBlock(start, at, at == m_rows.size());
        } while (at < m_rows.size());
        m_out.flushToByte();
    }

  private:
    // Reads the symbols from at on until the block is full or the rows end; returns where it
    // stopped. A match reaches back one byte or one row, never before the first byte.
    std::size_t readBlock(std::size_t at)
    {
        m_extraBits = 0;
        m_literals.fill(0);
        m_distances.fill(0);
        const std::uint8_t* data = m_rows.data();
        const std::size_t size = m_rows.size();
        const std::size_t capacity = std::min(BlockSymbols, size);
        std::uint16_t* symbols = m_symbols.get();
        std::size_t count = 0;
        const auto literal = [&] {
            symbols[count++] = data[at];
            ++m_literals[data[at]];
            ++at;
        };
        if (at == 0 && capacity > 0)
            literal(); // nothing before it
        while (at < size && count < capacity) {
            // Most places start no match: their byte differs from the one before and the one
            // above.
            const bool sameBefore = data[at] == data[at - 1];
            const bool sameAbove = at >= m_above && data[at] == data[at - m_above];
            if (!sameBefore && !sameAbove) {
                literal();
                continue;
            }
            const std::size_t limit = std::min(MaxMatch, size - at);
            const std::size_t run = sameBefore ? matchLength(data + at, data + at - 1, limit) : 0;
            // The row above can beat the run only if it also holds the byte that ended the run.
            const std::size_t above =
                sameAbove && run < limit && data[at + run] == data[at + run - m_above]
                    ? matchLength(data + at, data + at - m_above, limit)
                    : 0;
            const std::size_t length = std::max(run, above);
            if (length < MinMatch) {
                literal();
                continue;
            }
            const bool fromAbove = above > run;
            symbols[count++] = static_cast<std::uint16_t>(MatchFlag | (fromAbove ? RowFlag : 0) |
                                                          (length - MinMatch));
            const LengthEntry& entry = LengthTable[length - MinMatch];
            ++m_literals[entry.code];
            ++m_distances[fromAbove ? m_rowCode : 0];
            m_extraBits += entry.bits + (fromAbove ? m_rowExtra.bits : 0);
            at += length;
        }
        ++m_literals[EndOfBlock];
        m_count = count;
        return at;
    }

    // Writes the block of the bytes from start to end, whose symbols were just read, with its
    // own codes or stored, whichever is shorter.
    void writeBlock(std::size_t start, std::size_t end, bool last)
    {
        Code<LiteralCodes> literals;
        Code<DistanceCodes> distances;
        buildCode(m_literals, MaxBits, literals);
        buildCode(m_distances, MaxBits, distances);

        // The lengths of both codes up to their last used one, and the code of those lengths.
        std::size_t literalCount = LiteralCodes;
        while (literalCount > EndOfBlock + 1 && literals.length[literalCount - 1] == 0)
            --literalCount;
        std::size_t distanceCount = DistanceCodes;
        while (distanceCount > 1 && distances.length[distanceCount - 1] == 0)
            --distanceCount;
        std::array<std::uint8_t, LiteralCodes + DistanceCodes> lengths{};
        std::copy_n(literals.length.begin(), literalCount, lengths.begin());
        std::copy_n(distances.length.begin(), distanceCount, lengths.begin() + literalCount);
        std::array<LengthToken, LiteralCodes + DistanceCodes> tokens;
        const std::size_t tokenCount =
            lengthTokens(std::span(lengths.data(), literalCount + distanceCount), tokens.data());
        std::array<std::uint32_t, LengthCodes> tokenCounts{};
        for (std::size_t i = 0; i < tokenCount; ++i)
            ++tokenCounts[tokens[i].symbol];
        Code<LengthCodes> lengthsCode;
        buildCode(tokenCounts, MaxLengthBits, lengthsCode);
        std::size_t orderCount = LengthCodes;
        while (orderCount > 4 && lengthsCode.length[LengthOrder[orderCount - 1]] == 0)
            --orderCount;

        // The sizes in bits, of this block and of the same bytes stored.
        std::size_t bits = 3 + 5 + 5 + 4 + 3 * orderCount + m_extraBits;
        for (std::size_t i = 0; i < tokenCount; ++i)
            bits += lengthsCode.length[tokens[i].symbol] +
                    (tokens[i].symbol >= 16 ? RepeatBits[tokens[i].symbol - 16u] : 0);
        for (std::size_t s = 0; s < LiteralCodes; ++s)
            bits += std::size_t{m_literals[s]} * literals.length[s];
        for (std::size_t s = 0; s < DistanceCodes; ++s)
            bits += std::size_t{m_distances[s]} * distances.length[s];
        const std::size_t storedBlocks =
            std::max<std::size_t>(1, (end - start + StoredBytes - 1) / StoredBytes);
        if ((3 + 5 + 32) * storedBlocks + 8 * (end - start) < bits) {
            writeStored(start, end, last);
            return;
        }

        m_out.put(last ? 1 : 0, 1);
        m_out.put(2, 2); // Huffman codes of the block's own
        m_out.put(static_cast<std::uint32_t>(literalCount - 257), 5);
        m_out.put(static_cast<std::uint32_t>(distanceCount - 1), 5);
        m_out.put(static_cast<std::uint32_t>(orderCount - 4), 4);
        for (std::size_t i = 0; i < orderCount; ++i)
            m_out.put(lengthsCode.length[LengthOrder[i]], 3);
        for (std::size_t i = 0; i < tokenCount; ++i) {
            const std::uint8_t symbol = tokens[i].symbol;
            m_out.put(lengthsCode.bits[symbol], lengthsCode.length[symbol]);
            if (symbol >= 16)
                m_out.put(tokens[i].extra, RepeatBits[symbol - 16u]);
        }
        for (std::size_t i = 0; i < m_count; ++i) {
            const std::uint16_t symbol = m_symbols[i];
            if ((symbol & MatchFlag) == 0) {
                m_out.put(literals.bits[symbol], literals.length[symbol]);
                continue;
            }
            const LengthEntry& entry = LengthTable[symbol & 0xFFu];
            m_out.put(literals.bits[entry.code] | std::uint32_t{entry.value}
                                                      << literals.length[entry.code],
                      literals.length[entry.code] + entry.bits);
            if ((symbol & RowFlag) != 0) {
                m_out.put(distances.bits[m_rowCode] | m_rowExtra.value
                                                          << distances.length[m_rowCode],
                          distances.length[m_rowCode] + m_rowExtra.bits);
            } else {
                m_out.put(distances.bits[0], distances.length[0]);
            }
        }
        m_out.put(literals.bits[EndOfBlock], literals.length[EndOfBlock]);
    }

    // The bytes from start to end as they are, in blocks of at most 65535.
    void writeStored(std::size_t start, std::size_t end, bool last)
    {
        do {
            const std::size_t size = std::min(StoredBytes, end - start);
            m_out.put(last && start + size == end ? 1 : 0, 1);
            m_out.put(0, 2);
            m_out.flushToByte();
            m_out.put(static_cast<std::uint32_t>(size | (~size & 0xFFFFu) << 16), 32);
            m_out.append(m_rows.data() + start, size);
            start += size;
        } while (start < end);
    }

    std::span<const std::uint8_t> m_rows;
    std::size_t m_above; // the distance to the row above, or more than any place if too far
    std::size_t m_rowCode = 0;
    Extra m_rowExtra;
    BitWriter m_out;
    std::unique_ptr<std::uint16_t[]> m_symbols;
    std::size_t m_count = 0;
    std::size_t m_extraBits = 0;
    std::array<std::uint32_t, LiteralCodes> m_literals{};
    std::array<std::uint32_t, DistanceCodes> m_distances{};
};

} // namespace

namespace row_deflate_detail {

// A Huffman tree is built from the counts; while it has leaves below maxBits, two leaves of the
// deepest level become one a level up and a leaf of a shallower level splits into two, which
// keeps the code complete. A lone symbol gets a partner it never uses, since a code takes two.
void codeLengths(std::span<const std::uint32_t> counts, unsigned maxBits,
                 std::span<std::uint8_t> lengths)
{
    constexpr std::size_t N = 286;    // the most symbols of a code
    std::array<std::size_t, N> order; // the symbols used, fewest first
    std::size_t used = 0;
    for (std::size_t s = 0; s < counts.size(); ++s)
        if (counts[s] != 0)
            order[used++] = s;
    std::fill(lengths.begin(), lengths.end(), std::uint8_t{0});
    if (used < 2) {
        for (std::size_t s = 0; used < 2; ++s)
            if (counts[s] == 0)
                order[used++] = s;
        lengths[order[0]] = 1;
        lengths[order[1]] = 1;
        return;
    }
    std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(used),
                     [&](std::size_t a, std::size_t b) { return counts[a] < counts[b]; });

    // The tree: the leaves in that order, then the inner nodes as they are made, each joining the
    // two lightest nodes left; the inner nodes come out lightest first, so two queues do.
    std::array<std::uint32_t, N> weight;   // of the inner nodes
    std::array<std::size_t, 2 * N> parent; // of the leaves, then of the inner nodes
    std::size_t leaf = 0;
    std::size_t inner = 0;
    for (std::size_t k = 0; k + 1 < used; ++k) {
        std::uint32_t sum = 0;
        for (int pick = 0; pick < 2; ++pick) {
            if (leaf < used && (inner == k || counts[order[leaf]] <= weight[inner])) {
                sum += counts[order[leaf]];
                parent[leaf++] = used + k;
            } else {
                sum += weight[inner];
                parent[used + inner++] = used + k;
            }
        }
        weight[k] = sum;
    }
    // Every node's parent comes after it, so the depths follow from the root down.
    std::array<std::size_t, 2 * N> depth;
    const std::size_t root = 2 * used - 2;
    depth[root] = 0;
    for (std::size_t n = root; n-- > 0;)
        depth[n] = depth[parent[n]] + 1;
    std::array<std::uint32_t, N> leaves{}; // the leaves at each depth
    std::size_t deepest = 0;
    for (std::size_t i = 0; i < used; ++i) {
        ++leaves[depth[i]];
        deepest = std::max(deepest, depth[i]);
    }
    for (std::size_t d = deepest; d > maxBits; --d)
        while (leaves[d] > 0) {
            std::size_t up = d - 2;
            while (leaves[up] == 0)
                --up;
            leaves[d] -= 2;
            ++leaves[d - 1];
            leaves[up + 1] += 2;
            --leaves[up];
        }
    std::size_t next = 0;
    for (std::size_t d = maxBits; d >= 1; --d)
        for (std::uint32_t i = 0; i < leaves[d]; ++i)
            lengths[order[next++]] = static_cast<std::uint8_t>(d);
}

} // namespace row_deflate_detail

void deflateRows(std::span<const std::uint8_t> rows, std::size_t stride, std::string& out)
{
    // The header: deflate with a 32 kB window, the check bits making it a multiple of 31.
    out += '\x78';
    out += '\x01';
    RowEncoder(rows, stride, out).encode();
    const std::uint32_t sum = adler32(rows);
    const char bytes[4] = {static_cast<char>(sum >> 24), static_cast<char>(sum >> 16),
                           static_cast<char>(sum >> 8), static_cast<char>(sum)};
    out.append(bytes, 4);
}

} // namespace platform

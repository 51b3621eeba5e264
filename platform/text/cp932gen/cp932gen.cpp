// Writes the code page 932 conversion tables of the host's iconv as a C++ source, so that a
// build whose C library has no CP932 converter (the web build) converts Shift-JIS exactly as
// the desktop program does.
//
// Usage: cp932gen <output .cpp>
//
// Three tables come out, each sorted by its first member:
//   Cp932Singles  byte -> code point, for each byte that is a character on its own;
//   Cp932Doubles  (lead << 8 | trail) -> code point, for each two-byte character;
//   Cp932Encodes  code point -> bytes (below 0x100 one byte, else lead << 8 | trail).
// A byte that iconv reports as an incomplete character on its own is a lead byte.

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iconv.h>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Pair {
    std::uint32_t key;
    std::uint32_t value;
};

enum class Outcome : std::uint8_t { Converted, Incomplete, Invalid };

class Iconv {
  public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    Outcome convert(const std::string& in, std::string& out)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char buffer[16];
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t r = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.assign(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (r != static_cast<std::size_t>(-1) && inLeft == 0)
            return Outcome::Converted;
        return errno == EINVAL ? Outcome::Incomplete : Outcome::Invalid;
    }

  private:
    iconv_t m_cd;
};

std::string utf8(std::uint32_t cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// The single BMP code point a UTF-8 text holds, or nullopt.
std::optional<std::uint32_t> singleCodePoint(const std::string& s)
{
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i]));
    };
    if (s.size() == 1 && byte(0) < 0x80)
        return byte(0);
    if (s.size() == 2 && (byte(0) & 0xE0) == 0xC0)
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    if (s.size() == 3 && (byte(0) & 0xF0) == 0xE0)
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    return std::nullopt;
}

void writeTable(std::ostream& out, const char* name, const std::vector<Pair>& pairs)
{
    out << "extern const Cp932Pair " << name << "[] = {\n";
    int column = 0;
    for (const Pair& p : pairs) {
        out << "{0x" << std::hex << p.key << ",0x" << p.value << std::dec << "},";
        if (++column == 6) {
            out << '\n';
            column = 0;
        }
    }
    out << "};\nextern const std::size_t " << name << "Count = " << pairs.size() << ";\n\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: cp932gen OUTPUT.cpp\n";
        return 2;
    }
    Iconv decoder("UTF-8", "CP932");
    Iconv encoder("CP932", "UTF-8");
    if (!decoder.ok() || !encoder.ok()) {
        std::cerr << "cp932gen: the host's iconv has no CP932 converter\n";
        return 1;
    }
    std::vector<Pair> singles, doubles, encodes;
    std::vector<std::uint32_t> leads;
    std::string out;
    for (std::uint32_t b = 0; b < 0x100; ++b) {
        const Outcome outcome = decoder.convert(std::string(1, static_cast<char>(b)), out);
        if (outcome == Outcome::Incomplete) {
            leads.push_back(b);
        } else if (outcome == Outcome::Converted) {
            const auto cp = singleCodePoint(out);
            if (!cp) {
                std::cerr << "cp932gen: byte " << b << " is not one BMP character\n";
                return 1;
            }
            singles.push_back({b, *cp});
        }
    }
    for (const std::uint32_t lead : leads) {
        for (std::uint32_t trail = 0; trail < 0x100; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            if (decoder.convert(bytes, out) != Outcome::Converted)
                continue;
            const auto cp = singleCodePoint(out);
            if (!cp) {
                std::cerr << "cp932gen: bytes " << lead << ' ' << trail
                          << " are not one BMP character\n";
                return 1;
            }
            doubles.push_back({lead << 8 | trail, *cp});
        }
    }
    for (std::uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        if (encoder.convert(utf8(cp), out) != Outcome::Converted || out.empty() || out.size() > 2)
            continue;
        const auto byte = [&](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(out[i]));
        };
        encodes.push_back({cp, out.size() == 1 ? byte(0) : byte(0) << 8 | byte(1)});
    }

    std::ofstream file(argv[1], std::ios::binary);
    file << "// Generated by cp932gen from the host's iconv. Do not edit.\n"
            "#include \"platform/text/Cp932Table.h\"\n\nnamespace platform {\n\n";
    writeTable(file, "Cp932Singles", singles);
    writeTable(file, "Cp932Doubles", doubles);
    writeTable(file, "Cp932Encodes", encodes);
    file << "} // namespace platform\n";
    if (!file.flush()) {
        std::cerr << "cp932gen: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}

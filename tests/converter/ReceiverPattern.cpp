#include "ReceiverPattern.h"

#include "converter/Picture.h"

namespace oskra::test {

namespace {

std::size_t byteOffset(int p, int n, int x)
{
    return InputPlane_bytes * static_cast<std::size_t>(p) +
           InputLine_bytes * static_cast<std::size_t>(n) + 1 + static_cast<std::size_t>(x / 8);
}

} // namespace

std::string patternReceiverFile()
{
    std::string file(ReceiverFile_bytes, '\0');
    std::uint32_t state = 12345;
    for (char& c : file) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>((state >> 16) & 0xFFu);
    }
    return file;
}

int inputBit(const std::string& receiver, int p, int n, int x)
{
    return (static_cast<unsigned char>(receiver[byteOffset(p, n, x)]) >> (7 - x % 8)) & 1;
}

void setInputBit(std::string& receiver, int p, int n, int x, int bit)
{
    auto& c = receiver[byteOffset(p, n, x)];
    const auto mask = static_cast<unsigned char>(0x80u >> (x % 8));
    c = static_cast<char>(bit != 0 ? (static_cast<unsigned char>(c) | mask)
                                   : (static_cast<unsigned char>(c) & ~mask));
}

} // namespace oskra::test

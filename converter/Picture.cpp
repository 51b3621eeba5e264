#include "converter/Picture.h"

#include <cstdint>

namespace oskra {

namespace {

using platform::BitPlane;
using platform::GraphicsPlane;

// For a plane byte (8 pixels, leftmost in the top bit), the pixels' bits placed as bit 0 of
// the nibbles of the four BMP bytes those pixels make: BMP byte j (bits 8j..8j+7) holds pixel
// 2j in its high nibble and pixel 2j + 1 in its low nibble.
constexpr std::array<std::uint32_t, 256> makeNibbleSpread()
{
    std::array<std::uint32_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        std::uint32_t spread = 0;
        for (unsigned k = 0; k < 8; ++k)
            if ((b >> (7 - k)) & 1u)
                spread |= 1u << (8 * (k / 2) + ((k % 2) == 0 ? 4 : 0));
        table[b] = spread;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> NibbleSpread = makeNibbleSpread();

// Appends the BMP bytes (two pixels per byte) of `count` canvas bytes starting at `offset`
// in every plane.
void appendBmpBytes(const GraphicsPlane& canvas, std::size_t offset, std::size_t count,
                    std::string& out)
{
    const BitPlane& b0 = canvas.bitPlane(0, 0);
    const BitPlane& b1 = canvas.bitPlane(0, 1);
    const BitPlane& b2 = canvas.bitPlane(0, 2);
    const BitPlane& b3 = canvas.bitPlane(0, 3);
    for (std::size_t i = offset; i < offset + count; ++i) {
        const std::uint32_t v = NibbleSpread[b0[i]] | (NibbleSpread[b1[i]] << 1) |
                                (NibbleSpread[b2[i]] << 2) | (NibbleSpread[b3[i]] << 3);
        for (int j = 0; j < 4; ++j)
            out += static_cast<char>((v >> (8 * j)) & 0xFFu);
    }
}

bool bitAt(const BitPlane& plane, int x, int y)
{
    return (plane[static_cast<std::size_t>(y * platform::PlaneBytesPerRow + (x >> 3))] >>
            (7 - (x & 7))) &
           1;
}

void setBitAt(BitPlane& plane, int x, int y, bool on)
{
    auto& byte = plane[static_cast<std::size_t>(y * platform::PlaneBytesPerRow + (x >> 3))];
    const auto mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
    byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
}

// Draws the line buffer at half size into row y: pixel (c, y) for c = 1..320 takes canvas
// pixel (2c - 2, 0), then pixel (c + 320, y) for c = 1..80 takes canvas pixel (2c - 2, 1). The
// order matters in row 1, where the first half overwrites the buffer the second half reads.
// Planes are independent, so each is done whole in that order.
void drawHalfSize(GraphicsPlane& canvas, int y)
{
    for (int bit = 0; bit < platform::BitPlaneCount; ++bit) {
        BitPlane& plane = canvas.bitPlane(0, bit);
        for (int c = 1; c <= 320; ++c)
            setBitAt(plane, c, y, bitAt(plane, 2 * c - 2, 0));
        for (int c = 1; c <= 80; ++c)
            setBitAt(plane, c + 320, y, bitAt(plane, 2 * c - 2, 1));
    }
}

void copyLineToBuffer(std::string_view receiver, int n, GraphicsPlane& canvas)
{
    for (std::size_t p = 0; p < 4; ++p) {
        const std::size_t offset =
            InputPlane_bytes * p + InputLine_bytes * static_cast<std::size_t>(n) + 1;
        BitPlane& plane = canvas.bitPlane(0, CanvasPlaneOfInput[p]);
        for (std::size_t i = 0; i < InputLine_bytes; ++i)
            plane[i] = static_cast<std::uint8_t>(receiver[offset + i]);
    }
}

void appendLittleEndian32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

} // namespace

void drawPicture(std::string_view receiver, GraphicsPlane& canvas, std::string* bmp800)
{
    const int lineStep = bmp800 != nullptr ? 2 : 4;
    for (int L = 2 * InputLines; L >= 1; L -= lineStep) {
        const int n = L / 2;
        copyLineToBuffer(receiver, n, canvas);
        if (L % 4 == 0 && L / 4 < platform::PlaneHeight)
            drawHalfSize(canvas, L / 4);
        if (bmp800 != nullptr)
            appendBmpBytes(canvas, 0, InputLine_bytes, *bmp800);
    }
    canvas.touch();
}

std::string bmpHeader(int size_px)
{
    std::string header = "BM";
    const auto side = static_cast<std::uint32_t>(size_px);
    appendLittleEndian32(header, static_cast<std::uint32_t>(BmpHeader_bytes) + side * side / 2);
    appendLittleEndian32(header, 0);
    appendLittleEndian32(header, static_cast<std::uint32_t>(BmpHeader_bytes));
    appendLittleEndian32(header, 40);
    appendLittleEndian32(header, side);
    appendLittleEndian32(header, side);
    header += std::string("\x01\x00\x04\x00", 4);
    for (int field = 0; field < 6; ++field)
        appendLittleEndian32(header, 0);
    // Entry v is grey 20h x (v mod 8) + 10h x (v div 8), entry 15 white: a canvas value back
    // to its brightness.
    for (int v = 0; v < 16; ++v) {
        const auto grey = static_cast<char>(v == 15 ? 0xFF : 0x20 * (v % 8) + 0x10 * (v / 8));
        header += {grey, grey, grey, '\0'};
    }
    return header;
}

std::string bmp400(const GraphicsPlane& canvas)
{
    std::string bmp = bmpHeader(400);
    bmp.reserve(Bmp400_bytes);
    for (int y = 399; y >= 0; --y)
        appendBmpBytes(canvas, static_cast<std::size_t>(y) * platform::PlaneBytesPerRow, 50, bmp);
    return bmp;
}

std::string planeFile(const GraphicsPlane& canvas, int bit)
{
    const BitPlane& plane = canvas.bitPlane(0, bit);
    return std::string(reinterpret_cast<const char*>(plane.data()), plane.size());
}

std::string greyPaletteFile()
{
    std::string palette;
    for (int i = 0; i < 16; ++i)
        palette.append(3, static_cast<char>(i));
    return palette;
}

} // namespace oskra

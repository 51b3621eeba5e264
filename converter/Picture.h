#pragma once

#include "platform/graphics/GraphicsPlane.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace oskra {

// The receiver's picture file, as the converter reads it: a 101-byte lead-in that is never
// read, then four input planes F0..F3 of 800 lines of 100 bytes (800 pixels, one bit each,
// the most significant bit leftmost). Line n (1..800) of plane Fp starts at byte
// 80000 p + 100 n + 1. A pixel's brightness is g = 8 F0 + 4 F1 + 2 F2 + F3.
//
// The canvas is a 640 x 400 four-plane picture (platform::GraphicsPlane page 0) with pixel
// value v = b0 + 2 b1 + 4 b2 + 8 b3. Input planes go to canvas planes F0 -> b2, F1 -> b1,
// F2 -> b0, F3 -> b3. Bytes 0..99 of each canvas plane (row 0 and the first 20 bytes of
// row 1) are the line buffer, so rows 0 and 1 end up holding raw data of the last lines read.
constexpr std::size_t LeadIn_bytes = 101;
constexpr std::size_t InputLine_bytes = 100;
constexpr int InputLines = 800;
constexpr std::size_t InputPlane_bytes = InputLine_bytes * InputLines;
constexpr std::size_t ReceiverFile_bytes = LeadIn_bytes + 4 * InputPlane_bytes; // 320101
// The largest receiver file read: a recording is 320101 bytes, and room is left for anything
// the receiver may add after the picture. Anything larger is no recording.
constexpr std::size_t ReceiverFileLimit_bytes = 1024 * 1024;
constexpr std::array<int, 4> CanvasPlaneOfInput{2, 1, 0, 3};

constexpr std::size_t BmpHeader_bytes = 118;
constexpr std::size_t Bmp400_bytes = BmpHeader_bytes + 400 * 200; // 80118
constexpr std::size_t Bmp800_bytes = BmpHeader_bytes + 800 * 400; // 320118
constexpr std::size_t GreyPalette_bytes = 48;

// Reads the picture into the canvas (which should start cleared) from line 800 upwards:
// every line when the 800 x 800 BMP is wanted, else the even lines only. Each line goes
// through the line buffer; an even line n is then drawn at half size into row n / 2 (pixels
// x = 1..400; row 400 lies outside and is not drawn), and, when bmp800 is given, every line
// read appends one 400-byte BMP row to it from the line buffer as it then stands.
// Pre: receiver.size() >= ReceiverFile_bytes.
void drawPicture(std::string_view receiver, platform::GraphicsPlane& canvas, std::string* bmp800);

// The 118-byte BMP header with its grey palette for a square picture of 400 or 800 pixels.
std::string bmpHeader(int size_px);

// The 400 x 400 BMP: canvas rows 399 down to 0, columns 0..399, two pixels per byte.
std::string bmp400(const platform::GraphicsPlane& canvas);

// One canvas plane (bit 0..3 of page 0) as a 32000-byte plane file.
std::string planeFile(const platform::GraphicsPlane& canvas, int bit);

// The 48-byte grey palette file: entry i is red = green = blue = i.
std::string greyPaletteFile();

} // namespace oskra

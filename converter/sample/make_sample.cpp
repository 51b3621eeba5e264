// Writes a sample receiver recording: FORG.001 (a synthetic Himawari picture) and its index
// FPN.MSG, into the folder given as the only argument (default: the current folder).
//
// The picture is made in map pixels: pixel (X, Y) of the 400 x 400 map area is what the
// converter draws from input line n = 2 Y, pixel x = 2 (X - 1), so the whole 800 x 800
// recording covers the map area. Brightness g is 0..15: a dark sea with faint texture, a
// frontal cloud band from the East China Sea across southern Japan to the east, the spiral
// cloud of a low near Hokkaido with its clear eye, and scattered cumulus over the southern
// seas. Everything is deterministic, so the sample can be made again byte for byte.
#include "converter/Picture.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>

namespace {

// A repeatable hash of an integer lattice point to 0..1.
double lattice(int i, int j, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u +
                      static_cast<std::uint32_t>(j) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0;
}

// Smooth value noise (0..1) with the given cell size in map pixels.
double noise(double x, double y, double cell, std::uint32_t seed)
{
    const double fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = lattice(ix, iy, seed) * (1 - sx) + lattice(ix + 1, iy, seed) * sx;
    const double bottom = lattice(ix, iy + 1, seed) * (1 - sx) + lattice(ix + 1, iy + 1, seed) * sx;
    return top * (1 - sy) + bottom * sy;
}

double texture(double x, double y)
{
    return 0.6 * noise(x, y, 9, 1) + 0.4 * noise(x, y, 3.5, 2);
}

// The frontal band: its centre line runs through the East China Sea, south of Kyushu and
// Shikoku, along the Pacific coast and out to the east-north-east.
double frontalBand(double x, double y)
{
    const double centre = 232 - 0.32 * (x - 140) + 10 * std::sin((x - 140) / 38.0);
    const double width = 14 + 6 * noise(x, 0, 30, 3);
    const double d = std::abs(y - centre) / width;
    if (x < 110 || d > 1.6)
        return 0;
    const double fadeIn = std::clamp((x - 110) / 40.0, 0.0, 1.0);
    return fadeIn * std::exp(-d * d * 1.5) * (0.75 + 0.5 * texture(x, y));
}

// The low's comma cloud near Hokkaido: two logarithmic spiral arms around a clear eye.
double lowSpiral(double x, double y)
{
    const double cx = 318, cy = 112;
    const double dx = x - cx, dy = y - cy;
    const double r = std::hypot(dx, dy);
    if (r < 5 || r > 150)
        return 0;
    const double theta = std::atan2(dy, dx);
    const double phase = theta + 2.4 * std::log(r / 5);
    const double arms = 0.5 + 0.5 * std::cos(2 * phase);
    const double envelope = std::exp(-std::pow((r - 35) / 34, 2));
    return std::pow(arms, 1.5) * envelope * (0.7 + 0.6 * texture(x + 50, y));
}

// Scattered cumulus: many small round cells over the warm southern seas.
double cumulus(double x, double y)
{
    if (y < 240)
        return 0;
    double cover = 0;
    const int cell = 14;
    const int ix = static_cast<int>(x) / cell, iy = static_cast<int>(y) / cell;
    for (int j = iy - 1; j <= iy + 1; ++j)
        for (int i = ix - 1; i <= ix + 1; ++i) {
            if (lattice(i, j, 7) < 0.6)
                continue;
            const double px = (i + lattice(i, j, 8)) * cell, py = (j + lattice(i, j, 9)) * cell;
            const double radius = 2 + 4 * lattice(i, j, 10);
            const double d = std::hypot(x - px, y - py) / radius;
            cover = std::max(cover, d < 1 ? (1 - d * d) * (0.5 + 0.3 * lattice(i, j, 11)) : 0.0);
        }
    // Cells gather in patches, as fair-weather cumulus does over the sea.
    const double patches = std::clamp(1.6 * noise(x, y, 55, 12) - 0.3, 0.0, 1.0);
    return cover * patches * std::clamp((y - 240) / 30.0, 0.0, 1.0);
}

int brightness(double x, double y)
{
    const double sea = 0.06 + 0.06 * texture(x * 1.7, y * 1.7);
    const double cloud = std::max({frontalBand(x, y), lowSpiral(x, y), cumulus(x, y)});
    const double level = std::clamp(sea + cloud, 0.0, 1.0);
    return std::clamp(static_cast<int>(std::lround(level * 15)), 0, 15);
}

std::string receiverFile()
{
    std::string file(oskra::ReceiverFile_bytes, '\0');
    for (int n = 1; n <= oskra::InputLines; ++n)
        for (int px = 0; px < 800; ++px) {
            const int g = brightness(px / 2.0 + 1, n / 2.0);
            // g = 8 F0 + 4 F1 + 2 F2 + F3.
            for (std::size_t p = 0; p < 4; ++p) {
                if (((g >> (3 - p)) & 1) == 0)
                    continue;
                const std::size_t offset = oskra::InputPlane_bytes * p +
                                           oskra::InputLine_bytes * static_cast<std::size_t>(n) +
                                           1 + static_cast<std::size_t>(px / 8);
                file[offset] = static_cast<char>(file[offset] | (0x80 >> (px % 8)));
            }
        }
    return file;
}

bool writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? std::string(argv[1]) + "/" : "";
    const std::string index = platform::sjis("サンプル（前線・低気圧・積雲）,なし,なし\r\n");
    if (!writeBytes(folder + "FORG.001", receiverFile()) ||
        !writeBytes(folder + "FPN.MSG", index)) {
        std::cerr << "cannot write the sample into " << (folder.empty() ? "." : folder) << "\n";
        return 1;
    }
    return 0;
}

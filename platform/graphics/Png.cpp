#include "platform/graphics/Png.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <zlib.h>

namespace platform {

namespace {

// libpng reports errors by longjmp to the setjmp of the function that drives it. The functions
// holding a setjmp keep only trivially destructible locals, so the jump skips no destructor.

struct WriteJob {
    const char* path;
    int width;
    int height;
    const std::uint8_t* rows; // packed rows, rowBytes each
    std::size_t rowBytes;
    int bitDepth;
    int colourType;
    const png_color* palette; // for palette images, else null
    int paletteSize;
};

struct ErrorText {
    char text[256] = "";
};

void onPngError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

bool runWrite(const WriteJob& job, std::FILE* file, ErrorText& error)
{
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Pictures of this plane are mostly flat colour: the fastest compression level keeps them
    // small and writes a whole screen in well under a millisecond. Trying every filter on each
    // row, as libpng does by default for colour pictures, costs more time than it saves bytes
    // on them: a colour row takes the difference from its left neighbour, and a palette row,
    // whose indices gain nothing from differences, goes unfiltered. A palette row's runs of
    // one colour are all the compression needs to find: looking for runs only (Z_RLE) is
    // faster than the fastest full search and gives smaller files of these pictures.
    png_set_compression_level(png, 1);
    if (job.palette != nullptr)
        png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE,
                   job.palette != nullptr ? PNG_FILTER_NONE : PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(job.width),
                 static_cast<png_uint_32>(job.height), job.bitDepth, job.colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job.palette != nullptr)
        png_set_PLTE(png, info, job.palette, job.paletteSize);
    png_write_info(png, info);
    for (int y = 0; y < job.height; ++y)
        png_write_row(png, job.rows + static_cast<std::size_t>(y) * job.rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::string writeJob(const WriteJob& job)
{
    std::FILE* file = std::fopen(job.path, "wb");
    if (file == nullptr)
        return std::string("cannot create ") + job.path + ": " + std::strerror(errno);
    ErrorText error;
    const bool written = runWrite(job, file, error);
    const bool closed = std::fclose(file) == 0;
    if (!written)
        return std::string("cannot write ") + job.path + ": " + error.text;
    if (!closed)
        return std::string("cannot write ") + job.path;
    return {};
}

std::array<png_color, 16> pngPalette(const Palette& palette)
{
    std::array<png_color, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = png_color{expandLevel(palette[i].r), expandLevel(palette[i].g),
                               expandLevel(palette[i].b)};
    return colours;
}

// Two pixels to a byte, the left one in the high nibble.
std::vector<std::uint8_t> packNibbles(int width, int height, std::span<const std::uint8_t> indices)
{
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 1) / 2;
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const auto v =
                static_cast<std::uint8_t>(indices[y * static_cast<std::size_t>(width) + x] & 15);
            std::uint8_t& b = rows[y * rowBytes + x / 2];
            b = static_cast<std::uint8_t>(b | (x % 2 == 0 ? v << 4 : v));
        }
    }
    return rows;
}

bool sizeIsValid(int width, int height, std::size_t count)
{
    return width > 0 && height > 0 &&
           count == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

struct IndexedImage {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

// Reads the palette image into indices (one byte per pixel). Returns false on a libpng error
// or when the image has no palette (the error text says which).
bool runReadIndexed(std::FILE* file, ErrorText& error, IndexedImage& image,
                    std::vector<std::uint8_t>& indices)
{
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE)
        png_error(png, "not a palette image");
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    png_set_packing(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != image.width || png_get_interlace_type(png, info) != 0)
        png_error(png, "unsupported palette image layout");
    indices.resize(static_cast<std::size_t>(image.width) * image.height);
    for (png_uint_32 y = 0; y < image.height; ++y)
        png_read_row(png, indices.data() + static_cast<std::size_t>(y) * image.width, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

std::string writeIndexedPng(const std::string& path, const GraphicsPlane& graphics, int page,
                            const Palette& palette)
{
    if (page != 0 && page != 1)
        return "no such page";
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(PlaneWidth) * PlaneHeight);
    for (int y = 0; y < PlaneHeight; ++y)
        for (int x = 0; x < PlaneWidth; ++x)
            indices[static_cast<std::size_t>(y) * PlaneWidth + static_cast<std::size_t>(x)] =
                graphics.pixelOf(page, x, y);
    return writeIndexedPng(path, PlaneWidth, PlaneHeight, indices, palette);
}

std::string writeIndexedPng(const std::string& path, int width, int height,
                            std::span<const std::uint8_t> indices, const Palette& palette)
{
    if (!sizeIsValid(width, height, indices.size()))
        return "image size does not match its pixels";
    const std::vector<std::uint8_t> rows = packNibbles(width, height, indices);
    const std::array<png_color, 16> colours = pngPalette(palette);
    return writeJob(WriteJob{path.c_str(), width, height, rows.data(),
                             (static_cast<std::size_t>(width) + 1) / 2, 4, PNG_COLOR_TYPE_PALETTE,
                             colours.data(), 16});
}

std::string writePalettePng(const std::string& path, int width, int height,
                            std::span<const std::uint8_t> indices,
                            std::span<const std::uint32_t> colours)
{
    if (!sizeIsValid(width, height, indices.size()))
        return "image size does not match its pixels";
    if (colours.empty() || colours.size() > 256)
        return "a palette image takes 1 to 256 colours";
    // Each index's entry in the list of distinct colours.
    std::array<std::uint8_t, 256> entry{};
    std::array<png_color, 256> palette{};
    int entries = 0;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const png_color c{static_cast<png_byte>(colours[i] >> 16),
                          static_cast<png_byte>(colours[i] >> 8),
                          static_cast<png_byte>(colours[i])};
        int found = 0;
        while (found < entries &&
               std::memcmp(&palette[static_cast<std::size_t>(found)], &c, sizeof c) != 0)
            ++found;
        if (found == entries)
            palette[static_cast<std::size_t>(entries++)] = c;
        entry[i] = static_cast<std::uint8_t>(found);
    }
    std::uint8_t largest = 0;
    for (const std::uint8_t index : indices)
        largest = std::max(largest, index);
    if (largest >= colours.size())
        return "a pixel names no colour of the palette";
    const bool nibbles = entries <= 16;
    const auto w = static_cast<std::size_t>(width);
    const std::size_t rowBytes = nibbles ? (w + 1) / 2 : w;
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(height));
    // Two pixels of up to 32 colours make a byte through one look-up.
    std::array<std::uint8_t, 32 * 32> pairs{};
    const bool pairwise = nibbles && colours.size() <= 32;
    if (pairwise)
        for (std::size_t i = 0; i < pairs.size(); ++i)
            pairs[i] = static_cast<std::uint8_t>(entry[i % 32] << 4 | entry[i / 32]);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const std::uint8_t* in = indices.data() + y * w;
        std::uint8_t* out = rows.data() + y * rowBytes;
        if (!nibbles) {
            for (std::size_t x = 0; x < w; ++x)
                out[x] = entry[in[x]];
            continue;
        }
        std::size_t x = 0;
        if (pairwise) {
            // Eight pixels at a time: each 16-bit lane of the word takes its right pixel's index
            // above its left one's, the pair's place in the table.
            for (; x + 8 <= w; x += 8) {
                std::uint64_t eight = 0;
                if constexpr (std::endian::native == std::endian::little) {
                    std::memcpy(&eight, in + x, sizeof eight);
                } else {
                    for (std::size_t i = 0; i < 8; ++i)
                        eight |= std::uint64_t{in[x + i]} << (8 * i);
                }
                const std::uint64_t lanes =
                    (eight & 0x001F001F001F001Fu) | ((eight >> 3) & 0x03E003E003E003E0u);
                for (std::size_t i = 0; i < 4; ++i)
                    out[x / 2 + i] = pairs[(lanes >> (16 * i)) & 0x3FF];
            }
            for (; x + 1 < w; x += 2)
                out[x / 2] = pairs[in[x] | static_cast<std::size_t>(in[x + 1]) << 5];
        }
        for (; x + 1 < w; x += 2)
            out[x / 2] = static_cast<std::uint8_t>(entry[in[x]] << 4 | entry[in[x + 1]]);
        if (w % 2 != 0)
            out[w / 2] = static_cast<std::uint8_t>(entry[in[w - 1]] << 4);
    }
    return writeJob(WriteJob{path.c_str(), width, height, rows.data(), rowBytes, nibbles ? 4 : 8,
                             PNG_COLOR_TYPE_PALETTE, palette.data(), entries});
}

std::string writeRgbPng(const std::string& path, int width, int height,
                        std::span<const std::uint32_t> pixels)
{
    if (!sizeIsValid(width, height, pixels.size()))
        return "image size does not match its pixels";
    std::vector<std::uint8_t> rows(pixels.size() * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rows[3 * i] = static_cast<std::uint8_t>(pixels[i] >> 16);
        rows[3 * i + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
        rows[3 * i + 2] = static_cast<std::uint8_t>(pixels[i]);
    }
    return writeJob(WriteJob{path.c_str(), width, height, rows.data(),
                             static_cast<std::size_t>(width) * 3, 8, PNG_COLOR_TYPE_RGB, nullptr,
                             0});
}

std::string readIndexedPng(const std::string& path, int& width, int& height,
                           std::vector<std::uint8_t>& indices)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return "cannot open " + path + ": " + std::strerror(errno);
    ErrorText error;
    IndexedImage image;
    std::vector<std::uint8_t> read;
    const bool ok = runReadIndexed(file, error, image, read);
    std::fclose(file);
    if (!ok)
        return "cannot read " + path + ": " + error.text;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    indices = std::move(read);
    return {};
}

std::string readRgbPng(const std::string& path, int& width, int& height,
                       std::vector<std::uint32_t>& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return "cannot read " + path + ": " + image.message;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return "cannot read " + path + ": " + image.message;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | (std::uint32_t{rgb[3 * i]} << 16) |
                    (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
    return {};
}

} // namespace platform

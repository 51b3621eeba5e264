// RGB pictures and the reading of any PNG, through libpng.
#include "platform/graphics/Png.h"
#include "platform/graphics/PngDetail.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace platform {

using png_detail::sizeIsValid;

namespace {

// libpng reports errors by longjmp to the setjmp of the function that drives it. The functions
// holding a setjmp keep only trivially destructible locals, so the jump skips no destructor.

// An RGB picture for libpng to write.
struct WriteJob {
    const char* path;
    int width;
    int height;
    const std::uint8_t* rows; // packed rows, rowBytes each
    std::size_t rowBytes;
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
    // A colour row takes the difference from its left neighbour: trying every filter on each
    // row, as libpng does by default, costs more time than it saves bytes on these pictures.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(job.width),
                 static_cast<png_uint_32>(job.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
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
    return writeJob(
        WriteJob{path.c_str(), width, height, rows.data(), static_cast<std::size_t>(width) * 3});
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

// Palette pictures: the PNG container written here, the rows compressed by deflateRows.
#include "platform/graphics/Png.h"

#include "platform/graphics/PngDetail.h"
#include "platform/graphics/RowDeflate.h"
#include "platform/runtime/Crc32.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {

using png_detail::sizeIsValid;

namespace {

// A palette picture on its way into a file: its palette (red, green, blue for each entry), its
// bit depth and its rows, each after its filter byte.
struct PaletteLayout {
    int width = 0;
    int height = 0;
    int bitDepth = 4;
    std::string palette;
    std::size_t rowBytes() const
    {
        const auto w = static_cast<std::size_t>(width);
        return bitDepth == 4 ? (w + 1) / 2 : w;
    }
    // A row's bytes with its filter byte.
    std::size_t stride() const { return rowBytes() + 1; }
    std::size_t rowsSize() const { return stride() * static_cast<std::size_t>(height); }
};

// Each index's entry in the list of distinct colours, and the layout that holds them.
struct ColourEntries {
    std::array<std::uint8_t, 256> entry{};
    PaletteLayout layout;
};

// Fills the entries and the layout's palette and bit depth; its size stays as it is.
std::string colourEntries(std::span<const std::uint32_t> colours, ColourEntries& out)
{
    if (colours.empty() || colours.size() > 256)
        return "a palette image takes 1 to 256 colours";
    out.layout.palette.clear();
    int entries = 0;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const char rgb[3] = {static_cast<char>(colours[i] >> 16),
                             static_cast<char>(colours[i] >> 8), static_cast<char>(colours[i])};
        int found = 0;
        while (found < entries &&
               out.layout.palette.compare(static_cast<std::size_t>(found) * 3, 3, rgb, 3) != 0)
            ++found;
        if (found == entries) {
            out.layout.palette.append(rgb, 3);
            ++entries;
        }
        out.entry[i] = static_cast<std::uint8_t>(found);
    }
    out.layout.bitDepth = entries <= 16 ? 4 : 8;
    return {};
}

// The rows of one picture, each after its filter byte 0 (palette rows gain nothing from the
// differences of the other filters), written over the layout's rowsSize() bytes at rows. Pre:
// every index names a colour of the entries.
void paletteRows(std::span<const std::uint8_t> indices, const ColourEntries& colours,
                 std::size_t colourCount, std::uint8_t* rows)
{
    const PaletteLayout& layout = colours.layout;
    const std::array<std::uint8_t, 256>& entry = colours.entry;
    const bool nibbles = layout.bitDepth == 4;
    const auto w = static_cast<std::size_t>(layout.width);
    const std::size_t stride = layout.stride();
    // Two pixels of up to 32 colours make a byte through one look-up.
    std::array<std::uint8_t, 32 * 32> pairs{};
    const bool pairwise = nibbles && colourCount <= 32;
    if (pairwise)
        for (std::size_t i = 0; i < pairs.size(); ++i)
            pairs[i] = static_cast<std::uint8_t>(entry[i % 32] << 4 | entry[i / 32]);
    for (std::size_t y = 0; y < static_cast<std::size_t>(layout.height); ++y) {
        const std::uint8_t* in = indices.data() + y * w;
        rows[y * stride] = 0;
        std::uint8_t* out = rows + y * stride + 1;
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
}

// Room for a picture's rows, its bytes left as they come: paletteRows writes every one.
std::unique_ptr<std::uint8_t[]> rowSpace(const PaletteLayout& layout)
{
    return std::make_unique_for_overwrite<std::uint8_t[]>(layout.rowsSize());
}

std::string indicesNameColours(std::span<const std::uint8_t> indices, std::size_t colourCount)
{
    std::uint8_t largest = 0;
    for (const std::uint8_t index : indices)
        largest = std::max(largest, index);
    return largest < colourCount ? std::string() : "a pixel names no colour of the palette";
}

void putU32(std::string& out, std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes, 4);
}

void putU16(std::string& out, std::uint16_t value)
{
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

// One chunk: its length, type, the data that putData appends and the check sum of type and
// data.
template <class PutData> void putChunkOf(std::string& out, std::string_view type, PutData putData)
{
    const std::size_t lengthAt = out.size();
    putU32(out, 0);
    const std::size_t start = out.size();
    out.append(type);
    putData(out);
    const auto length = static_cast<std::uint32_t>(out.size() - start - type.size());
    for (std::size_t i = 0; i < 4; ++i)
        out[lengthAt + i] = static_cast<char>(length >> (24 - 8 * i));
    putU32(out, crc32(0, std::string_view(out).substr(start)));
}

void putChunk(std::string& out, std::string_view type, std::string_view data)
{
    putChunkOf(out, type, [&](std::string& o) { o.append(data); });
}

// The image data chunk of a picture's rows.
void putRows(std::string& out, std::string_view type, const PaletteLayout& layout,
             const std::uint8_t* rows, std::string_view before = {})
{
    putChunkOf(out, type, [&](std::string& o) {
        o.append(before);
        deflateRows(std::span(rows, layout.rowsSize()), layout.stride(), o);
    });
}

// The signature, the header and the palette.
void putHead(std::string& out, const PaletteLayout& layout)
{
    out.assign("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putU32(header, static_cast<std::uint32_t>(layout.width));
    putU32(header, static_cast<std::uint32_t>(layout.height));
    header += static_cast<char>(layout.bitDepth);
    header += static_cast<char>(3); // palette colour
    header.append(3, '\0');         // deflate, adaptive filters, no interlace
    putChunk(out, "IHDR", header);
    putChunk(out, "PLTE", layout.palette);
}

std::string writeBytes(const std::string& path, std::string_view bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return std::string("cannot create ") + path + ": " + std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written)
        return std::string("cannot write ") + path;
    return {};
}

} // namespace

std::string writeIndexedPng(const std::string& path, const GraphicsPlane& graphics, int page,
                            const Palette& palette)
{
    if (page != 0 && page != 1)
        return "no such page";
    constexpr std::size_t Pixels = static_cast<std::size_t>(PlaneWidth) * PlaneHeight;
    const auto indices = std::make_unique_for_overwrite<std::uint8_t[]>(Pixels);
    for (int y = 0; y < PlaneHeight; ++y)
        for (int x = 0; x < PlaneWidth; ++x)
            indices[static_cast<std::size_t>(y) * PlaneWidth + static_cast<std::size_t>(x)] =
                graphics.pixelOf(page, x, y);
    return writeIndexedPng(path, PlaneWidth, PlaneHeight, std::span(indices.get(), Pixels),
                           palette);
}

std::string writeIndexedPng(const std::string& path, int width, int height,
                            std::span<const std::uint8_t> indices, const Palette& palette)
{
    if (!sizeIsValid(width, height, indices.size()))
        return "image size does not match its pixels";
    // The indices are the colour numbers: the palette keeps all 16 entries, equal ones too.
    ColourEntries colours;
    colours.layout = PaletteLayout{width, height, 4, {}};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        colours.entry[i] = static_cast<std::uint8_t>(i);
        colours.layout.palette += static_cast<char>(expandLevel(palette[i].r));
        colours.layout.palette += static_cast<char>(expandLevel(palette[i].g));
        colours.layout.palette += static_cast<char>(expandLevel(palette[i].b));
    }
    for (std::size_t i = palette.size(); i < colours.entry.size(); ++i)
        colours.entry[i] = static_cast<std::uint8_t>(i & 15);
    std::string png;
    putHead(png, colours.layout);
    const auto rows = rowSpace(colours.layout);
    paletteRows(indices, colours, colours.entry.size(), rows.get());
    putRows(png, "IDAT", colours.layout, rows.get());
    putChunk(png, "IEND", {});
    return writeBytes(path, png);
}

std::string encodePalettePng(int width, int height, std::span<const std::uint8_t> indices,
                             std::span<const std::uint32_t> colours, std::string& png)
{
    if (!sizeIsValid(width, height, indices.size()))
        return "image size does not match its pixels";
    ColourEntries entries{{}, PaletteLayout{width, height, 4, {}}};
    if (std::string error = colourEntries(colours, entries); !error.empty())
        return error;
    if (std::string error = indicesNameColours(indices, colours.size()); !error.empty())
        return error;
    std::string bytes;
    putHead(bytes, entries.layout);
    const auto rows = rowSpace(entries.layout);
    paletteRows(indices, entries, colours.size(), rows.get());
    putRows(bytes, "IDAT", entries.layout, rows.get());
    putChunk(bytes, "IEND", {});
    png = std::move(bytes);
    return {};
}

int paletteEntryCount(std::span<const std::uint32_t> colours)
{
    ColourEntries entries;
    if (!colourEntries(colours, entries).empty())
        return 0;
    return static_cast<int>(entries.layout.palette.size() / 3);
}

std::string encodeNibblePalettePng(int width, int height, std::span<const std::uint32_t> colours,
                                   const NibbleRowWriter& writeRows, std::string& png)
{
    if (!sizeIsValid(width, height,
                     static_cast<std::size_t>(width) * static_cast<std::size_t>(height)))
        return "image size does not match its pixels";
    ColourEntries entries{{}, PaletteLayout{width, height, 4, {}}};
    if (std::string error = colourEntries(colours, entries); !error.empty())
        return error;
    if (entries.layout.bitDepth != 4)
        return "a 4-bit palette image takes at most 16 colours";
    std::string bytes;
    putHead(bytes, entries.layout);
    const auto rows = rowSpace(entries.layout);
    writeRows(std::span(entries.entry).first(colours.size()),
              std::span(rows.get(), entries.layout.rowsSize()));
    putRows(bytes, "IDAT", entries.layout, rows.get());
    putChunk(bytes, "IEND", {});
    png = std::move(bytes);
    return {};
}

std::string encodeAnimatedPalettePng(int width, int height,
                                     std::span<const std::vector<std::uint8_t>> frames,
                                     std::span<const std::uint32_t> colours, int frameDelay_ms,
                                     std::string& png)
{
    if (frames.empty())
        return "an animation takes at least one picture";
    if (frameDelay_ms < 0 || frameDelay_ms > 65535)
        return "a picture is shown for 0 to 65535 ms";
    ColourEntries entries{{}, PaletteLayout{width, height, 4, {}}};
    if (std::string error = colourEntries(colours, entries); !error.empty())
        return error;
    for (const std::vector<std::uint8_t>& frame : frames) {
        if (!sizeIsValid(width, height, frame.size()))
            return "image size does not match its pixels";
        if (std::string error = indicesNameColours(frame, colours.size()); !error.empty())
            return error;
    }
    std::string bytes;
    putHead(bytes, entries.layout);
    std::string control;
    putU32(control, static_cast<std::uint32_t>(frames.size()));
    putU32(control, 1); // played once: the last picture stays
    putChunk(bytes, "acTL", control);
    const auto rows = rowSpace(entries.layout);
    std::uint32_t sequence = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::string frame;
        putU32(frame, sequence++);
        putU32(frame, static_cast<std::uint32_t>(width));
        putU32(frame, static_cast<std::uint32_t>(height));
        putU32(frame, 0); // x offset
        putU32(frame, 0); // y offset
        putU16(frame, static_cast<std::uint16_t>(frameDelay_ms));
        putU16(frame, 1000); // the delay in thousandths of a second
        frame += '\0';       // nothing done to the picture when the next one comes
        frame += '\0';       // the next picture replaces it
        putChunk(bytes, "fcTL", frame);
        paletteRows(frames[i], entries, colours.size(), rows.get());
        if (i == 0) {
            putRows(bytes, "IDAT", entries.layout, rows.get());
        } else {
            std::string number;
            putU32(number, sequence++);
            putRows(bytes, "fdAT", entries.layout, rows.get(), number);
        }
    }
    putChunk(bytes, "IEND", {});
    png = std::move(bytes);
    return {};
}

std::string writePalettePng(const std::string& path, int width, int height,
                            std::span<const std::uint8_t> indices,
                            std::span<const std::uint32_t> colours)
{
    std::string png;
    if (std::string error = encodePalettePng(width, height, indices, colours, png); !error.empty())
        return error;
    return writeBytes(path, png);
}

} // namespace platform

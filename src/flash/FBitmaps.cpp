/*
 * Builds bitmap definition tags: JPEG data wrapped between fixed marker bytes, and lossless
 * bitmaps whose color table and pixel rows are laid out in file order and compressed with zlib
 * when the object is made. Each static maker checks the size and input lengths and builds the raw
 * bytes with colorMappedData, argbData or its own loop. It then passes them to the constructor,
 * which keeps only the compressed block. writeTo later emits the header fields and that block
 * under a long tag header.
 */
#include "flash/FBitmaps.h"

#include "flash/FErrors.h"
#include "flash/FTagCodes.h"

#include <new>
#include <stdexcept>
#include <string>
#include <zlib.h>

namespace flash {

namespace {

constexpr std::uint8_t kJpegMarkers[4] = {0xFF, 0xD9, 0xFF, 0xD8};
constexpr std::uint8_t kJpegEnd[2] = {0xFF, 0xD9};

std::size_t paddedRow(std::size_t bytes)
{
    // Rounds a row length up to a multiple of 4 bytes: 5 becomes 8, and 8 stays 8.
    return (bytes + 3) / 4 * 4;
}

// The constructor casts width and height to 16 bits without checking, so every maker calls this
// before constructing.
void checkSize(int width, int height)
{
    checkedU16(width, "bitmap width");
    checkedU16(height, "bitmap height");
}

void requireAtLeast(std::size_t given, std::size_t needed, const char* what)
{
    // Extra input is accepted and ignored; too little throws std::invalid_argument naming both
    // counts.
    if (given < needed)
        throw std::invalid_argument(std::string(what) + ": " + std::to_string(given) + " bytes given, " +
                                    std::to_string(needed) + " needed");
}

std::vector<std::uint8_t> deflate(const std::vector<std::uint8_t>& raw)
{
    // compressBound is zlib's worst-case output size, so the single compress2 call has room; the
    // block is shrunk to the real size afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> block(size);
    const int result = compress2(block.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    // A memory failure surfaces as std::bad_alloc, other zlib codes as runtime_error.
    if (result == Z_MEM_ERROR)
        throw std::bad_alloc();
    if (result != Z_OK)
        throw std::runtime_error("zlib could not compress a bitmap (error " + std::to_string(result) + ")");
    block.resize(size);
    return block;
}

std::uint8_t premultiplied(std::uint32_t channel, std::uint32_t alpha)
{
    // Rounds to nearest: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100, and alpha 255
    // leaves the channel unchanged.
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

} // namespace

void FDTDefineBitsJPEG2::writeTo(FSWFStream& out) const
{
    out.writeTagWith(tag::DefineBitsJPEG2, [&](FSWFStream& body) {
        body.writeU16(characterId());
        body.writeBytes(kJpegMarkers, sizeof kJpegMarkers);
        body.attachLargeData(jpeg_.data(), jpeg_.size());
        body.writeBytes(kJpegEnd, sizeof kJpegEnd);
    });
}

FDTDefineBitsLosslessBase::FDTDefineBitsLosslessBase(bool withAlpha, Format format, int width, int height,
                                                     std::size_t colorCount,
                                                     const std::vector<std::uint8_t>& raw)
    : withAlpha_(withAlpha), format_(format), width_(static_cast<std::uint16_t>(width)),
      height_(static_cast<std::uint16_t>(height)), colorCount_(colorCount), compressed_(deflate(raw))
{
}

std::vector<std::uint8_t> FDTDefineBitsLosslessBase::colorMappedData(int width, int height, int colorCount,
                                                                     std::size_t bytesPerColor,
                                                                     std::span<const std::uint8_t> colorTable,
                                                                     std::span<const std::uint8_t> indexRows)
{
    checkSize(width, height);
    // Checked before sizes are computed, so the count-minus-one byte in writeTo always fits: 256
    // colors go out as 255.
    if (colorCount < 1 || colorCount > 256)
        throwOverflow("colour count", colorCount, "a colour-mapped bitmap (1 to 256 colours)");
    const std::size_t tableBytes = static_cast<std::size_t>(colorCount) * bytesPerColor;
    // Width 5 and height 2 give rows of 8 bytes, 16 index bytes in all.
    const std::size_t pixelBytes =
        paddedRow(static_cast<std::size_t>(width)) * static_cast<std::size_t>(height);
    requireAtLeast(colorTable.size(), tableBytes, "bitmap colour table");
    requireAtLeast(indexRows.size(), pixelBytes, "bitmap index rows");
    std::vector<std::uint8_t> raw;
    raw.reserve(tableBytes + pixelBytes);
    // Only the needed bytes are copied, the table first and then the rows.
    raw.insert(raw.end(), colorTable.begin(), colorTable.begin() + static_cast<std::ptrdiff_t>(tableBytes));
    raw.insert(raw.end(), indexRows.begin(), indexRows.begin() + static_cast<std::ptrdiff_t>(pixelBytes));
    return raw;
}

std::vector<std::uint8_t> FDTDefineBitsLosslessBase::argbData(int width, int height,
                                                              std::span<const std::uint32_t> pixels,
                                                              bool premultiply)
{
    checkSize(width, height);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    requireAtLeast(pixels.size(), count, "bitmap pixels");
    // Four bytes per pixel are already a multiple of 4, so these rows need no padding.
    std::vector<std::uint8_t> raw(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        const std::uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        std::uint8_t* q = raw.data() + 4 * i;
        // Premultiplied output keeps alpha in the first byte; straight output writes 0 there and
        // drops the input alpha.
        if (premultiply) {
            q[0] = static_cast<std::uint8_t>(a);
            q[1] = premultiplied(r, a);
            q[2] = premultiplied(g, a);
            q[3] = premultiplied(b, a);
        } else {
            q[0] = 0; // reserved
            q[1] = static_cast<std::uint8_t>(r);
            q[2] = static_cast<std::uint8_t>(g);
            q[3] = static_cast<std::uint8_t>(b);
        }
    }
    return raw;
}

void FDTDefineBitsLosslessBase::writeTo(FSWFStream& out) const
{
    // The trailing true requests the long tag header whatever the body size.
    out.writeTagWith(
        withAlpha_ ? tag::DefineBitsLossless2 : tag::DefineBitsLossless,
        [&](FSWFStream& body) {
            body.writeU16(characterId());
            body.writeU8(format_);
            body.writeU16(width_);
            body.writeU16(height_);
            // Only format 3 carries the table size, stored less one so 1 to 256 fit a byte; the
            // other formats have colorCount 0 and never reach this.
            if (format_ <= ColorMapped8)
                body.writeU8(static_cast<std::uint8_t>(colorCount_ - 1));
            body.attachLargeData(compressed_.data(), compressed_.size());
        },
        true);
}

std::unique_ptr<FDTDefineBitsLossless>
FDTDefineBitsLossless::colorMapped(int width, int height, int colorCount,
                                   std::span<const std::uint8_t> colorTable,
                                   std::span<const std::uint8_t> indexRows)
{
    // Three bytes per entry: RGB without alpha.
    const auto raw = colorMappedData(width, height, colorCount, 3, colorTable, indexRows);
    return std::unique_ptr<FDTDefineBitsLossless>(new FDTDefineBitsLossless(
        false, ColorMapped8, width, height, static_cast<std::size_t>(colorCount), raw));
}

std::unique_ptr<FDTDefineBitsLossless> FDTDefineBitsLossless::rgb15(int width, int height,
                                                                    std::span<const std::uint16_t> pixels)
{
    checkSize(width, height);
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    requireAtLeast(pixels.size(), w * h, "bitmap pixels");
    // Width 3 gives 6 bytes of pixels padded to 8; the padding stays zero from the vector's fill.
    const std::size_t row = paddedRow(2 * w);
    std::vector<std::uint8_t> raw(row * h, 0);
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint16_t p = pixels[y * w + x];
            // High byte first, so the 16-bit pixels go out big-endian.
            raw[y * row + 2 * x] = static_cast<std::uint8_t>(p >> 8);
            raw[y * row + 2 * x + 1] = static_cast<std::uint8_t>(p);
        }
    }
    return std::unique_ptr<FDTDefineBitsLossless>(
        new FDTDefineBitsLossless(false, Rgb15, width, height, 0, raw));
}

std::unique_ptr<FDTDefineBitsLossless> FDTDefineBitsLossless::trueColor(int width, int height,
                                                                        std::span<const std::uint32_t> pixels)
{
    const auto raw = argbData(width, height, pixels, false);
    return std::unique_ptr<FDTDefineBitsLossless>(
        new FDTDefineBitsLossless(false, Rgb32, width, height, 0, raw));
}

std::unique_ptr<FDTDefineBitsLossless2>
FDTDefineBitsLossless2::colorMapped(int width, int height, int colorCount,
                                    std::span<const std::uint8_t> colorTable,
                                    std::span<const std::uint8_t> indexRows)
{
    // Four bytes per entry, copied as given, so any multiplying by alpha is up to the caller.
    const auto raw = colorMappedData(width, height, colorCount, 4, colorTable, indexRows);
    return std::unique_ptr<FDTDefineBitsLossless2>(new FDTDefineBitsLossless2(
        true, ColorMapped8, width, height, static_cast<std::size_t>(colorCount), raw));
}

std::unique_ptr<FDTDefineBitsLossless2>
FDTDefineBitsLossless2::trueColor(int width, int height, std::span<const std::uint32_t> pixels)
{
    // Colors are multiplied by alpha here, so callers pass straight alpha.
    const auto raw = argbData(width, height, pixels, true);
    return std::unique_ptr<FDTDefineBitsLossless2>(
        new FDTDefineBitsLossless2(true, Rgb32, width, height, 0, raw));
}

} // namespace flash

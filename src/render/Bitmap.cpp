/*
 * Decodes the bitmap tag bodies into premultiplied RGBA. JPEG data is first stripped of the old
 * leading marker pair, then joined with the shared tables into one stream, and decoded by libjpeg.
 * The JPEG-with-alpha form adds a zlib-packed alpha plane that premultiplies the colors. Lossless
 * bitmaps unpack with zlib into padded rows, optionally after a color table, and are converted per
 * pixel. Every path first checks the pixel count against kLargestBitmapPixels, and every failure
 * becomes a readError with a message.
 */
#include "render/Bitmap.h"

#include "graphics/JpegErrorManager.h"
#include "render/BitReader.h"

#include <zlib.h>

#include <csetjmp>
#include <string>

namespace render {

namespace {

// Format codes found in the first byte of a lossless body.
constexpr std::uint8_t kColorMapped = 3;
constexpr std::uint8_t kRgb15 = 4;
constexpr std::uint8_t kRgb32 = 5;

std::uint8_t premultiplied(std::uint8_t channel, std::uint8_t alpha)
{
    // The division is rounded: channel 200 with alpha 128 gives (25600 + 127) / 255 = 100.
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

// Drops the marker pair FF D9 FF D8 that old movies put before a JPEG stream.
std::span<const std::uint8_t> withoutBadStart(std::span<const std::uint8_t> data)
{
    if (data.size() >= 4 && data[0] == 0xFF && data[1] == 0xD9 && data[2] == 0xFF && data[3] == 0xD8)
        return data.subspan(4);
    return data;
}

bool sizeAllowed(std::size_t width, std::size_t height)
{
    // A zero width or height is refused, as is anything above 4096 * 4096 pixels, such as 4097 x
    // 4096.
    return width > 0 && height > 0 && width * height <= kLargestBitmapPixels;
}

// Decodes with libjpeg into `out` (RGBA, alpha 255). Nothing in this function may need a
// destructor: libjpeg's errors jump back into it.
bool decodeInto(const std::vector<std::uint8_t>& stream, Bitmap& out, std::string& problem)
{
    jpeg_decompress_struct cinfo{};
    graphics::JpegErrorManager errors;
    cinfo.err = errors.attach();
    // On a libjpeg error, control returns here with a nonzero value: the message is copied out and
    // the decompressor is released.
    if (setjmp(errors.jump)) {
        problem = errors.message;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    errors.limitScans(&cinfo);
    jpeg_mem_src(&cinfo, stream.data(), static_cast<unsigned long>(stream.size()));
    jpeg_read_header(&cinfo, TRUE);
    // The output color space is set after the header is read, giving four bytes per pixel in the
    // layout of Bitmap::pixels.
    cinfo.out_color_space = JCS_EXT_RGBA;
    // The size is checked before decompression starts, so no pixels are allocated for an oversized
    // image.
    if (!sizeAllowed(cinfo.image_width, cinfo.image_height)) {
        problem = "a bitmap of " + std::to_string(cinfo.image_width) + " x " +
                  std::to_string(cinfo.image_height) + " pixels is larger than drawn";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Each scanline is written straight into its own row of out.pixels, width * 4 bytes apart.
        JSAMPROW row = out.pixels.data() + static_cast<std::size_t>(cinfo.output_scanline) *
                                               static_cast<std::size_t>(out.width) * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Unpacks a zlib stream into exactly `size` bytes; false when it holds fewer.
bool inflateExactly(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& out, std::size_t size)
{
    out.assign(size, 0);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(packed.data());
    // avail_in is a 32-bit count, so larger input is capped.
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(packed.size(), UINT32_MAX));
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(size);
    int status = Z_OK;
    // The loop stops at the stream's end, at an error, or when out is full. Only a full buffer
    // counts as success, and packed data beyond it is ignored.
    while (status == Z_OK && stream.avail_out > 0)
        status = inflate(&stream, Z_NO_FLUSH);
    const bool complete = stream.avail_out == 0;
    inflateEnd(&stream);
    return complete;
}

} // namespace

Expected<Bitmap> decodeJpeg(std::span<const std::uint8_t> image, std::span<const std::uint8_t> tables)
{
    image = withoutBadStart(image);
    tables = withoutBadStart(tables);
    std::vector<std::uint8_t> stream;
    // Tables shorter than 4 bytes count as absent.
    if (tables.size() >= 4) {
        // The tables without their end marker, then the image without its start marker.
        const bool tablesEnd = tables[tables.size() - 2] == 0xFF && tables[tables.size() - 1] == 0xD9;
        stream.assign(tables.begin(), tables.end() - (tablesEnd ? 2 : 0));
        const bool imageStart = image.size() >= 2 && image[0] == 0xFF && image[1] == 0xD8;
        // Tables FF D8 … FF D9 and image FF D8 … FF D9 become a single stream FF D8, tables,
        // image, FF D9.
        stream.insert(stream.end(), image.begin() + (imageStart ? 2 : 0), image.end());
    } else {
        stream.assign(image.begin(), image.end());
    }
    Bitmap bitmap;
    std::string problem;
    if (!decodeInto(stream, bitmap, problem))
        return readError("the JPEG cannot be decoded: " + problem);
    return bitmap;
}

Expected<Bitmap> decodeJpegWithAlpha(std::span<const std::uint8_t> body)
{
    BitReader in(body);
    const std::uint32_t jpegSize = in.u32();
    const auto jpeg = in.bytes(jpegSize);
    // A declared size larger than the body is refused.
    if (in.overrun())
        return readError("the JPEG is cut short");
    Expected<Bitmap> bitmap = decodeJpeg(jpeg);
    if (!bitmap)
        return bitmap;
    std::vector<std::uint8_t> alpha;
    const std::size_t count =
        static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height);
    // The alpha plane must unpack to one byte per pixel, or the JPEG is kept opaque.
    if (!inflateExactly(in.rest(), alpha, count))
        return bitmap; // no usable alpha: opaque, as players show it
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* p = bitmap->pixels.data() + i * 4;
        p[3] = alpha[i];
        for (int c = 0; c < 3; ++c)
            p[c] = premultiplied(p[c], alpha[i]);
    }
    return bitmap;
}

Expected<Bitmap> decodeLossless(bool withAlpha, std::span<const std::uint8_t> body)
{
    BitReader in(body);
    const std::uint8_t format = in.u8();
    const std::size_t width = in.u16();
    const std::size_t height = in.u16();
    std::size_t colors = 0;
    if (format == kColorMapped)
        colors = std::size_t{in.u8()} + 1;
    if (in.overrun())
        return readError("the bitmap's header is cut short");
    if (format != kColorMapped && format != kRgb15 && format != kRgb32)
        return readError("a lossless bitmap of unknown format " + std::to_string(format));
    if (!sizeAllowed(width, height))
        return readError("a bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels is " + (width * height == 0 ? "empty" : "larger than drawn"));
    const std::size_t entryBytes = withAlpha ? 4 : 3;
    // 32-bit rows need no padding; the other formats round their rows up to a multiple of 4 bytes.
    std::size_t rowBytes = width * 4;
    std::size_t tableBytes = 0;
    if (format == kColorMapped) {
        // For example, width 5 takes 8 bytes, and a 15-bit width of 3 needs 6 bytes, padded to 8.
        rowBytes = (width + 3) & ~std::size_t{3};
        tableBytes = colors * entryBytes;
    } else if (format == kRgb15) {
        rowBytes = (width * 2 + 3) & ~std::size_t{3};
    }
    std::vector<std::uint8_t> data;
    // The color table sits before the rows in the same unpacked data.
    if (!inflateExactly(in.rest(), data, tableBytes + rowBytes * height))
        return readError("the bitmap's pixels are cut short");

    Bitmap bitmap;
    bitmap.width = static_cast<int>(width);
    bitmap.height = static_cast<int>(height);
    bitmap.pixels.assign(width * height * 4, 0);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = data.data() + tableBytes + y * rowBytes;
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t* p = bitmap.pixels.data() + (y * width + x) * 4;
            if (format == kColorMapped) {
                // An index past the table gives black, which is transparent in the alpha variant.
                if (row[x] >= colors) {
                    p[0] = p[1] = p[2] = 0;
                    p[3] = withAlpha ? 0 : 255;
                    continue;
                }
                const std::uint8_t* entry = data.data() + std::size_t{row[x]} * entryBytes;
                // Entries with alpha are stored premultiplied already.
                p[0] = entry[0];
                p[1] = entry[1];
                p[2] = entry[2];
                p[3] = withAlpha ? entry[3] : 255;
            } else if (format == kRgb15) {
                // Each pixel is a big-endian 16-bit value with five bits each of red, green and
                // blue; the top bit is ignored.
                const unsigned v = unsigned{row[x * 2]} << 8 | row[x * 2 + 1];
                const auto expand = [](unsigned five) {
                    // The top bits are repeated into the low ones: 31 gives 255, and 16 gives 128
                    // | 4 = 132.
                    return static_cast<std::uint8_t>(five << 3 | five >> 2);
                };
                p[0] = expand((v >> 10) & 0x1F);
                p[1] = expand((v >> 5) & 0x1F);
                p[2] = expand(v & 0x1F);
                p[3] = 255;
            } else {
                const std::uint8_t* s = row + x * 4;
                // Pixels are stored A, R, G, B; without alpha the first byte is ignored.
                p[3] = withAlpha ? s[0] : 255;
                p[0] = s[1];
                p[1] = s[2];
                p[2] = s[3];
            }
            // A premultiplied color never exceeds its alpha; damaged data is held to it.
            for (int c = 0; c < 3; ++c)
                p[c] = std::min(p[c], p[3]);
        }
    }
    return bitmap;
}

} // namespace render
